// Crowd update cost in the browser, the scenario of bench/nav_bench.cpp (N agents walking to
// random points of a 100 x 100 level with walls, a new point on arrival, 60 updates per
// second), timed per update; and the cost per agent of copying the crowd's state back.
// Prints one JSON line: {"event":"nav_bench", ...}; before it the paths of NavPaths.h.
#include <cstdio>
#include <vector>

#include <emscripten.h>

#include "engine/core/core.h"
#include "engine/nav/nav.h"
#include "bench/NavBenchLevel.h"
#include "engine/nav/web/NavBridge.h"
#include "NavPaths.h"

namespace {

using namespace engine;
using namespace engine::nav;
using navbench::BigLevel;
using navbench::RandomPoint;

struct Timing {
    double updateMs = 0;       // per navigation update
    double readBackNs = 0;     // per agent, the state copy alone
};

Timing Measure(const NavigationData& level, int n, bool large) {
    // System ids count up in the page's library: the one made just before the world's tells
    // which id the world's NavigationSystem gets (for timing the state copy alone).
    const int probe = hs_nav_create(1, 100.0f);
    hs_nav_destroy(probe);
    World world({.seed = 11});
    auto& nav = NavigationSystem::Of(world);
    const int sys = probe + 1;
    NavCrowdSettings settings = large ? NavCrowdSettings::ForLargeCrowds() : NavCrowdSettings{};
    settings.initialCapacity = n;
    nav.SetCrowdSettings(settings);
    nav.AddNavigationData(level, {0, 0, 0});
    Random& random = world.random();
    std::vector<NavAgent*> agents;
    for (int i = 0; i < n; ++i) {
        SceneObject& o = world.CreateObject("Agent");
        o.transform().SetPosition(RandomPoint(nav, random));
        agents.push_back(&o.AddComponent<NavAgent>(NavAgentDef{.speed = 9.0f, .radius = 0.3f}));
        agents.back()->SetDestination(RandomPoint(nav, random));
    }
    world.time().deltaTime = 1.0f / 60.0f;
    auto step = [&] {
        for (NavAgent* a : agents)
            if (!a->pathPending() && !a->hasPath()) a->SetDestination(RandomPoint(nav, random));
        nav.RunPhase(FramePhase::Navigation, world);
    };
    for (int i = 0; i < 180; ++i) step();  // spread out, paths in steady state
    const int updates = n > 100 ? 120 : 2000;
    double t0 = emscripten_get_now();
    for (int i = 0; i < updates; ++i) step();
    Timing t;
    t.updateMs = (emscripten_get_now() - t0) / updates;
    // The copy alone: the crowd's slots read into a buffer like the per-update one.
    std::vector<float> buffer(static_cast<size_t>(n) * web::SlotLayout::kStride);
    const int reads = n > 100 ? 500 : 20000;
    t0 = emscripten_get_now();
    for (int i = 0; i < reads; ++i) hs_nav_crowd_read(sys, buffer.data(), n);
    t.readBackNs = (emscripten_get_now() - t0) * 1e6 / reads / n;
    return t;
}

}  // namespace

void RunNavBench() {
    NavBuildResult built = BuildNavigationData("Bench100", BigLevel());
    if (!built) {
        std::printf("{\"event\":\"nav_bench\",\"error\":\"%s\"}\n", built.error.c_str());
        return;
    }
    std::printf("%s\n", navpaths::Dump(*built.data).c_str());
    const Timing seven = Measure(*built.data, 7, false);
    const Timing thousand = Measure(*built.data, 1000, false);
    const Timing thousandLarge = Measure(*built.data, 1000, true);
    std::printf("{\"agents1000_large_ms\":%.3f,\"agents1000_ms\":%.3f,\"agents7_ms\":%.4f,\"event\":\"nav_bench\","
                "\"readback_ns_per_agent\":%.1f}\n",
                thousandLarge.updateMs, thousand.updateMs, seven.updateMs, thousand.readBackNs);
}
