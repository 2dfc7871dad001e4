#pragma once
// The game's particle looks for engine::fx::ParticleSystem. ApplyPreset overwrites the
// system's settings (not its particles); change any field afterwards.
//   SmokePuff   grey puffs that swell and fade (a hider starting to run, the cage appearing)
//   Splash      blue drops thrown up that fall back (running into water, footprint splats)
//   Sparkle     yellow stars spinning out and fading (rewards for catches and rescues)
//   CoinBurst   gold discs bursting up with gravity (a coin collected)
//   Footprint   flat world-space decals that stay and fade; emitted one by one with Emit
// All but Footprint are one-shot bursts (not looping, no rate); Play() fires them.
#include "engine/fx/ParticleSystem.h"

namespace look {

enum class ParticlePreset : uint8_t { SmokePuff, Splash, Sparkle, CoinBurst, Footprint };

void ApplyPreset(engine::fx::ParticleSystem& system, ParticlePreset preset);

}  // namespace look
