#pragma once
// Clocks the game reads outside the frame loop: the device's millisecond up-time counter and
// the wall clock. Both are injectable so tests (and reproducible headless runs) can move time.
#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
public:
    using WallTime = std::chrono::system_clock::time_point;
    virtual ~Clock() = default;
    // Milliseconds since the device started.
    virtual int64_t UptimeMilliseconds() const = 0;
    // Current wall-clock time (UTC).
    virtual WallTime WallNow() const = 0;
};

// The machine's real clocks.
class SystemClock final : public Clock {
public:
    int64_t UptimeMilliseconds() const override;
    WallTime WallNow() const override;
};

// A clock that moves only when told to (tests, deterministic runs).
class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t uptimeMs = 0, WallTime wall = WallTime(std::chrono::seconds(1767225600)))
        : uptime_(uptimeMs), wall_(wall) {}
    int64_t UptimeMilliseconds() const override { return uptime_; }
    WallTime WallNow() const override { return wall_; }
    void SetUptime(int64_t ms) { uptime_ = ms; }
    void AdvanceMilliseconds(int64_t ms) {
        uptime_ += ms;
        wall_ += std::chrono::milliseconds(ms);
    }
    void SetWall(WallTime t) { wall_ = t; }

private:
    int64_t uptime_;
    WallTime wall_;
};

}  // namespace engine
