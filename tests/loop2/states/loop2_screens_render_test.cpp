// Pictures of the second loop on the OpenGL renderer (offscreen driver): the menu, a hide match,
// a seek match and the end screen, saved as PNG files in loop2_screens/ of the working folder.
#include <filesystem>

#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "Loop2Services.h"
#include "engine/platform/services/AdScreen.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "loop2/control/PlayerLinks.h"
#include "loop2/states/GameMenuState.h"
#include "loop2/states/GamePlayHideState.h"
#include "loop2/states/GamePlaySeekState.h"

namespace {

namespace fs = std::filesystem;

struct Shots {
    explicit Shots(Loop2Fixture& fixture) : f(fixture), dir(fs::current_path() / "loop2_screens") { fs::create_directories(dir); }

    // Saves the next frame and checks that the picture is not one flat colour.
    void Take(const std::string& name) {
        const fs::path path = dir / (name + ".png");
        fs::remove(path);
        engine::render::RenderSystem::Of(f.t.world).RequestScreenshot(path.string());
        f.t.Step();
        ASSERT_TRUE(fs::exists(path)) << path;
        engine::render::Image image;
        ASSERT_TRUE(engine::render::RenderSystem::Of(f.t.world).ReadScreen(image));
        EXPECT_GT(fs::file_size(path), 20000u) << name << " looks empty";
    }

    Loop2Fixture& f;
    fs::path dir;
};

}  // namespace

TEST(Loop2Screens, MenuHideMatchSeekMatchAndEndScreenAreDrawn) {
    engine::render::OffscreenGlContext gl(540, 960);
    GLTEST_REQUIRE_CONTEXT(gl);
    Loop2Fixture f;
    ASSERT_TRUE(f.built);
    ASSERT_TRUE(gltest::UseGl(f.t.world, {540, 960}));
    Shots shots(f);

    ASSERT_TRUE(f.RunUntilState<Game::States::GameMenuState>());
    f.t.RunFor(0.5);
    shots.Take("menu");

    f.View().MenuHud->BtnHide->onClick.Invoke();
    f.t.RunFor(1.2);
    shots.Take("hide_countdown");
    f.View().Links().SetScripted(true, {1.5f, 2.5f});
    f.t.RunFor(3.5);
    f.View().Links().SetScripted(true, {-2.5f, 1.0f});
    f.t.RunFor(1.0);
    shots.Take("hide");

    f.Model().IsTimeOut = true;
    ASSERT_TRUE(f.t.RunUntil([&] { return f.View().EndGameHud->IsShown(); }, 2.0));
    f.t.RunFor(0.5);
    shots.Take("end_win");

    f.View().EndGameHud->BtnRestart->onClick.Invoke();
    ASSERT_TRUE(f.RunUntilState<Game::States::GameMenuState>());
    f.View().MenuHud->BtnSeek->onClick.Invoke();
    f.t.RunFor(1.5);
    shots.Take("seek_countdown");
    ASSERT_TRUE(f.t.RunUntil([&] { return f.Manager().Player() != nullptr; }, 5.0));
    f.View().Links().SetScripted(true, {0.0f, 3.0f});
    f.t.RunFor(2.0);
    shots.Take("seek");
}

// On the OpenGL renderer an interstitial waits for a tap on its close control; the bot gives
// it, as a player would, and the loop goes on to the next level.
TEST(Loop2Bot, ClosesTheEndScreensInterstitialWithItsCloseControl) {
    engine::render::OffscreenGlContext gl(540, 960);
    GLTEST_REQUIRE_CONTEXT(gl);
    Loop2Options options;
    options.autoplay = true;
    options.autoStart = Loop2AutoStart::Hide;
    Loop2Fixture f(GameContent(), options, ServicesThatShowEveryInterstitial);
    ASSERT_TRUE(f.built);
    ASSERT_TRUE(gltest::UseGl(f.t.world, {540, 960}));
    auto& screen = engine::platform::AdScreen::Install(f.t.world);
    ASSERT_TRUE(f.RunUntilState<Game::States::GamePlayHideState>(5.0));
    f.Model().IsTimeOut = true;
    bool adShown = false;
    ASSERT_TRUE(f.t.RunUntil([&] {
        adShown = adShown || screen.adVisible();
        return adShown && dynamic_cast<Game::States::GameMenuState*>(f.Current()) != nullptr;
    }, 10.0)) << (adShown ? "the advertisement stayed open" : "no advertisement was shown");
    EXPECT_FALSE(screen.adVisible());
    EXPECT_EQ(f.Model().Level(), 2);
}
