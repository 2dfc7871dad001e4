#pragma once
// MainLoopQueue: brings service notifications and continuations onto the main loop. A
// service posts a callback with a delay; the queue runs it in the PlatformEvents phase of
// the first frame whose unscaled time has reached the due time, so every handler runs on
// the main thread, before the frame's Update, and tests move time by ticking the world.
// Due callbacks run in due-time order, ties in posting order. A callback posted while the
// queue runs (even with no delay) waits for the next frame, so a chain of notifications
// always spans frames. Post may be called from any thread; everything else is main-thread.
//
//   auto& queue = MainLoopQueue::Of(world);
//   queue.Post([] { Log::Info("next frame"); });
//   MainLoopQueue::Id id = queue.Post(2.0, [] { Log::Info("two seconds of real time later"); });
//   queue.Cancel(id);
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/World.h"

namespace engine::platform {

class MainLoopQueue : public WorldSystem {
public:
    using Id = uint64_t;  // 0 is never a posted callback

    explicit MainLoopQueue(World& world);
    ~MainLoopQueue() override;
    static MainLoopQueue& Of(World& world) { return world.GetSystem<MainLoopQueue>(); }

    // Runs fn in the first frame that starts at least delaySeconds of unscaled time from now
    // (the next frame at the earliest). Negative delays count as 0.
    Id Post(double delaySeconds, std::function<void()> fn);
    Id Post(std::function<void()> fn) { return Post(0.0, std::move(fn)); }
    // Drops a callback that has not run yet; false when it already ran or never existed.
    bool Cancel(Id id);
    // Callbacks waiting to run.
    size_t pendingCount() const;
    // Unscaled seconds since the world started: the queue's clock.
    double now() const { return world_.time().unscaledTime; }

    void RunPhase(FramePhase phase, World& world) override;

private:
    struct Entry {
        double due;
        Id id;
        std::function<void()> fn;
    };
    World& world_;
    mutable std::mutex mutex_;
    std::vector<Entry> pending_;
    std::vector<Entry> running_;  // reused every frame
    Id lastId_ = 0;
};

}  // namespace engine::platform
