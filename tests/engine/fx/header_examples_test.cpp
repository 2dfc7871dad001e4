// The usage example in engine/fx/fx.h's top comment, as code that runs: a puff that waits to be
// played and bursts at the next frame, and a footprint emitted one by one. The example takes
// the puff's settings from a preset of the game's look; here the puff is a one-burst system
// set up by hand, so the check does not hang on the game's presets.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"

using namespace engine;

TEST(FxHeaderExamples, PuffPlayedOnDemandAndFootprintsEmittedOneByOne) {
    World world;
    auto& hider = world.CreateObject("Hider");
    auto& puff = hider.AddComponentWith<fx::ParticleSystem>([](fx::ParticleSystem& ps) {
        ps.looping = false;
        ps.rateOverTime = 0;
        ps.bursts = {{.time = 0.0f, .count = 8}};
        ps.playOnAwake = false;
    });
    world.Tick(1.0f / 60);
    EXPECT_EQ(puff.particleCount(), 0) << "not played on awake";
    puff.Play();                                     // a burst at the next frame
    world.Tick(1.0f / 60);
    EXPECT_EQ(puff.particleCount(), 8);

    auto& steps = world.CreateObject("Steps").AddComponentWith<fx::ParticleSystem>([](fx::ParticleSystem& ps) {
        ps.simulationSpace = fx::SimulationSpace::World;
        ps.rateOverTime = 0;
        ps.playOnAwake = false;
    });
    const Vec3 feet{1, 0, 2};
    const float heading = 30;
    steps.Emit({.position = feet, .rotation3D = Vec3(90, 0, 360 - heading), .startLifetime = 2});
    ASSERT_EQ(steps.particleCount(), 1);
    EXPECT_EQ(steps.particles()[0].position, feet);
    world.RunFrames(90, 1.0f / 60);
    EXPECT_EQ(steps.particleCount(), 1) << "alive for its two seconds";
    world.RunFrames(40, 1.0f / 60);
    EXPECT_EQ(steps.particleCount(), 0);
}
