// Every screen of a level drawn on the offscreen driver over the shipped game scene, from the
// loading screen through a match to the win and lose screens. The pictures are written to
// $HIDESEEK_SCREENS_DIR (default: the working folder's screens/) for a look; the test
// checks that each screen is up when it should be and that its card reads as a bright panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "GlTestContext.h"
#include "TestWorld.h"
#include "characters/CharacterManager.h"
#include "characters/Hider.h"
#include "engine/content/ContentFolder.h"
#include "engine/platform/Application.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "profile/UserData.h"
#include "scene/GameScene.h"
#include "ui/LoadingView.h"
#include "ui/LoseView.h"
#include "ui/PlayView.h"
#include "ui/StartView.h"
#include "ui/TutorialView.h"
#include "ui/WinView.h"

namespace {

using namespace engine;
using namespace engine::render;

constexpr int kWidth = 540;
constexpr int kHeight = 1170;  // a 19.5:9 phone

// Share of sampled pixels inside the screen-space box (fractions of the screen) that are
// near white: the screens' cards.
float BrightShare(const Image& img, float x0, float y0, float x1, float y1) {
    int bright = 0, total = 0;
    for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); y += 6)
        for (int x = static_cast<int>(x0 * img.width); x < static_cast<int>(x1 * img.width); x += 6) {
            glm::u8vec4 px = img.GetPixel(x, y);
            ++total;
            if (px.r > 225 && px.g > 225 && px.b > 225) ++bright;
        }
    return total ? static_cast<float>(bright) / total : 0.0f;
}

class ScreensRender : public ::testing::Test {
public:
    void Shoot(const std::string& name) {
        const std::string path = (gltest::ScreensDir() / (name + ".png")).string();
        RenderSystem::Of(t.world).RequestScreenshot(path);
        t.Step();
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        std::cout << "screen picture: " << path << "\n";
    }
    Image Read() {
        Image img;
        EXPECT_TRUE(RenderSystem::Of(t.world).ReadScreen(img));
        return img;
    }
    // The context outlives the world, whose renderer frees GL objects as it goes.
    OffscreenGlContext gl{kWidth, kHeight};
    TestWorld t;
};

TEST_F(ScreensRender, EveryScreenOfALevelIsDrawnAndReadable) {
    GLTEST_REQUIRE_CONTEXT(gl);
    ASSERT_TRUE(gltest::UseGl(t.world, {kWidth, kHeight}));
    const std::string content = content::ContentFolder::DefaultRoot().string();
    if (auto settings = platform::Settings::Load(content + "/settings.json"))
        platform::Application::Of(t.world).SetSettings(*settings);

    UserData::Load(true);
    UserData::current->coin = 240;
    UserData::current->level = 1;
    std::vector<std::string> errors;
    GameSceneOptions options;
    options.contentDir = content;
    GameFlow* flow = BuildGameScene(t.world, options, &errors);
    ASSERT_NE(flow, nullptr) << (errors.empty() ? "" : errors[0]);
    ui::UiSystem::Of(t.world).SetScreenSize({kWidth, kHeight});

    // Loading.
    t.RunFor(0.8);
    ASSERT_TRUE(flow->loadingView->isOpen());
    Shoot("01_loading");

    // Start screen.
    ASSERT_TRUE(t.RunUntil([&] { return flow->startView->isOpen() && !flow->isLevelChanging(); }, 6.0));
    t.RunFor(0.5);
    Shoot("02_start");
    EXPECT_GT(BrightShare(Read(), 0.3f, 0.8f, 0.7f, 0.9f), 0.3f) << "the level pill";

    // A Hide match: the countdown, then the clock with a catch on the icons.
    flow->OnPlayModeHide();
    t.RunFor(1.2);
    Shoot("03_countdown");
    ASSERT_TRUE(t.RunUntil([&] { return flow->isCountdownPlayingTime; }, 7.0));
    t.RunFor(2.0);
    flow->playView->SetCount(1, true);
    Shoot("04_match");
    EXPECT_TRUE(flow->playView->topObject->activeSelf());

    // Won by time-out: the win screen 3 s later, needle swinging.
    flow->time = 0.05f;
    ASSERT_TRUE(t.RunUntil([&] { return flow->winView->isOpen(); }, 5.0));
    t.RunFor(0.7);
    Shoot("05_win");
    EXPECT_TRUE(flow->winView->needleSwinging());
    EXPECT_GT(BrightShare(Read(), 0.1f, 0.25f, 0.9f, 0.7f), 0.25f) << "the win card";

    // Next level, then lost by a catch of the player's hider.
    flow->winView->NextButtonClicked();
    ASSERT_TRUE(t.RunUntil([&] { return flow->startView->isOpen() && !flow->isLevelChanging() && flow->levelInstance; }, 10.0));
    EXPECT_FALSE(flow->winView->isOpen());
    flow->OnPlayModeSeek();
    ASSERT_TRUE(t.RunUntil([&] { return flow->isCountdownPlayingTime; }, 7.0));
    t.RunFor(1.0);
    Shoot("06_seek_match");
    flow->time = 0.05f;  // a Seek match ends lost when too few were caught
    ASSERT_TRUE(t.RunUntil([&] { return flow->loseView->isOpen(); }, 3.0));
    t.RunFor(0.3);
    Shoot("07_lose_seek");
    EXPECT_GT(BrightShare(Read(), 0.1f, 0.25f, 0.9f, 0.7f), 0.25f) << "the lose card";
}

}  // namespace
