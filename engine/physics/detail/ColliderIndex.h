#pragma once
// Internal: the registered colliders of each followed transform, for the per-query sync. A
// flat table (open addressing, one slot per collider, linear probing) rather than a node map:
// a crowd's moved transforms are looked up before most queries, and each lookup should cost one
// cache line, not a bucket, a node and a vector.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
class Transform;
}

namespace engine::physics {
class Collider;
}

namespace engine::physics::detail {

class ColliderIndex {
public:
    void Insert(const Transform* t, Collider* c) {
        if (2 * (count_ + 1) > slots_.size()) Grow();
        size_t i = Home(t);
        while (slots_[i].key) i = Next(i);
        slots_[i] = {t, c};
        ++count_;
    }

    void Erase(const Transform* t, Collider* c) {
        if (slots_.empty()) return;
        size_t i = Home(t);
        while (slots_[i].key && !(slots_[i].key == t && slots_[i].collider == c)) i = Next(i);
        if (!slots_[i].key) return;
        // Backward shift (no tombstones): the entries after the hole that may live in it move up,
        // keeping the order of a transform's colliders.
        for (size_t j = Next(i); slots_[j].key; j = Next(j)) {
            const size_t h = Home(slots_[j].key);
            const bool reachesHole = i <= j ? (h <= i || h > j) : (h <= i && h > j);
            if (reachesHole) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i] = {};
        --count_;
    }

    // Calls f(collider) for each collider of t, in the order they were inserted.
    template <class F>
    void ForEach(const Transform* t, F&& f) const {
        if (slots_.empty()) return;
        for (size_t i = Home(t); slots_[i].key; i = Next(i))
            if (slots_[i].key == t) f(slots_[i].collider);
    }

    size_t size() const { return count_; }

private:
    struct Slot {
        const Transform* key = nullptr;
        Collider* collider = nullptr;
    };
    std::vector<Slot> slots_;  // a power of two long, at most half full
    size_t count_ = 0;

    size_t Home(const Transform* t) const {
        return size_t((uint64_t(reinterpret_cast<uintptr_t>(t)) * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
    }
    size_t Next(size_t i) const { return (i + 1) & (slots_.size() - 1); }

    void Grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 16 : 2 * old.size(), Slot{});
        count_ = 0;
        if (old.empty()) return;
        // Re-insert from just after an empty slot: no run of entries wraps past the start of the
        // walk, so each transform's colliders keep their order.
        size_t start = 0;
        while (old[start].key) ++start;
        for (size_t k = 1; k <= old.size(); ++k) {
            const Slot& s = old[(start + k) & (old.size() - 1)];
            if (s.key) Insert(s.key, s.collider);
        }
    }
};

}  // namespace engine::physics::detail
