// Particle systems: lifetimes, stopping with children, bursts and rates, spaces, life curves,
// determinism, and simulation without drawing on the null renderer.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/fx/fx.h"
#include "engine/render/render.h"

using namespace engine;
using namespace engine::fx;

namespace {

// Drives particle systems with fixed steps of a sixtieth of a second and compares counts, states
// and particle values with figures worked out by hand. Most tests start from a silent system made
// by the fixture, switch on the one feature they check, and advance the world by a number of
// seconds. The last two build their own worlds, one to choose the seed and one to add a renderer
// and camera, and share a random burst as their load.
constexpr float kFrame = 1.0f / 60;

class ParticlesTest : public ::testing::Test {
protected:
    // A quiet system: no rate, no bursts, not playing until asked.
    ParticleSystem& Quiet(const char* name, SceneObject* parent = nullptr) {
        SceneObject& o = world.CreateObject(name);
        // False keeps the child's local pose instead of its world pose, so it sits at the parent's
        // origin.
        if (parent) o.transform().SetParent(&parent->transform(), false);
        return o.AddComponentWith<ParticleSystem>([](ParticleSystem& ps) {
            // Set in the callback rather than on the returned reference, so that it is already off
            // when the system wakes.
            ps.playOnAwake = false;
            ps.rateOverTime = 0.0f;
            ps.startLifetime = {1.0f, 1.0f};
        });
    }
    // Rounds to the nearest whole frame, since a quotient such as 0.1 / kFrame may land just under
    // 6 and truncation would lose a frame.
    void Run(float seconds) { world.RunFrames(static_cast<int>(std::lround(seconds / kFrame)), kFrame); }

    World world;
};

TEST_F(ParticlesTest, AnEmittedParticleLivesExactlyItsGivenLifetime) {
    ParticleSystem& steps = Quiet("Steps");
    steps.Emit({.position = Vec3(1, 0, 2), .rotation3D = Vec3(90, 0, 270), .startLifetime = 0.5f,
                .startColor = Vec4(1, 0, 0, 1)});
    ASSERT_EQ(steps.particleCount(), 1);
    EXPECT_TRUE(steps.IsAlive());
    EXPECT_FALSE(steps.isPlaying()) << "emitting does not start the system";
    // Read before the runs below, which take the particle out of the list.
    const Particle& p = steps.particles()[0];
    EXPECT_EQ(p.position, Vec3(1, 0, 2));
    EXPECT_EQ(p.rotation3D, Vec3(90, 0, 270));
    EXPECT_EQ(p.startColor, Vec4(1, 0, 0, 1));

    Run(0.45f);
    EXPECT_TRUE(steps.IsAlive());
    // 27 frames have passed and 6 more make 33, just beyond the 30 frames of a half-second life.
    Run(0.1f);
    EXPECT_FALSE(steps.IsAlive());
    EXPECT_EQ(steps.particleCount(), 0);
}

TEST_F(ParticlesTest, StopWithChildrenStopsTheWholeEffectAndLetsParticlesDie) {
    ParticleSystem& cage = Quiet("Cage");
    ParticleSystem& smoke = Quiet("Smoke", &cage.gameObject());
    for (ParticleSystem* ps : {&cage, &smoke}) ps->rateOverTime = 20.0f;
    cage.Play();  // with children
    // At 20 per second this yields about 10 particles in each system, and none reaches its
    // one-second lifetime yet.
    Run(0.5f);
    ASSERT_TRUE(smoke.isPlaying());
    int before = smoke.particleCount();
    EXPECT_GT(before, 5);

    cage.Stop(false);
    EXPECT_FALSE(cage.isPlaying());
    EXPECT_TRUE(smoke.isPlaying()) << "without children only the parent stops";
    // The parent has already stopped, yet the call must still reach the child.
    cage.Stop();
    EXPECT_FALSE(smoke.isPlaying());
    EXPECT_EQ(smoke.particleCount(), before) << "stopping lets live particles finish";
    EXPECT_TRUE(cage.IsAlive());
    // Longer than the one-second lifetime, so even a particle emitted just before the stop is
    // gone.
    Run(1.05f);
    EXPECT_FALSE(cage.IsAlive());
    EXPECT_FALSE(cage.IsAlive(false));
}

TEST_F(ParticlesTest, StopAndClearRemovesEveryParticleAtOnce) {
    ParticleSystem& cage = Quiet("Cage");
    ParticleSystem& text = Quiet("Text", &cage.gameObject());
    cage.Emit(3);
    text.Emit(4);
    // The first argument includes the children: both the parent's 3 and the child's 4 particles
    // go, without a tick in between.
    cage.Stop(true, StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(cage.particleCount() + text.particleCount(), 0);
    EXPECT_FALSE(cage.IsAlive());
}

TEST_F(ParticlesTest, BurstsFireTheirCountOncePerCycleAtTheirTimes) {
    struct Case {
        float seconds;
        int expected;
    };
    ParticleSystem& coin = Quiet("Coin");
    coin.duration = 1.0f;
    coin.looping = true;
    // Lifetimes of 10 s and a high limit keep every particle of the run, so the count is the
    // running total emitted.
    coin.startLifetime = {10.0f, 10.0f};
    coin.maxParticles = 1000;
    // Each entry is time, count, cycles and interval: 5 particles at 0, 0.1 and 0.2 s, then 7 at
    // 0.5 s, which makes 22 per one-second loop.
    coin.bursts = {{0.0f, 5, 3, 0.1f}, {0.5f, 7, 1, 0.0f}};
    coin.Play();
    // The times fall between bursts, so being a frame early or late changes nothing. At 1.05 s the
    // second loop has fired once, 22 + 5 = 27; by 1.6 s two full loops give 44.
    const Case cases[] = {{0.05f, 5}, {0.15f, 10}, {0.25f, 15}, {0.45f, 15}, {0.55f, 22}, {0.9f, 22},
                          {1.05f, 27}, {1.6f, 44}};
    float elapsed = 0.0f;
    for (const Case& c : cases) {
        // The table holds absolute times, so only the difference from the previous row is run.
        Run(c.seconds - elapsed);
        elapsed = c.seconds;
        EXPECT_EQ(coin.particleCount(), c.expected) << "at " << c.seconds << " s";
    }
}

TEST_F(ParticlesTest, ANonLoopingSystemEmitsForItsDurationThenStopsWhenEmpty) {
    ParticleSystem& smoke = Quiet("Smoke");
    smoke.looping = false;
    smoke.duration = 1.0f;
    smoke.rateOverTime = 30.0f;
    smoke.startLifetime = {0.5f, 0.5f};
    smoke.Play();
    // 61 frames, one past the one-second duration: emission is over, but the latest particles
    // still have most of their half second left.
    Run(1.02f);
    EXPECT_FALSE(smoke.isEmitting());
    EXPECT_TRUE(smoke.isPlaying()) << "still playing while particles live";
    // Reaches about 1.57 s, after the last particles have died at about 1.5 s.
    Run(0.55f);
    EXPECT_TRUE(smoke.isStopped());
}

TEST_F(ParticlesTest, RateOverTimeEmitsThatManyPerSecondUpToTheLimit) {
    ParticleSystem& rain = Quiet("Rain");
    rain.rateOverTime = 30.0f;
    rain.startLifetime = {5.0f, 5.0f};
    rain.Play();
    Run(1.0f);
    // One particle of slack allows for how fractions of a particle add up at half a particle per
    // frame.
    EXPECT_NEAR(rain.particleCount(), 30, 1);
    rain.maxParticles = 40;
    // Without the limit there would be about 60 by now, as none dies before 5 s; the count stops
    // at 40.
    Run(1.0f);
    EXPECT_EQ(rain.particleCount(), 40);
}

TEST_F(ParticlesTest, LocalParticlesMoveWithTheObjectAndWorldParticlesStay) {
    ParticleSystem& local = Quiet("Local");
    ParticleSystem& worldPs = Quiet("World");
    worldPs.simulationSpace = SimulationSpace::World;
    for (ParticleSystem* ps : {&local, &worldPs}) {
        // No speed and a point shape put the particle exactly on the emitter, which allows the
        // exact comparisons below.
        ps->startSpeed = {0.0f, 0.0f};
        ps->shape = EmitShape::Point;
        ps->transform().SetPosition({5, 0, 0});
        ps->Emit(1);
    }
    EXPECT_EQ(local.particles()[0].position, Vec3(0.0f)) << "kept in the object's space";
    EXPECT_EQ(worldPs.particles()[0].position, Vec3(5, 0, 0));
    // Moving the emitter after the emission must not drag along a world-space particle.
    worldPs.transform().SetPosition({9, 0, 0});
    Run(0.1f);
    EXPECT_EQ(worldPs.particles()[0].position, Vec3(5, 0, 0));
}

TEST_F(ParticlesTest, GravitySizeAndColourFollowTheParticlesLife) {
    ParticleSystem& ps = Quiet("Splash");
    ps.simulationSpace = SimulationSpace::World;
    ps.gravityModifier = 1.0f;
    ps.endSize = 2.0f;
    ps.endColor = {1, 1, 1, 0};
    ps.Emit({.position = Vec3(0, 10, 0), .startLifetime = 1.0f, .startColor = Vec4(1, 0.5f, 0, 1),
             .startSize = 0.5f, .velocity = Vec3(0)});
    Run(0.5f);
    const Particle& p = ps.particles()[0];
    // Free fall for half a second, 10 - 0.5 * 9.81 * 0.25 = 8.77; the tolerance covers the error
    // of stepping frame by frame.
    EXPECT_NEAR(p.position.y, 10.0f - 0.5f * 9.81f * 0.25f, 0.05f);
    // endSize is a factor on the start size: halfway through life it has gone from 1 to 1.5, and
    // 0.5 * 1.5 = 0.75.
    EXPECT_NEAR(p.size, 0.75f, 0.02f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.02f);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-4f) << "the tint multiplies the start colour";
}

TEST_F(ParticlesTest, DeactivatingASystemHidesItsParticles) {
    ParticleSystem& steps = Quiet("Steps");
    steps.Emit(5);
    steps.gameObject().SetActive(false);
    // Active again with no tick in between: the particles were dropped and do not come back.
    steps.gameObject().SetActive(true);
    EXPECT_EQ(steps.particleCount(), 0);
}

// One burst of particles thrown out in random directions at random speeds.
void RandomBurst(ParticleSystem& p) {
    p.looping = false;
    p.rateOverTime = 0.0f;
    p.duration = 0.1f;
    // One cycle of 14 particles at time 0, so the first frame already has particles to look at.
    p.bursts = {{0.0f, 14, 1, 0.01f}};
    p.startLifetime = {0.5f, 0.8f};
    p.startSpeed = {1.0f, 2.2f};
    p.shape = EmitShape::Sphere;
    p.shapeRadius = 0.2f;
}

TEST(ParticleDeterminismTest, TheSameSeedGivesTheSameParticles) {
    auto run = [](uint64_t seed) {
        // A fresh world for each run, so that the seed is the only thing that can differ.
        World world({.seed = seed});
        auto& ps = world.CreateObject("Sparkle").AddComponentWith<ParticleSystem>(
            [](ParticleSystem& p) { RandomBurst(p); });
        ps.Play();
        // About 0.17 s, shorter than the minimum lifetime of 0.5 s, so the whole burst is still
        // there to compare.
        world.RunFrames(10, kFrame);
        std::vector<Vec3> out;
        for (const Particle& p : ps.particles()) out.push_back(p.position);
        return out;
    };
    auto a = run(7), b = run(7), c = run(8);
    ASSERT_FALSE(a.empty());
    // Exact equality without a tolerance: equal seeds must repeat every position to the bit.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(ParticleRenderingTest, TheNullRendererDrawsNothingButTheSimulationRuns) {
    World world;
    // The render system and a camera are present, so the zero below does not come from having
    // nothing to render with.
    render::RenderSystem::Of(world);
    world.CreateObject("Main Camera").AddComponent<render::Camera>();
    auto& ps = world.CreateObject("Coin").AddComponentWith<ParticleSystem>(
        [](ParticleSystem& p) { RandomBurst(p); });
    ps.Play();
    world.Tick(kFrame);
    EXPECT_GT(ps.particleCount(), 0);
    EXPECT_EQ(ParticleSystemManager::Of(world).drawnParticles(), 0);
    EXPECT_EQ(ps.drawMesh, nullptr);
}

}  // namespace
