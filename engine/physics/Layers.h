#pragma once
// Layers: the registry of named collision/render layers and masks built from their names.
// Numbers are fixed so content and saved scenes can store them:
//   "Default"=0, "Water"=4, "Player"=8, "PlayerTrigger"=9, "AI"=10, "AITrigger"=11,
//   "Invisible"=12, "Floor"=13, "Wall"=14, "Door"=15, "Victim"=16, "Border"=17. Other numbers are unnamed.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine::physics {

// Every layer bit set: the mask that a query uses when none is given.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

struct Layers {
    // Layer number of a name (exact, case-sensitive), or -1 if the name is unknown.
    static int NameToLayer(std::string_view name);
    // Name of a layer number, or "" for an unnamed or out-of-range number.
    static std::string LayerToName(int layer);
    // Mask with the bit of every named layer set. Unknown names are logged and skipped.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    // Bit of one layer number (0 when out of range 0..31).
    static constexpr uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
};

}  // namespace engine::physics
