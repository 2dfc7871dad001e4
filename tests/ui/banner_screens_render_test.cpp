// The start screen, the shop, and the win and lose screens drawn with the advertising banner
// shown, on a short and a tall phone. The pictures go to $HIDESEEK_SCREENS_DIR (default: the
// working folder's screens/) for a look; the test checks that the banner strip is drawn
// and that the shop's buy button looks unusable once the selected skin is bought.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "GlTestContext.h"
#include "ShippedServicesGl.h"
#include "TestWorld.h"
#include "engine/content/ContentFolder.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Application.h"
#include "engine/platform/services/AdScreen.h"
#include "engine/platform/services/Services.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "profile/UserData.h"
#include "scene/GameScene.h"
#include "ui/LoadingView.h"
#include "ui/LoseView.h"
#include "ui/SelectionPageView.h"
#include "ui/ShopView.h"
#include "ui/StartView.h"
#include "ui/WinView.h"

namespace {

using namespace engine;
using namespace engine::render;

struct PhoneSize {
    int width, height;
};

class BannerScreensRender : public ::testing::TestWithParam<PhoneSize> {
public:
    void Shoot(const std::string& name) {
        const std::string path = shippedgl::PhonePicture(name, GetParam().width, GetParam().height);
        RenderSystem::Of(t.world).RequestScreenshot(path);
        t.Step();
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        std::cout << "screen picture: " << path << "\n";
    }
    // The mean brightness (0..255) of a screen box given in pixels from the bottom-left.
    float Brightness(int x0, int y0, int x1, int y1) {
        Image img;
        EXPECT_TRUE(RenderSystem::Of(t.world).ReadScreen(img));
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2) {
                const glm::u8vec4 px = img.GetPixel(x, y);  // rows from the bottom, as read back
                sum += (px.r + px.g + px.b) / 3.0;
                ++n;
            }
        return n ? static_cast<float>(sum / n) : 0.0f;
    }

    // The context outlives the world, whose renderer frees GL objects as it goes.
    OffscreenGlContext gl{GetParam().width, GetParam().height};
    TestWorld t;
};

TEST_P(BannerScreensRender, ScreensWithTheBannerAreDrawnAndTheBoughtSkinGreysTheBuyButton) {
    GLTEST_REQUIRE_CONTEXT(gl);
    const PhoneSize size = GetParam();
    ASSERT_TRUE(gltest::UseGl(t.world, {size.width, size.height}));
    platform::AdScreen& ads = shippedgl::UseShippedServicesWithAds(t.world);
    if (HasFailure()) return;
    const std::string content = content::ContentFolder::DefaultRoot().string();

    UserData::Load(true);
    UserData::current->coin = 240;
    GameSceneOptions options;
    options.contentDir = content;
    std::vector<std::string> errors;
    GameFlow* flow = BuildGameScene(t.world, options, &errors);
    ASSERT_NE(flow, nullptr) << (errors.empty() ? "" : errors[0]);
    ui::UiSystem::Of(t.world).SetScreenSize({static_cast<float>(size.width), static_cast<float>(size.height)});

    t.Step();
    flow->loadingView->Close();  // its banner hold ends with it
    ASSERT_TRUE(t.RunUntil([&] { return flow->startView->isOpen() && !flow->isLevelChanging() && ads.bannerVisible(); }, 4.0));
    t.RunFor(0.05);
    Shoot("banner_01_start");
    const float scale = ui::UiSystem::Of(t.world).screenSize().x / 1080.0f;  // both phones match the width
    const int bannerTop = static_cast<int>(platform::AdScreen::kBannerHeight * scale);
    EXPECT_LT(Brightness(0, 0, size.width, bannerTop - 2), 30.0f) << "the black banner strip";

    // The shop: tap a locked hider, buy it; the buy button turns grey.
    flow->shopView->Open();
    t.RunFor(0.05);
    flow->shopView->pages[0]->SelectId(1);
    t.RunFor(0.05);
    Shoot("banner_02_shop_locked");
    ui::UiSystem::Of(t.world).Layout();
    ui::RectTransform& buy = *flow->shopView->button_Cash_UnlockSkin->GetComponent<ui::RectTransform>();
    const ui::Rect box = buy.ScreenBounds();
    auto buyBrightness = [&] {
        return Brightness(static_cast<int>(box.min.x + 10), static_cast<int>(box.min.y + 10), static_cast<int>(box.max().x - 10),
                          static_cast<int>(box.max().y - 10));
    };
    const float usable = buyBrightness();
    auto& tap = input::ScriptedInput::Of(t.world);  // a finger on the button, as a player buys
    tap.Tap(t.world.time().frameCount + 1, box.center());
    t.RunFor(0.1);
    ASSERT_EQ(UserData::current->coin, 140) << "the tap bought the skin";
    Shoot("banner_03_shop_bought");
    const float bought = buyBrightness();
    EXPECT_FALSE(flow->shopView->button_Cash_UnlockSkin->GetComponent<ui::Button>()->interactable);
    EXPECT_GT(std::abs(usable - bought), 8.0f) << "the buy button must look different once the skin is owned";
    flow->shopView->Close();
    t.RunFor(0.05);

    // The result screens as a match leaves them.
    flow->winView->SetRewardHideMode(3, 5, 12, 27);
    flow->winView->Open();
    t.RunFor(0.2);
    Shoot("banner_04_win");
    flow->winView->Close();
    flow->loseView->SetMode(GameMode::Hide, false);
    flow->loseView->Open();
    t.Step();
    Shoot("banner_05_lose");
}

INSTANTIATE_TEST_SUITE_P(Phones, BannerScreensRender, ::testing::Values(PhoneSize{540, 960}, PhoneSize{720, 1600}),
                         [](const auto& test) {
                             return std::to_string(test.param.width) + "x" + std::to_string(test.param.height);
                         });

}  // namespace
