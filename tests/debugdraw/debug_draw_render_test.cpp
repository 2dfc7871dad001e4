// The debug overlay on the offscreen driver, in the real game scene: its lines and labels reach
// the screen (and so the screenshots) while it is on, and nothing of it while it is off.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "GlTestContext.h"
#include "TestWorld.h"
#include "characters/CharacterManager.h"
#include "characters/Seeker.h"
#include "debugdraw/DebugDrawFeeder.h"
#include "engine/render/render.h"
#include "game/GameFlow.h"
#include "scene/GameScene.h"

using namespace engine;
using namespace engine::render;

namespace {

// Pixels of the screen for which `match` holds.
int CountPixels(const Image& image, const std::function<bool(glm::u8vec4)>& match) {
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) n += match(image.GetPixel(x, y));
    return n;
}

// How much redder than green a pixel is (the catch lines are red; one pixel wide, they are
// blended with the floor by the multisampling, so their exact colour is rarely left).
int Redness(glm::u8vec4 p) { return static_cast<int>(p.r) - static_cast<int>(p.g); }

TEST(DebugDrawOnScreen, LinesAndLabelsShowWhileOnAndNothingWhileOff) {
    OffscreenGlContext gl(540, 960);
    if (!gl.ok()) GTEST_SKIP() << gl.error();
    TestWorld t;
    ASSERT_TRUE(gltest::UseGl(t.world, {540, 960}));
    auto& rs = RenderSystem::Of(t.world);
    DebugDrawFeeder::Install(t.world, false);
    auto& draw = t.world.GetSystem<DebugDraw>();
    const char* content = std::getenv("HIDESEEK_CONTENT");
    std::vector<std::string> errors;
    GameSceneOptions options;
    options.contentDir = content ? content : "content";
    options.autoStartMode = GameMode::Seek;  // the camera follows the seeker and its catch ring
    GameFlow* flow = BuildGameScene(t.world, options, &errors);
    ASSERT_NE(flow, nullptr) << (errors.empty() ? "" : errors[0]);
    ASSERT_TRUE(t.RunUntil([&] { return flow->isCountdownPlayingTime; }, 20.0));
    Seeker* seeker = CharacterManager::Instance().seeker.get();
    ASSERT_NE(seeker, nullptr);

    // A label of a colour found nowhere else, kept over the seeker's head while the test runs.
    const Vec4 marker{0.0f, 1.0f, 0.0f, 1.0f};
    auto frame = [&](bool on, Image& image) {
        draw.enabled = on;
        draw.Text(seeker->transform().position() + Vec3(0, DebugDrawFeeder::kLabelHeight, 0), "MARKER", marker, 10.0f);
        t.Step();
        ASSERT_TRUE(rs.ReadScreen(image));
    };
    Image off, on;
    frame(false, off);
    frame(true, on);
    (void)on.WritePng((gltest::ScreensDir() / "debug_draw_seek.png").string());

    // The seeker stands still through the countdown, so the two frames differ by the overlay.
    ASSERT_EQ(on.width, off.width);
    ASSERT_EQ(on.height, off.height);
    int redder = 0;
    for (int y = 0; y < on.height; ++y)
        for (int x = 0; x < on.width; ++x) redder += Redness(on.GetPixel(x, y)) > Redness(off.GetPixel(x, y)) + 40;
    EXPECT_GT(redder, 300) << "the catch ring of 2 units round the seeker in view";
    auto label = [](glm::u8vec4 p) { return p.g > 200 && p.r < 80 && p.b < 80; };
    EXPECT_EQ(CountPixels(off, label), 0);
    EXPECT_GT(CountPixels(on, label), 30) << "the label's letters";
}

}  // namespace
