#pragma once
// The crowd benchmark's level and its random walk targets, shared by the desktop benchmark
// (bench/nav_bench.cpp) and the browser's (web/tests/nav/NavBench.cpp), so both time the same
// crowd on the same mesh.
#include "engine/core/Random.h"
#include "engine/nav/NavigationData.h"
#include "engine/nav/NavigationSystem.h"

namespace navbench {

// 100 x 100 floor; a ring of long walls and a grid of pillars so paths turn corners.
inline engine::nav::NavGeometry BigLevel() {
    engine::nav::NavGeometry g;
    g.AddBox({0, -0.5f, 0}, {100, 1, 100});
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j) g.AddBox({i * 18.0f + 9, 1, j * 18.0f + 9}, {3, 2, 3});
    for (int k = -1; k <= 1; ++k) {
        g.AddBox({k * 30.0f, 1, -20}, {20, 2, 0.5f});
        g.AddBox({-20, 1, k * 30.0f + 5}, {0.5f, 2, 18});
        g.AddBox({25, 1, k * 30.0f}, {0.5f, 2, 15});
    }
    return g;
}

// A point on the mesh, drawn uniformly over the floor.
inline engine::Vec3 RandomPoint(engine::nav::NavigationSystem& nav, engine::Random& random) {
    engine::nav::NavHit hit;
    for (;;)
        if (nav.SamplePosition({random.Range(-49.0f, 49.0f), 0, random.Range(-49.0f, 49.0f)}, 1.5f, hit))
            return hit.position;
}

}  // namespace navbench
