// The shop and the small dialogs drawn on the offscreen driver in a phone-shaped window,
// saved as PNGs for a look, and checked where the answer is known: the preview shows its
// model, the slot pictures are drawn from the skin models, the dialogs and the toast show.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GlTestContext.h"
#include "TestWorld.h"
#include "characters/CharacterManager.h"
#include "characters/CharacterTemplates.h"
#include "engine/input/Input.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/DebugView.h"
#include "level/SkinDef.h"
#include "profile/UserData.h"
#include "ui/CharacterPreview.h"
#include "ui/RateView.h"
#include "ui/SelectionPageView.h"
#include "ui/SettingView.h"
#include "ui/ShopView.h"
#include "ui/ToastMessage.h"

namespace {

using namespace engine;

constexpr glm::ivec2 kPhone{720, 1480};

class ShopAndDialogsRender : public ::testing::Test {
protected:
    void SetUp() override {
        GLTEST_REQUIRE_CONTEXT(gl);
        t.world.MakeCurrent();
        ASSERT_TRUE(gltest::UseGl(t.world, kPhone));
        input::Input::Of(t.world).SetScreenSize(Vec2(kPhone));
        ASSERT_TRUE(ui::UiSystem::Of(t.world).LoadFont());
        UserData::Load(true);
        SkinLibrary skins;
        ASSERT_TRUE(skins.Load(std::getenv("HIDESEEK_CONTENT")));
        LoadCharacterTemplates(CharacterManager::Instance(), skins);
    }
    render::Image Shot(const std::string& name) {
        auto& rs = render::RenderSystem::Of(t.world);
        const std::string path = (std::filesystem::current_path() / ("screens_" + name + ".png")).string();
        rs.RequestScreenshot(path);
        t.Step();
        render::Image img;
        EXPECT_TRUE(rs.ReadScreen(img));
        EXPECT_TRUE(std::filesystem::exists(path));
        return img;
    }
    Vec4 At(const render::Image& img, ui::RectTransform& rt, Vec2 local = Vec2(0.0f)) {
        Vec2 p = rt.LocalToScreen(local);
        return img.GetColor(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    render::OffscreenGlContext gl{kPhone.x, kPhone.y};
    TestWorld t;
};

bool Near(Vec4 a, Vec4 b, float tol = 0.08f) {
    return std::abs(a.r - b.r) < tol && std::abs(a.g - b.g) < tol && std::abs(a.b - b.b) < tol;
}

TEST_F(ShopAndDialogsRender, TheShopShowsTheLivePreviewAndSlotPicturesOfBothPages) {
    UserData::current->coin = 250;
    UserData::current->unlockSeekerIds.push_back("seeker_red");
    ShopView& shop = ShopView::Create(t.world);
    t.Step();
    shop.Open();
    shop.pages[0]->SelectId(1);  // a locked hider: previewed, buy button usable
    t.RunFor(0.5);
    render::Image hiders = Shot("shop_hiders");

    // The preview target holds the model: its middle is not the plain backdrop.
    render::Image preview;
    ASSERT_TRUE(shop.previewTexture()->ReadPixels(preview));
    const Vec4 backdrop = preview.GetColor(8, preview.height - 8);
    const Vec4 body = preview.GetColor(preview.width / 2, preview.height / 2);
    EXPECT_FALSE(Near(body, backdrop, 0.1f)) << "a character stands in the middle of the preview";
    // The slot picture of hider 3 shows its pink body over the portrait backdrop.
    auto picture = std::dynamic_pointer_cast<render::RenderTexture>(ResourceStore::Of(t.world).Load("AvatarHider/3_Character_Hider_3(Clone)"));
    ASSERT_TRUE(picture);
    render::Image portrait;
    ASSERT_TRUE(picture->ReadPixels(portrait));
    const Vec4 center = portrait.GetColor(portrait.width / 2, portrait.height / 2);
    EXPECT_GT(center.r, center.b) << "hider_3 is pink (#f48fb1)";
    EXPECT_FALSE(Near(center, portrait.GetColor(4, 4), 0.1f));
    // On screen the raw image shows the preview's backdrop near its top-left corner.
    ui::RectTransform& raw = shop.rawImage->rectTransform();
    EXPECT_TRUE(Near(At(hiders, raw, raw.rect().min + Vec2(12, raw.rect().size.y - 12)), backdrop));

    shop.NextPageClicked();
    t.RunFor(0.2);
    Shot("shop_seekers");
    EXPECT_EQ(shop.namePage->text, "SEEKER");
}

TEST_F(ShopAndDialogsRender, TheSettingsAndRatingDialogsAndTheToastShowOverTheScreens) {
    t.store->SetInt("sound", 0);
    SettingView& settings = SettingView::Create(t.world);
    t.RunFor(1.0);
    settings.Open();
    t.RunFor(0.6);
    render::Image s = Shot("settings");
    // The music switch reads on (green track), the sound switch off (grey track).
    ui::RectTransform& musicTrack = ui::RectOf(*settings.buttonMusicEnabled);
    ui::RectTransform& soundTrack = ui::RectOf(*settings.buttonSoundDisabled);
    EXPECT_GT(At(s, musicTrack, {-100, 40}).g, 0.7f);
    Vec4 grey = At(s, soundTrack, {100, 40});
    EXPECT_LT(std::abs(grey.r - grey.b), 0.25f);
    settings.Close();
    t.RunFor(0.5);

    RateView& rate = RateView::Create(t.world);
    t.Step();
    rate.Open();
    rate.SelectStar(4);
    t.RunFor(0.6);
    render::Image r = Shot("rate");
    const Vec4 gold = At(r, rate.imagesStarGold[0]->rectTransform());
    EXPECT_GT(gold.r, 0.9f);
    EXPECT_LT(gold.b, 0.4f);
    rate.Close();
    t.RunFor(0.5);

    DebugView& debug = DebugView::Create(t.world);
    debug.Open();
    ToastMessage::Show("Rewarded video is not ready");
    t.RunFor(0.3);
    render::Image d = Shot("debug_toast");
    ToastView* toast = ToastView::Find(t.world);
    ASSERT_NE(toast, nullptr);
    const Vec4 pill = At(d, *toast->pill, {toast->pill->rect().min.x + 30, 0});
    EXPECT_LT(pill.r + pill.g + pill.b, 0.8f) << "the dark toast pill is drawn";
}

}  // namespace
