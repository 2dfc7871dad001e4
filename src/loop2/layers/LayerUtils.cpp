/*
 * Looks layers up by name on each call and stores nothing, so the strings here must match the
 * layer names the engine knows.
 */
#include "loop2/layers/LayerUtils.h"

#include "engine/physics/Layers.h"

namespace Game::Utilities {

using engine::physics::Layers;

int LayerUtils::GetVictimLayer(bool isVictim) { return Layers::NameToLayer(isVictim ? "Victim" : "Default"); }

uint32_t LayerUtils::GetVictimLayerMask() { return Layers::GetMask({"Victim"}); }

uint32_t LayerUtils::GetRadarAllLayerMask() { return ~GetVictimLayerMask(); }

uint32_t LayerUtils::GetDoorsLayerMask() { return Layers::GetMask({"Default", "Victim"}); }

}  // namespace Game::Utilities
