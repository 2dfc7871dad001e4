#pragma once
// Timed sequences: C++20 coroutines owned by the component that starts them.
//
//   Sequence Countdown() {                    // a member function of a Component
//       for (int i = 3; i > 0; --i) { Show(i); co_await Wait(1.0f); }
//       co_await WaitUntil([this] { return ready_; });
//       co_await Flash();                     // runs another sequence to its end
//   }
//   handle_ = StartSequence(Countdown());     // runs at once up to the first wait
//   StopSequence(handle_);                    // or StopAllSequences(); both harmless twice
//
// Waits resume in the frame's sequence phase (after Update), never in the frame they began:
// Wait(s) after s seconds of game time (follows the time scale), WaitRealtime(s) after s
// seconds of unscaled time, NextFrame() in the next frame, WaitUntil(p) in the first frame
// where p() is true. A sequence ends with its component (destroyed or deactivated).
// Write sequences as member functions, never as capturing lambdas (the captures would die
// before the coroutine).
#include "engine/sequence/Coroutine.h"
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Component;
struct Time;

struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(SequenceHandle, SequenceHandle) = default;
};

class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind : uint8_t { None, GameTime, RealTime, NextFrame, Until, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double waitSeconds = 0.0;
        std::function<bool()> predicate;
        uint64_t childId = 0;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    ~Sequence() { if (handle_) handle_.destroy(); }

    // Awaiting a sequence inside another runs it to its end first.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

    Handle Release() { Handle h = handle_; handle_ = {}; return h; }

private:
    explicit Sequence(Handle h) : handle_(h) {}
    Handle handle_;
};

// Awaitables.
struct WaitAwaiter {
    Sequence::WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) {
        h.promise().wait = kind;
        h.promise().waitSeconds = seconds;
        h.promise().predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};
inline WaitAwaiter Wait(float seconds) { return {Sequence::WaitKind::GameTime, seconds, {}}; }
inline WaitAwaiter WaitRealtime(float seconds) { return {Sequence::WaitKind::RealTime, seconds, {}}; }
inline WaitAwaiter NextFrame() { return {Sequence::WaitKind::NextFrame, 0.0, {}}; }
inline WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {Sequence::WaitKind::Until, 0.0, std::move(predicate)};
}

// Runs the sequences of one world. Owned by the World; components reach it through their
// StartSequence/StopSequence.
class SequenceRunner {
public:
    explicit SequenceRunner(const Time& time) : time_(time) {}
    ~SequenceRunner();

    SequenceHandle Start(Component* owner, Sequence sequence);
    void Stop(SequenceHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(SequenceHandle handle) const;
    // Resumes every sequence whose wait is over. Called once per frame.
    void Tick();
    size_t count() const;

    // The runner resuming a sequence right now (used by nested sequences).
    static SequenceRunner* Current();

private:
    friend class Sequence;
    struct Record {
        uint64_t id;
        Sequence::Handle handle;
        const Component* owner;
        uint64_t parentId;
        int64_t suspendFrame = 0;  // the frame the wait began in
        double until = 0.0;
        bool running = false;
        bool stopped = false;
        bool done = false;
    };
    uint64_t StartChild(uint64_t parentId, Sequence::Handle handle);
    // Runs a record until it suspends or ends; true if it ended.
    bool Resume(size_t index);
    void Arm(Record& r);
    bool Ready(const Record& r) const;
    void StopTree(uint64_t id);
    void DestroyRecord(Record& r);
    size_t IndexOf(uint64_t id) const;
    void Compact();

    const Time& time_;
    std::vector<Record> records_;
    uint64_t nextId_ = 1;
    uint64_t resumingId_ = 0;
    int depth_ = 0;
};

}  // namespace engine
