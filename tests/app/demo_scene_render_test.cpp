// The demo scene of the app, drawn on the offscreen driver. The app's sources are not part of
// a library, so the scene's one source file is compiled into this test directly.
#include <gtest/gtest.h>

#include <filesystem>

#include "GlTestContext.h"
#include "app/DemoScene.cpp"

namespace {

using namespace engine;
using namespace engine::render;

TEST(DemoScene, DrawsAnArenaWithBothCharactersOnScreen) {
    OffscreenGlContext gl(540, 960);
    GLTEST_REQUIRE_CONTEXT(gl);
    World world;
    ASSERT_TRUE(gltest::UseGl(world, {540, 960}));
    auto& rs = RenderSystem::Of(world);
    BuildDemoScene(world);
    std::string path = (gltest::ScreensDir() / "demo_scene.png").string();
    rs.RequestScreenshot(path);
    world.Tick(1.0f / 60);
    EXPECT_TRUE(std::filesystem::exists(path));

    Camera* cam = Camera::Main(world);
    ASSERT_NE(cam, nullptr);
    Image img;
    ASSERT_TRUE(rs.ReadScreen(img));
    for (const char* name : {"Hider", "Seeker"}) {
        SceneObject* o = world.FindObjectByName(name);
        ASSERT_NE(o, nullptr);
        Vec3 p = cam->WorldToViewportPoint(o->transform().position() + Vec3(0, 0.6f, 0));
        EXPECT_GT(p.x, 0.05f);
        EXPECT_LT(p.x, 0.95f);
        EXPECT_GT(p.y, 0.05f);
        EXPECT_LT(p.y, 0.95f);
        EXPECT_GT(p.z, 0.0f);
    }
    EXPECT_GT(rs.stats().drawCalls, 50);
}

}  // namespace
