#pragma once
// Game::Utilities::LayerUtils: the one place naming the physics layers of the second loop.
// Units that can be caught (hiders) live on "Victim", everything else on "Default".
//
//   unit.SetLayerRecursively(LayerUtils::GetVictimLayer(isVictim));
//   Physics::Linecast(eye, target, hit, LayerUtils::GetRadarAllLayerMask());  // walls, not victims
#include <cstdint>

namespace Game::Utilities {

struct LayerUtils {
    // Layer number of "Victim" when true, of "Default" when false.
    static int GetVictimLayer(bool isVictim);
    // Mask of the "Victim" layer alone.
    static uint32_t GetVictimLayerMask();
    // Every layer except "Victim" (the complement of GetVictimLayerMask); for line-of-sight casts.
    static uint32_t GetRadarAllLayerMask();
    // "Default" and "Victim"; swinging doors detect units with it.
    static uint32_t GetDoorsLayerMask();
};

}  // namespace Game::Utilities
