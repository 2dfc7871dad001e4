// Second loop: cost of invoking a OneListener of 100 callbacks, and a check that an Invoke
// allocates nothing.
//
// Allocations are counted by replacing the global operator new in this program (weak, so
// that another bench file with its own replacement still links); a positive control inside
// the benchmark proves the counter is live before a zero is reported.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "loop2/core/OneListener.h"

namespace {
std::atomic<long> gAllocations{0};
}

__attribute__((weak)) void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((weak)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((weak)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kCallbacks = 100;

struct Subscriber {
    long hits = 0;
    void OnTick() { benchmark::DoNotOptimize(++hits); }
};

bool CounterIsLive() {
    long before = gAllocations.load();
    auto* probe = new int(1);
    benchmark::DoNotOptimize(probe);
    delete probe;
    return gAllocations.load() > before;
}

// Reports callbacks per second (items) and allocations per Invoke (must be 0).
template <class Fill>
void RunInvoke(benchmark::State& state, Fill fill) {
    Game::Core::OneListener<> list;
    std::vector<Subscriber> subscribers(kCallbacks);
    fill(list, subscribers);
    list.Invoke();  // warm
    if (!CounterIsLive()) {
        state.SkipWithError("allocation counter not live (another operator new replacement won)");
        return;
    }
    long before = gAllocations.load();
    for (auto _ : state) list.Invoke();
    long allocations = gAllocations.load() - before;
    state.SetItemsProcessed(state.iterations() * kCallbacks);
    state.counters["allocs_per_invoke"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["ns_per_callback"] = benchmark::Counter(static_cast<double>(state.iterations() * kCallbacks),
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The usual subscriber: an object's member function.
void BM_Loop2_OneListenerInvoke100Members(benchmark::State& state) {
    RunInvoke(state, [](auto& list, auto& subs) {
        for (auto& s : subs) list.Add(Utils::Action<>::Bind<&Subscriber::OnTick>(&s));
    });
}
BENCHMARK(BM_Loop2_OneListenerInvoke100Members);

// Lambdas held in shared storage (each call copies the handle).
void BM_Loop2_OneListenerInvoke100Lambdas(benchmark::State& state) {
    RunInvoke(state, [](auto& list, auto& subs) {
        for (auto& s : subs) list.Add(Utils::Action<>([&s] { s.OnTick(); }));
    });
}
BENCHMARK(BM_Loop2_OneListenerInvoke100Lambdas);

// Baseline: a plain loop over 100 member calls through function pointers, no list rules.
void BM_Loop2_BaselinePlainLoop100(benchmark::State& state) {
    std::vector<Subscriber> subs(kCallbacks);
    std::vector<std::pair<Subscriber*, void (*)(Subscriber*)>> calls;
    for (auto& s : subs) calls.emplace_back(&s, [](Subscriber* p) { p->OnTick(); });
    benchmark::DoNotOptimize(calls.data());
    for (auto _ : state)
        for (auto& [target, fn] : calls) fn(target);
    state.SetItemsProcessed(state.iterations() * kCallbacks);
    state.counters["ns_per_callback"] = benchmark::Counter(static_cast<double>(state.iterations() * kCallbacks),
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Loop2_BaselinePlainLoop100);

}  // namespace
