// Particles on real OpenGL (offscreen driver): billboards and floor decals reach the screen.
#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "engine/core/core.h"
#include "engine/fx/fx.h"
#include "engine/render/render.h"

using namespace engine;
using namespace engine::fx;
using namespace engine::render;

namespace {

// Renders a small scene into a 64 x 64 target and judges the result by counting pixels that no
// longer show the plain background colour. The fixture sets up the world, background and camera;
// each test then places the camera, emits one particle by hand and ticks the world before reading
// the screen. A count therefore describes the last ticked frame, and moving the camera needs
// another tick before it shows.
constexpr Color kSky{0.2f, 0.4f, 0.8f, 1.0f};

class ParticlesGl : public gltest::SharedGlContextTest {
protected:
    void SetUpWithGl() override {
        RenderSystem& rs = RenderSystem::Of(world);
        ASSERT_TRUE(gltest::UseGl(world, {64, 64}));
        // Fog is off and the background is one flat colour, so that whatever differs from kSky was
        // drawn by the test.
        rs.settings.fog = false;
        rs.settings.backgroundColor = kSky;
        auto& cam = world.CreateObject("Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>().fieldOfView = 60;
    }
    // Pixels of the frame that differ clearly from the sky.
    int ChangedPixels() {
        Image img;
        EXPECT_TRUE(RenderSystem::Of(world).ReadScreen(img));
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                Color c = img.GetColor(x, y);
                // The channel differences are summed: the yellow puff gives 0.8 + 0.5 + 0.7 = 2.0,
                // far above 0.15, while small rounding in the stored colours stays below it.
                if (std::fabs(c.r - kSky.r) + std::fabs(c.g - kSky.g) + std::fabs(c.b - kSky.b) > 0.15f) ++n;
            }
        return n;
    }
    World world;
};

TEST_F(ParticlesGl, ABillboardParticleFacesTheCameraAndIsDrawn) {
    auto& camera = *world.FindObjectByName("Camera");
    camera.transform().SetPosition({0, 0, -3});
    auto& ps = world.CreateObject("Puff").AddComponentWith<ParticleSystem>([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.rateOverTime = 0;
        p.sprite = ParticleSprite::Square;
    });
    world.Tick(1.0f / 60);
    // The baseline: with nothing emitted the frame is pure sky, so the later count belongs to the
    // particle.
    EXPECT_EQ(ChangedPixels(), 0);
    ps.Emit({.position = Vec3(0), .startLifetime = 5.0f, .startColor = Vec4(1, 0.9f, 0.1f, 1), .startSize = 1.0f,
             .velocity = Vec3(0)});
    world.Tick(1.0f / 60);
    // At distance 3 a 60 degree view spans 2 * 3 * tan(30°), about 3.46 units, so the quad is
    // about 18 pixels wide and covers roughly 340.
    EXPECT_GT(ChangedPixels(), 64) << "a unit quad three units ahead covers a good part of 64 x 64";
    EXPECT_EQ(ParticleSystemManager::Of(world).drawnParticles(), 1);
}

TEST_F(ParticlesGl, AFootprintDecalLiesFlatOnTheFloor) {
    auto& camera = *world.FindObjectByName("Camera");
    auto& steps = world.CreateObject("Steps").AddComponentWith<ParticleSystem>([](ParticleSystem& p) {
        p.rateOverTime = 0.0f;
        p.startSpeed = {0.0f, 0.0f};
        p.shape = EmitShape::Point;
        p.renderMode = ParticleRenderMode::Decal;
        p.playOnAwake = false;
        p.sprite = ParticleSprite::Square;
        p.startSize = {1.5f, 1.5f};
    });
    steps.Emit({.position = Vec3(0), .rotation3D = Vec3(90, 0, 0), .startLifetime = 5.0f,
                .startColor = Vec4(0.9f, 0.1f, 0.1f, 1)});
    camera.transform().SetPosition({0, 0.02f, -3});  // edge on: a flat decal is nearly invisible
    world.Tick(1.0f / 60);
    int edgeOn = ChangedPixels();
    camera.transform().SetPosition({0, 3, -0.01f});
    // The view points almost straight down, nearly parallel to the y axis, so z is given as the up
    // direction instead.
    camera.transform().LookAt({0, 0, 0}, {0, 0, 1});
    world.Tick(1.0f / 60);
    int fromAbove = ChangedPixels();
    EXPECT_LT(edgeOn, 16);
    EXPECT_GT(fromAbove, 200);
}

}  // namespace
