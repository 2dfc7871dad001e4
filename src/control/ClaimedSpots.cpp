/*
 * Keeps two maps in step: cell to claims, and controller to cell. The second lets Withdraw go
 * straight to the right cell.
 */
#include "control/ClaimedSpots.h"

#include <algorithm>
#include <limits>

ClaimedSpots& ClaimedSpots::Instance() {
    static auto* spots = new ClaimedSpots();
    return *spots;
}

int32_t ClaimedSpots::CellIndex(float v) {
    // Far-off spots share the outermost cells: still found, only among more claims.
    const float c = std::floor(v / kCell);
    constexpr float kMax = 1 << 30;
    // Clamped before the cast, because converting a float outside the int32 range is undefined.
    return static_cast<int32_t>(std::clamp(c, -kMax, kMax));
}

void ClaimedSpots::Claim(const HiderAIController& ai, const engine::Vec3& spot) {
    // Withdrawing first keeps one claim per controller, and a spot that is not finite leaves it
    // with none.
    Withdraw(ai);
    if (!std::isfinite(spot.x) || !std::isfinite(spot.z)) return;
    const uint64_t key = Key(CellIndex(spot.x), CellIndex(spot.z));
    cells_[key].push_back(Entry{&ai, spot.x, spot.z});
    cellOf_.emplace(&ai, key);
}

void ClaimedSpots::Withdraw(const HiderAIController& ai) {
    auto at = cellOf_.find(&ai);
    if (at == cellOf_.end()) return;
    auto cell = cells_.find(at->second);
    cellOf_.erase(at);
    if (cell == cells_.end()) return;
    auto& claims = cell->second;
    auto it = std::find_if(claims.begin(), claims.end(), [&](const Entry& c) { return c.ai == &ai; });
    // Order within a cell does not matter, so the last claim fills the gap.
    if (it != claims.end()) {
        *it = claims.back();
        claims.pop_back();
    }
    if (claims.empty()) cells_.erase(cell);
}
