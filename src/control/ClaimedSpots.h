#pragma once
// ClaimedSpots: the destinations the computer hiders were last sent to, filed by grid cell,
// so a hider choosing a destination tests the few claims around a spot instead of every
// hider of the roster. HiderAIController files its agent's destination each time it sets one
// (Hide) and withdraws it when destroyed. A claim only says where to look: whoever asks
// checks the live state of each controller found (see HiderAIController::IsTaken).
// Internal to src/control.
//
//   ClaimedSpots& spots = ClaimedSpots::Instance();
//   spots.Claim(ai, agent.destination());
//   bool near = spots.AnyNear(p, 0.5f, [&](const HiderAIController& other) { return ...; });
//   spots.Withdraw(ai);
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/MathUtil.h"

class HiderAIController;

class ClaimedSpots {
public:
    // One for the process (never freed, so controllers destroyed at static teardown may
    // still withdraw); controllers of different worlds share it and tell their hiders apart
    // by the roster list.
    static ClaimedSpots& Instance();

    // Files (or moves) the claim of `ai` at `spot`. A spot that is not finite is near nothing
    // and is not filed.
    void Claim(const HiderAIController& ai, const engine::Vec3& spot);
    // Removes the claim of `ai`, if it has one.
    void Withdraw(const HiderAIController& ai);

    // Whether `accept` says yes to one of the controllers whose claim lies within `radius`
    // of `at` on the ground (x and z; a little more, so rounding never leaves one out). Each
    // is asked at most once, in no particular order.
    template <class Accept>
    bool AnyNear(const engine::Vec3& at, float radius, Accept&& accept) const;

    size_t claimCount() const { return cellOf_.size(); }

private:
    struct Entry {
        const HiderAIController* ai;
        float x, z;
    };
    // Cells are kCell units square; a power of two, so a cell index is exact.
    static constexpr float kCell = 2.0f;
    static int32_t CellIndex(float v);
    static uint64_t Key(int32_t cx, int32_t cz) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cz);
    }

    std::unordered_map<uint64_t, std::vector<Entry>> cells_;
    std::unordered_map<const HiderAIController*, uint64_t> cellOf_;
};

template <class Accept>
bool ClaimedSpots::AnyNear(const engine::Vec3& at, float radius, Accept&& accept) const {
    if (!std::isfinite(at.x) || !std::isfinite(at.z)) return false;
    // The reach, widened by a margin above the rounding of the callers' distance test.
    const float reachX = radius + 0.01f + 1e-6f * std::fabs(at.x);
    const float reachZ = radius + 0.01f + 1e-6f * std::fabs(at.z);
    const int32_t x0 = CellIndex(at.x - reachX), x1 = CellIndex(at.x + reachX);
    const int32_t z0 = CellIndex(at.z - reachZ), z1 = CellIndex(at.z + reachZ);
    for (int64_t cx = x0; cx <= x1; ++cx)
        for (int64_t cz = z0; cz <= z1; ++cz) {
            auto it = cells_.find(Key(static_cast<int32_t>(cx), static_cast<int32_t>(cz)));
            if (it == cells_.end()) continue;
            for (const Entry& c : it->second)
                if (std::fabs(c.x - at.x) < reachX && std::fabs(c.z - at.z) < reachZ && accept(*c.ai)) return true;
        }
    return false;
}
