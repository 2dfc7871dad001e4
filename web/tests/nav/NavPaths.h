#pragma once
// Paths on the benchmark level, placed at the origin and at an offset, as one JSON line
// ({"event":"nav_paths", ...}): the same program built natively prints the same line when
// both back ends find the same paths.
#include <cstdio>
#include <string>

#include "engine/core/core.h"
#include "engine/nav/nav.h"

namespace navpaths {

inline std::string Dump(const engine::nav::NavigationData& level) {
    using namespace engine;
    using namespace engine::nav;
    static const Vec3 kPairs[][2] = {{{-40, 0, -40}, {40, 0, 40}}, {{-30, 0, 10}, {30, 0, -25}},
                                     {{0, 0, -45}, {0, 0, 45}},    {{-45, 0, 45}, {45, 0, -45}},
                                     {{10, 0, 10}, {-35, 0, -5}}};
    std::string out = "{\"event\":\"nav_paths\",\"paths\":[";
    char buf[64];
    for (const Vec3 offset : {Vec3(0.0f), Vec3(200, 0, -40)}) {
        World world({.seed = 1});
        auto& nav = NavigationSystem::Of(world);
        nav.AddNavigationData(level, offset);
        for (const auto& pair : kPairs) {
            NavPath path;
            nav.CalculatePath(pair[0] + offset, pair[1] + offset, path);
            out += "[";
            for (const Vec3& c : path.corners) {
                std::snprintf(buf, sizeof buf, "[%.2f,%.2f],", c.x - offset.x, c.z - offset.z);
                out += buf;
            }
            if (out.back() == ',') out.pop_back();
            out += "],";
        }
    }
    out.pop_back();
    return out + "]}";
}

}  // namespace navpaths
