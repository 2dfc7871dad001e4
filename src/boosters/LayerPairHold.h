#pragma once
// LayerPairHold: switches off collisions between pairs of layers for as long as anyone holds
// them. The collision matrix is one global setting, so overlapping wall-passing runs share
// each pair: the first hold remembers whether the pair collided and switches it off, the
// last release puts back what the first found. Holds release themselves when destroyed, so
// a run that is stopped, or whose booster goes away, never leaves walls passable for the
// next level's player.
//
//   LayerPairHold hold;
//   hold.Add(playerLayer, wallLayer);   // ignored from now on
//   hold.Release();                     // or let it go out of scope
#include <utility>
#include <vector>

class LayerPairHold {
public:
    LayerPairHold() = default;
    LayerPairHold(const LayerPairHold&) = delete;
    LayerPairHold& operator=(const LayerPairHold&) = delete;
    LayerPairHold(LayerPairHold&& other) noexcept : pairs_(std::move(other.pairs_)) { other.pairs_.clear(); }
    ~LayerPairHold() { Release(); }

    // Holds the pair (a, b) off; layers outside 0..31 are ignored (nothing held). Adding the
    // same pair twice to one hold holds it once.
    void Add(int a, int b);
    // Lets go of every pair of this hold; harmless twice.
    void Release();
    bool empty() const { return pairs_.empty(); }

    // Holds on the pair across all holders (tests, diagnostics).
    static int HoldCount(int a, int b);

private:
    std::vector<std::pair<int, int>> pairs_;
};
