// World::Tick cost: per-component update and the empty frame.
#include <benchmark/benchmark.h>

#include "engine/core/core.h"

namespace {

class Spinner : public engine::Component {
public:
    void Update() override { angle_ += 90.0f * world().time().deltaTime; }

private:
    float angle_ = 0.0f;
};

class Idle : public engine::Component {};

// Frame cost with N objects, each with one updating component; reported per component.
void BM_TickUpdatingComponents(benchmark::State& state) {
    engine::World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) world.CreateObject("o").AddComponent<Spinner>();
    world.Tick(1.0f / 60);
    for (auto _ : state) world.Tick(1.0f / 60);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TickUpdatingComponents)->Arg(1000);

// The same objects with components that have no per-frame hook: they drop out of the lists.
void BM_TickIdleComponents(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 1000; ++i) world.CreateObject("o").AddComponent<Idle>();
    world.Tick(1.0f / 60);
    for (auto _ : state) world.Tick(1.0f / 60);
}
BENCHMARK(BM_TickIdleComponents);

void BM_TickEmptyWorld(benchmark::State& state) {
    engine::World world;
    for (auto _ : state) world.Tick(1.0f / 60);
}
BENCHMARK(BM_TickEmptyWorld);

}  // namespace
