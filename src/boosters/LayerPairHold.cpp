/*
 * Keeps one table of hold counts for the whole process, shared by every LayerPairHold. A pair
 * stays ignored from its first Add to its last Release, and each hold gives back just the pairs in
 * its own list.
 */
#include "boosters/LayerPairHold.h"

#include <algorithm>
#include <map>

#include "engine/physics/Physics.h"

namespace {

using Pair = std::pair<int, int>;

struct Held {
    int count = 0;
    bool foundIgnored = false;  // the pair's setting before the first hold
};

// Keyed by the ordered pair; the matrix is symmetric.
std::map<Pair, Held>& Table() {
    static std::map<Pair, Held> table;
    return table;
}

// Smaller layer first, so (9, 8) and (8, 9) share one entry.
Pair Key(int a, int b) { return a < b ? Pair{a, b} : Pair{b, a}; }

bool InRange(int layer) { return layer >= 0 && layer < 32; }

}  // namespace

void LayerPairHold::Add(int a, int b) {
    if (!InRange(a) || !InRange(b)) return;
    const Pair key = Key(a, b);
    if (std::find(pairs_.begin(), pairs_.end(), key) != pairs_.end()) return;
    pairs_.push_back(key);
    Held& held = Table()[key];
    // Read before the next call overwrites the setting; a later hold would only find the true set
    // here.
    if (held.count++ == 0) held.foundIgnored = engine::physics::Physics::GetIgnoreLayerCollision(a, b);
    engine::physics::Physics::IgnoreLayerCollision(a, b, true);
}

void LayerPairHold::Release() {
    auto& table = Table();
    for (const Pair& key : pairs_) {
        auto it = table.find(key);
        if (it == table.end()) continue;
        // With two holders the first release goes from 2 to 1 and leaves the pair ignored; the
        // second reaches 0 and restores it.
        if (--it->second.count > 0) continue;
        engine::physics::Physics::IgnoreLayerCollision(key.first, key.second, it->second.foundIgnored);
        table.erase(it);
    }
    pairs_.clear();
}

int LayerPairHold::HoldCount(int a, int b) {
    auto& table = Table();
    auto it = table.find(Key(a, b));
    return it == table.end() ? 0 : it->second.count;
}
