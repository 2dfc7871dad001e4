/*
 * Converts between time points and one fixed-width UTC text, and supplies the present time.
 * Format() and Parse() mirror each other at whole-second precision. Parse() checks the
 * punctuation, then the digits, then the ranges, before it does any date arithmetic.
 */
#include "profile/ProfileTime.h"

#include <cstdio>

#include "engine/core/World.h"

using namespace std::chrono;

std::string ProfileTime::Format(WallTime t) {
    // Floor rounds toward the past, so half a second before 1970 gives 1969-12-31T23:59:59Z and
    // the time of day below is never negative.
    auto secs = floor<seconds>(t);
    auto day = floor<days>(secs);
    year_month_day ymd{day};
    hh_mm_ss hms{secs - day};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return buf;
}

namespace {
// Reads exactly n digits at text[pos]; false when any is not a digit.
bool Digits(std::string_view text, size_t pos, size_t n, int& out) {
    // No bounds check here: Parse() has already fixed the length at 20.
    out = 0;
    for (size_t i = pos; i < pos + n; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}
}  // namespace

std::optional<ProfileTime::WallTime> ProfileTime::Parse(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SSZ
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    int y, mo, d, h, mi, s;
    if (!Digits(text, 0, 4, y) || !Digits(text, 5, 2, mo) || !Digits(text, 8, 2, d) || !Digits(text, 11, 2, h) ||
        !Digits(text, 14, 2, mi) || !Digits(text, 17, 2, s))
        return std::nullopt;
    year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Digits alone would let 2026-02-30 or 24:00:00 through, and the sum below would roll them
    // into another day.
    if (!ymd.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    // Worked out in whole seconds, which hold any four-digit year; the clock's own ticks
    // cover only about 1678 to 2262, and a time outside that would overflow them.
    const sys_seconds t = sys_days{ymd} + hours{h} + minutes{mi} + seconds{s};
    // The one-second margin at each end keeps the conversion to clock ticks from overflowing.
    if (t < floor<seconds>(WallTime::min()) + seconds{1} || t > floor<seconds>(WallTime::max()) - seconds{1})
        return std::nullopt;
    return time_point_cast<WallTime::duration>(t);
}

ProfileTime::WallTime ProfileTime::Now() {
    if (engine::World::HasCurrent()) return engine::World::Current().clock().WallNow();
    return system_clock::now();
}

// Compares dates, not elapsed time: 23:59:59 and 00:00:01 two seconds later are different days.
bool ProfileTime::DifferentUtcDay(WallTime a, WallTime b) { return floor<days>(a) != floor<days>(b); }
