/*
 * Reads up-time from the monotonic steady clock, so setting the system time does not move it.
 */
#include "engine/core/Clock.h"

namespace engine {

int64_t SystemClock::UptimeMilliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

Clock::WallTime SystemClock::WallNow() const { return std::chrono::system_clock::now(); }

}  // namespace engine
