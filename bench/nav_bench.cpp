// Crowd update cost: N agents walking to random points of a 100 x 100 level with walls,
// each given a new random point when it arrives. Time per iteration = one navigation update
// (planner, crowd steering, moving the objects) at 60 updates per second.
//   settings 0: the defaults (NavCrowdSettings{}), what the game's seven agents use
//   settings 2: NavCrowdSettings::ForLargeCrowds() (medium avoidance, 1.5-unit neighbour range)
//   settings 1: the baseline, the library's usual demo settings (high-quality avoidance,
//               12-radius neighbour range, no limit on new paths per update)
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/core.h"
#include "engine/nav/nav.h"

namespace {

using namespace engine;
using namespace engine::nav;

// 100 x 100 floor; a ring of long walls and a grid of pillars so paths turn corners.
NavGeometry BigLevel() {
    NavGeometry g;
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

const NavigationData& Level() {
    static NavBuildResult built = BuildNavigationData("Bench100", BigLevel());
    return *built.data;
}

Vec3 RandomPoint(NavigationSystem& nav, Random& random) {
    NavHit hit;
    for (;;)
        if (nav.SamplePosition({random.Range(-49.0f, 49.0f), 0, random.Range(-49.0f, 49.0f)}, 1.5f, hit))
            return hit.position;
}

NavCrowdSettings BaselineSettings() {
    NavCrowdSettings s;
    s.avoidance = NavAvoidanceQuality::High;
    s.collisionQueryRange = 0.3f * 12;
    s.pathOptimizationRange = 0.3f * 30;
    s.maxPathRequestsPerUpdate = 1 << 20;
    return s;
}

void BM_CrowdUpdate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world({.seed = 11});
    auto& nav = NavigationSystem::Of(world);
    NavCrowdSettings settings = state.range(1) == 1 ? BaselineSettings() : NavCrowdSettings{};
    if (state.range(1) == 2) settings = NavCrowdSettings::ForLargeCrowds();
    settings.initialCapacity = n;
    nav.SetCrowdSettings(settings);
    nav.AddNavigationData(Level(), {0, 0, 0});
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
    for (auto _ : state) step();
    state.counters["agents"] = n;
}
BENCHMARK(BM_CrowdUpdate)
    ->ArgsProduct({{7, 128, 1000}, {0, 2, 1}})
    ->ArgNames({"agents", "settings"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
