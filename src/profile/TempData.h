#pragma once
// TempData: scratch data kept in the saved profile, stored as {"eventLoggedDayActive": [int...]}.
// Kept in the record; the game reads and writes nothing of it.
#include <vector>

struct TempData {
    std::vector<int> eventLoggedDayActive;  // empty in a new record
};
