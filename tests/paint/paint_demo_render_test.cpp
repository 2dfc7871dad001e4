// The paint demo scene drawn on the offscreen driver after a scripted drag across the ball.
#include <gtest/gtest.h>

#include <filesystem>

#include "GlTestContext.h"
#include "TempFolder.h"
#include "engine/core/SceneObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "paint/PaintDemoScene.h"
#include "paint/paint.h"

using namespace engine;
using namespace engine::render;
namespace fs = std::filesystem;

namespace {

TEST(PaintDemoScene, ADragAcrossTheBallLeavesAStrokeOnItsTexture) {
    OffscreenGlContext gl(540, 960);
    GLTEST_REQUIRE_CONTEXT(gl);
    World world;
    ASSERT_TRUE(gltest::UseGl(world, {540, 960}));
    auto& rs = RenderSystem::Of(world);
    TempFolder dir;
    BuildPaintDemoScene(world, dir.str());
    world.Tick(1.0f / 60);

    Camera* cam = Camera::Main(world);
    ASSERT_NE(cam, nullptr);
    SceneObject* ball = world.FindObjectByName("Ball");
    ASSERT_NE(ball, nullptr);
    const Vec2 centre(cam->WorldToScreenPoint(ball->transform().position()));
    auto& script = input::ScriptedInput::Of(world);
    input::Input::Of(world).AddSource(script);
    const uint64_t next = world.time().frameCount;
    script.Drag(next, centre + Vec2(-150, -60), centre + Vec2(150, 80), 30);
    world.RunFrames(40, 1.0f / 60);

    const fs::path shot = gltest::ScreensDir() / "paint_demo.png";
    rs.RequestScreenshot(shot.string());
    world.Tick(1.0f / 60);
    ASSERT_TRUE(fs::exists(shot));
    std::printf("paint demo screenshot: %s\n", shot.string().c_str());

    // The stroke's first colour shows along the drag on the screen ...
    Image screen;
    ASSERT_TRUE(rs.ReadScreen(screen));
    Color mid = screen.GetColor(static_cast<int>(centre.x + 10), static_cast<int>(centre.y + 4));
    EXPECT_GT(mid.r, 0.45f);
    EXPECT_LT(mid.g, 0.3f);
    // ... and the checker stays away from it.
    Color away = screen.GetColor(static_cast<int>(centre.x), static_cast<int>(centre.y + 150));
    EXPECT_GT(away.g, 0.5f);
    // The hint tells how to use the demo, in dark letters near the bottom of the screen.
    SceneObject* hint = world.FindObjectByName("Hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->activeInHierarchy());
    EXPECT_EQ(hint->GetComponent<ui::Text>()->text, kPaintDemoHint);
    int dark = 0, darkAtTheEdges = 0;
    for (int x = 0; x < screen.width; ++x)
        for (int y = 10; y < 60; ++y) dark += screen.GetColor(x, y).b < 0.5f ? 1 : 0;  // row 0 is the bottom
    for (int y = 10; y < 60; ++y) darkAtTheEdges += (screen.GetColor(1, y).b < 0.5f) + (screen.GetColor(screen.width - 2, y).b < 0.5f);
    EXPECT_GT(dark, 100) << "the hint's letters";
    EXPECT_EQ(darkAtTheEdges, 0) << "the hint fits the screen's width";
}

}  // namespace
