/*
 * Advances a test world frame by frame: RunFor and RunUntil both go through Step, which moves the
 * manual clock before ticking the world.
 */
#include "TestWorld.h"

#include <cmath>

TestWorld::TestWorld(uint64_t seed)
    : world(engine::WorldOptions{.seed = seed}),
      clock(std::make_shared<engine::ManualClock>()),
      store(std::make_shared<engine::store::MemoryStore>()) {
    world.SetClock(clock);
    engine::store::SetDefaultStore(store);
}

TestWorld::~TestWorld() { engine::store::SetDefaultStore(std::make_shared<engine::store::MemoryStore>()); }

void TestWorld::Step() {
    // Keep whole milliseconds on the clock without drifting from the frame time.
    clockRemainderMs_ += frameTime * 1000.0;
    // At 1/60 s the first three frames advance 16, 17 and 17 ms, together 50.
    auto whole = static_cast<int64_t>(std::floor(clockRemainderMs_));
    clockRemainderMs_ -= static_cast<double>(whole);
    clock->AdvanceMilliseconds(whole);
    world.Tick(frameTime);
}

void TestWorld::RunFor(double seconds) {
    // The small subtraction keeps rounding error from adding a frame.
    int frames = static_cast<int>(std::ceil(seconds / frameTime - 1e-6));
    for (int i = 0; i < frames; ++i) Step();
}

bool TestWorld::RunUntil(const std::function<bool()>& predicate, double timeoutSeconds) {
    double elapsed = 0.0;
    while (!predicate()) {
        // Checked after the predicate, so the last frame still counts.
        if (elapsed >= timeoutSeconds) return false;
        Step();
        elapsed += frameTime;
    }
    return true;
}
