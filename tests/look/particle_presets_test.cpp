// The game's particle presets: every one-shot look shows particles and ends by itself.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/fx/fx.h"
#include "look/ParticlePresets.h"

using namespace engine;
using namespace engine::fx;
using look::ApplyPreset;
using look::ParticlePreset;

namespace {

constexpr float kFrame = 1.0f / 60;

TEST(ParticlePresetTest, EveryPresetMakesVisibleParticles) {
    for (ParticlePreset preset : {ParticlePreset::SmokePuff, ParticlePreset::Splash, ParticlePreset::Sparkle,
                                  ParticlePreset::CoinBurst}) {
        World world;
        // playOnAwake is cleared after the preset is applied, so nothing the preset sets can undo
        // it and the particles start at Play().
        auto& ps = world.CreateObject("Fx").AddComponentWith<ParticleSystem>(
            [&](ParticleSystem& p) { ApplyPreset(p, preset); p.playOnAwake = false; });
        ps.Play();
        world.Tick(kFrame);
        EXPECT_GT(ps.particleCount(), 5) << static_cast<int>(preset);
        // 120 frames of 1/60 s are 2 seconds; emission and the last particle's life must both be
        // over by then, so a longer preset needs more frames here.
        world.RunFrames(120, kFrame);
        EXPECT_FALSE(ps.IsAlive()) << "one-shot presets end by themselves";
    }
}

}  // namespace
