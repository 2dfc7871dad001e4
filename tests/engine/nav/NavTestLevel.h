#pragma once
// Small levels shared by the navigation tests.
#include <memory>

#include "engine/nav/nav.h"

namespace navtest {

using engine::Vec3;

// A 20 x 20 floor (top at y = 0) centred on the origin with a wall along z = 0 from x = -10 to
// x = 5: the only way from z < 0 to z > 0 is the gap at x in (5, 10).
inline engine::nav::NavGeometry WalledFloor() {
    engine::nav::NavGeometry g;
    g.AddBox({0, -0.25f, 0}, {20, 0.5f, 20});
    g.AddBox({-2.5f, 1, 0}, {15, 2, 0.5f});
    return g;
}

inline std::shared_ptr<const engine::nav::NavigationData> BuildWalledFloor() {
    auto result = engine::nav::BuildNavigationData("WalledFloor", WalledFloor());
    return result.data;
}

}  // namespace navtest
