#pragma once
// Random: one seedable generator (xoshiro256**), identical results on every platform.
#include <cstdint>

#include "engine/core/MathUtil.h"

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { SetSeed(seed); }
    void SetSeed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    uint64_t NextU64();
    // Uniform in [0, 1].
    float value();
    // Uniform in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform in [min, max), max excluded; min when max <= min.
    int Range(int min, int max);
    // Uniform point inside the unit disc.
    Vec2 InsideUnitCircle();
    // Uniform point inside the unit ball.
    Vec3 InsideUnitSphere();

    uint64_t StateHash() const { return s_[0] ^ s_[1] ^ s_[2] ^ s_[3]; }

private:
    uint64_t seed_ = 1;
    uint64_t s_[4]{};
};

}  // namespace engine
