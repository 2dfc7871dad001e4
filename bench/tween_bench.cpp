// Tween engine cost per running tween per frame, against a hand-written baseline that does
// the same work (ease, interpolate, call a setter through std::function) without the engine.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "engine/core/core.h"
#include "engine/tween/Tween.h"

namespace {

using namespace engine;
using namespace engine::tween;

constexpr float kFrame = 1.0f / 60.0f;

void Report(benchmark::State& state, int n) {
    state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Baseline: N values eased by hand each frame.
void BM_HandWrittenEasedSetters(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<float> values(n, 0.0f);
    std::vector<std::function<void(float)>> setters;
    for (int i = 0; i < n; ++i) setters.push_back([&values, i](float v) { values[i] = v; });
    double elapsed = 0.0;
    for (auto _ : state) {
        elapsed += kFrame;
        for (int i = 0; i < n; ++i) {
            float t = static_cast<float>((elapsed + i * 1e-6) / 1000.0);  // each value its own time
            setters[i](10.0f * Evaluate(Ease::OutQuad, t));
        }
        benchmark::DoNotOptimize(values.data());
    }
    Report(state, n);
}
BENCHMARK(BM_HandWrittenEasedSetters)->Arg(1000);

// N float tweens (long, so they all keep running) advanced by the tween phase.
void BM_FloatTweensPerFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world;
    TweenSystem& tweens = TweenSystem::Of(world);
    std::vector<float> values(n, 0.0f);
    for (int i = 0; i < n; ++i)
        To(tweens, [&values, i] { return values[i]; }, [&values, i](float v) { values[i] = v; }, 10.0f, 1000.0f);
    world.Tick(kFrame);
    for (auto _ : state) {
        tweens.RunPhase(FramePhase::Tweens, world);
        benchmark::DoNotOptimize(values.data());
    }
    Report(state, n);
}
BENCHMARK(BM_FloatTweensPerFrame)->Arg(1000);

// N transform position tweens on N objects (target checks and Transform setters included).
void BM_MoveTweensPerFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world;
    TweenSystem& tweens = TweenSystem::Of(world);
    for (int i = 0; i < n; ++i) Move(world.CreateObject("o").transform(), {1, 2, 3}, 1000.0f);
    world.Tick(kFrame);
    for (auto _ : state) tweens.RunPhase(FramePhase::Tweens, world);
    Report(state, n);
}
BENCHMARK(BM_MoveTweensPerFrame)->Arg(1000);

}  // namespace
