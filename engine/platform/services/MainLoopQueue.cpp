#include "engine/platform/services/MainLoopQueue.h"

#include <algorithm>

namespace engine::platform {
namespace {
// Frame times are sums of float steps; a wait of exactly n frames must not slip by one.
constexpr double kTolerance = 1e-6;
}  // namespace

MainLoopQueue::MainLoopQueue(World& world) : world_(world) { world.Subscribe(FramePhase::PlatformEvents, *this); }

MainLoopQueue::~MainLoopQueue() = default;

MainLoopQueue::Id MainLoopQueue::Post(double delaySeconds, std::function<void()> fn) {
    if (!fn) return 0;
    // Posting inside a frame measures from this frame's time; between frames the next
    // frame has not advanced the clock yet, so "now" is the same either way.
    const double due = now() + std::max(0.0, delaySeconds);
    std::lock_guard lock(mutex_);
    const Id id = ++lastId_;
    pending_.push_back({due, id, std::move(fn)});
    return id;
}

bool MainLoopQueue::Cancel(Id id) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(pending_.begin(), pending_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == pending_.end()) return false;
    pending_.erase(it);
    return true;
}

size_t MainLoopQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void MainLoopQueue::RunPhase(FramePhase phase, World&) {
    if (phase != FramePhase::PlatformEvents) return;
    const double t = now();
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return;
        // Entries posted during this frame's run have ids above this mark and wait.
        auto due = std::stable_partition(pending_.begin(), pending_.end(), [t](const Entry& e) { return e.due > t + kTolerance; });
        if (due == pending_.end()) return;
        running_.clear();
        std::move(due, pending_.end(), std::back_inserter(running_));
        pending_.erase(due, pending_.end());
    }
    std::stable_sort(running_.begin(), running_.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.id < b.id;
    });
    // Swap out so a callback that posts (and so touches pending_) cannot disturb the list.
    std::vector<Entry> batch;
    batch.swap(running_);
    for (Entry& e : batch) e.fn();
    batch.clear();
    if (running_.capacity() < batch.capacity()) running_.swap(batch);
}

}  // namespace engine::platform
