#pragma once
// StateHasher: folds simulation state into one 64-bit value (FNV-1a) so two runs can be
// compared frame by frame.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/core/MathUtil.h"

namespace engine {

class StateHasher {
public:
    void Bytes(const void* data, size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) hash_ = (hash_ ^ p[i]) * 1099511628211ull;
    }
    void Add(uint64_t v) { Bytes(&v, sizeof v); }
    void Add(int v) { Bytes(&v, sizeof v); }
    void Add(bool v) { Add(v ? 1 : 0); }
    void Add(float v) { Bytes(&v, sizeof v); }
    void Add(double v) { Bytes(&v, sizeof v); }
    void Add(const Vec3& v) { Bytes(&v, sizeof v); }
    void Add(const Quat& q) { Bytes(&q, sizeof q); }
    void Add(std::string_view s) { Bytes(s.data(), s.size()); }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 1469598103934665603ull;
};

}  // namespace engine
