/*
 * Translates between layer names and numbers by a linear search of one fixed table, and folds
 * several names into a 32-bit mask.
 */
#include "engine/physics/Layers.h"

#include <array>
#include <utility>

#include "engine/core/Log.h"

namespace engine::physics {

namespace {
constexpr std::array<std::pair<std::string_view, int>, 12> kNamed{{
    {"Default", 0},
    {"Water", 4},
    {"Player", 8},
    {"PlayerTrigger", 9},
    {"AI", 10},
    {"AITrigger", 11},
    {"Invisible", 12},
    {"Floor", 13},
    {"Wall", 14},
    {"Door", 15},
    {"Victim", 16},
    {"Border", 17},
}};
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    for (const auto& [n, layer] : kNamed)
        if (n == name) return layer;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    for (const auto& [n, l] : kNamed)
        if (l == layer) return std::string(n);
    return {};
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        // Tested before Bit so that an unknown name is reported instead of silently adding
        // nothing. The other names still count: {"Player", "Nope"} logs one warning and returns 1
        // << 8 = 256.
        if (layer < 0) {
            Log::Warn("Layers::GetMask: unknown layer name \"{}\" is left out of the mask; use one of the registered names", name);
            continue;
        }
        mask |= Bit(layer);
    }
    return mask;
}

}  // namespace engine::physics
