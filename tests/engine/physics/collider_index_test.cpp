#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/detail/ColliderIndex.h"

namespace physics_test {
namespace {

using engine::Transform;
using engine::physics::Collider;
using engine::physics::detail::ColliderIndex;

// The index only compares the pointers, so numbered stand-ins do.
const Transform* FakeTransform(uintptr_t n) { return reinterpret_cast<const Transform*>(n * 64); }
Collider* FakeCollider(uintptr_t n) { return reinterpret_cast<Collider*>(n * 16); }

std::vector<Collider*> Listed(const ColliderIndex& index, const Transform* t) {
    std::vector<Collider*> out;
    index.ForEach(t, [&](Collider* c) { out.push_back(c); });
    return out;
}

// Random inserts and erasures against a plain model: with a few hundred transforms the table
// grows several times, and entries collide and wrap around its end, so erasing from the middle
// of a run must keep every other entry findable and each transform's colliders in order.
TEST(ColliderIndex, KeepsEachTransformsCollidersInOrderThroughGrowthAndErasures) {
    engine::Random rng(5);
    ColliderIndex index;
    std::map<const Transform*, std::vector<Collider*>> model;
    uintptr_t nextCollider = 1;
    for (int step = 0; step < 6000; ++step) {
        const Transform* t = FakeTransform(1 + uintptr_t(rng.Range(0, 300)));
        auto& expected = model[t];
        if (expected.empty() || rng.Range(0, 3) != 0) {
            Collider* c = FakeCollider(nextCollider++);
            index.Insert(t, c);
            expected.push_back(c);
        } else {
            auto it = expected.begin() + rng.Range(0, int(expected.size()));
            index.Erase(t, *it);
            expected.erase(it);
        }
        if (step % 97 != 0) continue;
        size_t total = 0;
        for (const auto& [key, colliders] : model) {
            ASSERT_EQ(Listed(index, key), colliders) << "step " << step;
            total += colliders.size();
        }
        ASSERT_EQ(index.size(), total);
    }
}

TEST(ColliderIndex, ErasingWhatIsNotThereChangesNothing) {
    ColliderIndex index;
    index.Erase(FakeTransform(1), FakeCollider(1));  // empty table
    index.Insert(FakeTransform(1), FakeCollider(1));
    index.Erase(FakeTransform(1), FakeCollider(2));  // other collider of a known transform
    index.Erase(FakeTransform(2), FakeCollider(1));  // known collider under another transform
    EXPECT_EQ(index.size(), 1u);
    EXPECT_EQ(Listed(index, FakeTransform(1)), std::vector<Collider*>{FakeCollider(1)});
    EXPECT_TRUE(Listed(index, FakeTransform(2)).empty());
}

}  // namespace
}  // namespace physics_test
