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
#include "NavBenchLevel.h"

namespace {

using namespace engine;
using namespace engine::nav;
using navbench::BigLevel;
using navbench::RandomPoint;

const NavigationData& Level() {
    static NavBuildResult built = BuildNavigationData("Bench100", BigLevel());
    return *built.data;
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
