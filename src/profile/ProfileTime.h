#pragma once
// ProfileTime: the one text form of the profile's date-times and the present time it uses.
//   Form: ISO 8601 UTC to the second, "2026-12-23T06:44:14Z", independent of locale.
//   Now(): the current world's wall clock when a world exists (tests and reproducible runs
//   move it), else the system clock.
//
//   std::string text = ProfileTime::Format(ProfileTime::Now());
//   if (auto t = ProfileTime::Parse(text)) { /* *t is the same second */ }
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

struct ProfileTime {
    using WallTime = std::chrono::system_clock::time_point;

    // Whole seconds in the form above (the fraction is dropped).
    static std::string Format(WallTime t);
    // The time a Format text stands for; nothing for any other text (other forms, out-of-range
    // dates such as February 30th, trailing characters, years the clock cannot hold: before
    // 1678 or after 2261).
    static std::optional<WallTime> Parse(std::string_view text);
    static WallTime Now();
    // Whether the two times fall on different UTC calendar dates.
    static bool DifferentUtcDay(WallTime a, WallTime b);
};
