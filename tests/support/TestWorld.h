#pragma once
// TestWorld: a headless world for tests: fixed frame time (1/60 s), a manual clock that moves
// with the frames, a fresh memory store installed as the default store, and a seeded random
// generator. Drives the real frame loop.
//
//   TestWorld t;                                   // seed 1
//   auto& hider = t.world.CreateObject("Hider");
//   t.RunFor(2.0);                                 // 120 frames
//   ASSERT_TRUE(t.RunUntil([&] { return done; }, 10.0));
#include <functional>
#include <memory>

#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"

class TestWorld {
public:
    explicit TestWorld(uint64_t seed = 1);
    ~TestWorld();

    // One frame of frameTime seconds; the clock advances by the same amount.
    void Step();
    // Frames until at least the given seconds of real time have passed.
    void RunFor(double seconds);
    // Frames until the predicate holds (true) or the timeout in seconds passes (false).
    bool RunUntil(const std::function<bool()>& predicate, double timeoutSeconds);

    engine::World world;
    std::shared_ptr<engine::ManualClock> clock;
    std::shared_ptr<engine::store::MemoryStore> store;
    float frameTime = 1.0f / 60.0f;

private:
    double clockRemainderMs_ = 0.0;
};
