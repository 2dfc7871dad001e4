/*
 * Keeps suspended coroutines in a list of records and resumes each when its wait is over. Start
 * and StartChild append a record and run it at once through Resume; Arm then turns the wait left
 * in the promise into a frame number and a deadline, which Ready tests on later ticks. Records are
 * looked up by id, since the list can grow while a coroutine runs, and finished ones stay until
 * Compact ends the Tick.
 */
#include "engine/sequence/Sequence.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
thread_local SequenceRunner* currentRunner = nullptr;
constexpr size_t kNone = static_cast<size_t>(-1);
}  // namespace

// Rethrows the active exception to learn its type, then swallows it. The coroutine still reaches
// its final suspend point and counts as done, so an awaiting parent carries on as after a normal
// end.
void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("timed sequence ended by an exception: {}", e.what());
    } catch (...) {
        Log::Error("timed sequence ended by an unknown exception");
    }
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

bool Sequence::await_suspend(Handle parent) {
    SequenceRunner* runner = SequenceRunner::Current();
    if (!runner || !handle_) return false;
    // Release hands the frame to the runner, so this object's destructor no longer destroys it.
    // The parent's wait is set only afterwards, when the child is known to have suspended.
    uint64_t childId = runner->StartChild(runner->resumingId_, Release());
    if (childId == 0) return false;  // finished at once: carry on
    parent.promise().wait = WaitKind::Child;
    parent.promise().childId = childId;
    return true;
}

SequenceRunner* SequenceRunner::Current() { return currentRunner; }

SequenceRunner::~SequenceRunner() {
    for (Record& r : records_)
        if (r.handle) r.handle.destroy();
}

size_t SequenceRunner::IndexOf(uint64_t id) const {
    for (size_t i = 0; i < records_.size(); ++i)
        if (records_[i].id == id) return i;
    return kNone;
}

SequenceHandle SequenceRunner::Start(Component* owner, Sequence sequence) {
    Sequence::Handle h = sequence.Release();
    if (!h) return {};
    uint64_t id = nextId_++;
    // Resume works by index, so the record must be in the list first; parent id 0 marks a sequence
    // that no other awaits.
    records_.push_back(Record{id, h, owner, 0});
    bool ended = Resume(records_.size() - 1);
    if (ended) return {};
    return {id};
}

uint64_t SequenceRunner::StartChild(uint64_t parentId, Sequence::Handle handle) {
    size_t parent = IndexOf(parentId);
    // The child takes its parent's owner, so StopAll for that component finds it too.
    const Component* owner = parent == kNone ? nullptr : records_[parent].owner;
    uint64_t id = nextId_++;
    records_.push_back(Record{id, handle, owner, parentId});
    return Resume(records_.size() - 1) ? 0 : id;
}

void SequenceRunner::Arm(Record& r) {
    auto& p = r.handle.promise();
    // Outside a frame the wait counts as begun in the frame that just ended.
    r.suspendFrame = static_cast<int64_t>(time_.frameCount) - (time_.inFrame ? 0 : 1);
    if (p.wait == Sequence::WaitKind::GameTime) r.until = time_.time + p.waitSeconds;
    if (p.wait == Sequence::WaitKind::RealTime) r.until = time_.unscaledTime + p.waitSeconds;
}

bool SequenceRunner::Ready(const Record& r) const {
    if (r.stopped || r.done || r.running) return false;
    // A wait begun inside frame 10 stores 10 and can end in frame 11 at the earliest, even
    // Wait(0).
    if (static_cast<int64_t>(time_.frameCount) <= r.suspendFrame) return false;
    auto& p = r.handle.promise();
    switch (p.wait) {
        case Sequence::WaitKind::None:
        case Sequence::WaitKind::NextFrame: return true;
        // The tolerance lets summed frame times that land a rounding error below the deadline
        // count as reached.
        case Sequence::WaitKind::GameTime: return time_.time >= r.until - 1e-9;
        case Sequence::WaitKind::RealTime: return time_.unscaledTime >= r.until - 1e-9;
        case Sequence::WaitKind::Until: return !p.predicate || p.predicate();
        case Sequence::WaitKind::Child: return false;  // resumed when the child ends
    }
    return false;
}

bool SequenceRunner::Resume(size_t index) {
    // Saved and restored because Resume nests: a sequence that starts another must find its own id
    // here again when it awaits its next child.
    SequenceRunner* previous = currentRunner;
    uint64_t previousId = resumingId_;
    currentRunner = this;
    uint64_t id = records_[index].id;
    resumingId_ = id;
    records_[index].running = true;
    records_[index].handle.promise().wait = Sequence::WaitKind::None;
    // Copied because a push_back during the resume can move the records, while the coroutine frame
    // stays in place.
    Sequence::Handle h = records_[index].handle;
    ++depth_;
    h.resume();
    --depth_;
    currentRunner = previous;
    resumingId_ = previousId;

    index = IndexOf(id);  // the vector may have grown while it ran
    Record& r = records_[index];
    r.running = false;
    // A sequence stopped while it ran was only flagged; its frame is destroyed below, now that it
    // has suspended.
    bool ended = h.done() || r.stopped;
    if (!ended) {
        Arm(r);
        return false;
    }
    bool finishedNormally = h.done() && !r.stopped;
    uint64_t parentId = r.parentId;
    DestroyRecord(r);
    if (finishedNormally && parentId != 0) {
        size_t p = IndexOf(parentId);
        // A parent waiting on this child carries on at once; one that is still running
        // (the child ended synchronously inside its await) continues by itself.
        if (p != kNone && !records_[p].running && !records_[p].stopped && !records_[p].done &&
            records_[p].handle.promise().wait == Sequence::WaitKind::Child &&
            records_[p].handle.promise().childId == id)
            Resume(p);
    }
    return true;
}

void SequenceRunner::DestroyRecord(Record& r) {
    r.done = true;
    if (r.handle && !r.running) {
        r.handle.destroy();
        r.handle = {};
    }
}

// Stops a record and, by recursion, the unfinished sequences it awaits. A running one keeps its
// frame, since destroying a coroutine that is not suspended is undefined behaviour; Resume cleans
// up afterwards.
void SequenceRunner::StopTree(uint64_t id) {
    size_t i = IndexOf(id);
    if (i == kNone || records_[i].done) return;
    records_[i].stopped = true;
    if (!records_[i].running) DestroyRecord(records_[i]);
    for (size_t c = 0; c < records_.size(); ++c)
        if (records_[c].parentId == id && !records_[c].done) StopTree(records_[c].id);
}

void SequenceRunner::Stop(SequenceHandle handle) {
    if (handle) StopTree(handle.id);
}

void SequenceRunner::StopAll(const Component* owner) {
    for (size_t i = 0; i < records_.size(); ++i)
        if (records_[i].owner == owner && !records_[i].done) StopTree(records_[i].id);
}

bool SequenceRunner::IsRunning(SequenceHandle handle) const {
    size_t i = IndexOf(handle.id);
    return i != kNone && !records_[i].done && !records_[i].stopped;
}

size_t SequenceRunner::count() const {
    return static_cast<size_t>(std::count_if(records_.begin(), records_.end(),
                                             [](const Record& r) { return !r.done && !r.stopped; }));
}

void SequenceRunner::Tick() {
    // Records appended during the loop lie past n and wait for the next Tick; Compact runs after
    // the loop so that indices hold.
    size_t n = records_.size();
    for (size_t i = 0; i < n && i < records_.size(); ++i) {
        if (Ready(records_[i])) Resume(i);
    }
    Compact();
}

void SequenceRunner::Compact() {
    records_.erase(std::remove_if(records_.begin(), records_.end(),
                                  [](const Record& r) { return r.done && !r.handle; }),
                   records_.end());
}

}  // namespace engine
