#pragma once
// Internal: the live tween systems by serial number, so a handle (which stores only the
// serial) never reaches a system whose world is gone.
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::tween {

class TweenSystem;

class TweenRegistry {
public:
    static uint32_t Register(TweenSystem& system);
    static void Unregister(uint32_t serial);
    static TweenSystem* Find(uint32_t serial);
    // Live systems, oldest first.
    static const std::vector<std::pair<uint32_t, TweenSystem*>>& live();
};

}  // namespace engine::tween
