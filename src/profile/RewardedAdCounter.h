#pragma once
// RewardedAdCounter: one entry of the profile's rewarded-advertisement counters, stored as
// {"id": text, "count": integer}. Kept in the saved record; the game reads and writes no
// entries of its own.
#include <optional>
#include <string>

struct RewardedAdCounter {
    std::optional<std::string> id;  // null when never set
    int count = 0;
};
