// Spawn layout and hiding points: where characters stand and where the AI runs to.
#include <gtest/gtest.h>

#include <set>

#include "TestWorld.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "level/CharacterPoints.h"
#include "level/HidePositionManager.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

TEST(CharacterPoints, PlacesTheSeekerAtTheCentreAndHidersOnTheCircle) {
    TestWorld t;
    SceneObject& o = t.world.CreateObject("CharacterPoints");
    o.transform().SetPosition({2, 0.5f, 40});
    auto& points = o.AddComponent<CharacterPoints>();
    ASSERT_FLOAT_EQ(points.radius, 1.6f);
    ASSERT_EQ(CharacterPoints::count, 6);

    struct Case {
        int idx;
        Vec3 offset;
    } cases[] = {
        {-1, {0, 0, 0}},                 // the seeker: the object's own position
        {0, {1.6f, 0, 0}},               // +X
        {3, {-1.6f, 0, 0}},              // -X
        {1, {0.8f, 0, 1.3856406f}},      // 60 degrees toward +Z
        {6, {1.6f, 0, 0}},               // a full turn
    };
    for (const Case& c : cases) {
        Vec3 p = points.GetPosition(c.idx);
        Vec3 want = Vec3(2, 0.5f, 40) + c.offset;
        EXPECT_NEAR(p.x, want.x, 1e-4f) << "idx " << c.idx;
        EXPECT_NEAR(p.y, want.y, 1e-4f) << "idx " << c.idx;
        EXPECT_NEAR(p.z, want.z, 1e-4f) << "idx " << c.idx;
    }
}

// A hiding-point manager with n children at x = 0, 1, 2, ... under a parent placed away
// from the origin (positions are world positions).
HidePositionManager& MakeManager(TestWorld& t, int n) {
    SceneObject& root = t.world.CreateObject("HidePositions");
    root.SetActive(false);
    root.transform().SetPosition({0, 0, 40});
    for (int i = 0; i < n; ++i) {
        SceneObject& c = t.world.CreateObject("HidePoint");
        c.transform().SetParent(&root.transform(), false);
        c.transform().SetLocalPosition({float(i), 0, 0});
    }
    auto& m = root.AddComponent<HidePositionManager>();
    root.SetActive(true);
    return m;
}

TEST(HidePositionManager, ReadsChildWorldPositionsInOrderAndBecomesCurrent) {
    TestWorld t;
    HidePositionManager& first = MakeManager(t, 3);
    HidePositionManager& second = MakeManager(t, 4);
    EXPECT_EQ(HidePositionManager::current.get(), &second);
    ASSERT_EQ(first.positions.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(first.positions[i], Vec3(float(i), 0, 40));
}

TEST(HidePositionManager, NeverPicksTheLastPointNorTheExcludedOne) {
    struct Case {
        int points;
        int exclude;
        std::set<int> reachable;  // every index that may come out, each must come out
    } cases[] = {
        {5, -1, {0, 1, 2, 3}},   // five points: never the fifth
        {5, 2, {0, 1, 3}},
        {5, 4, {0, 1, 2, 3}},    // excluding the never-chosen last point changes nothing
        {3, 0, {1}},
        {6, 5, {0, 1, 2, 3, 4}},
        // Fewer than three points: any point other than the excluded one.
        {2, 0, {1}},
        {2, 1, {0}},
        {2, -1, {0, 1}},
        {1, 0, {0}},
    };
    for (const Case& c : cases) {
        TestWorld t;
        HidePositionManager& m = MakeManager(t, c.points);
        std::set<int> seen;
        for (int k = 0; k < 400; ++k) {
            int index = -7;
            Vec3 p = m.GetRandomPoint(index, c.exclude);
            ASSERT_TRUE(c.reachable.count(index)) << c.points << " points, exclude " << c.exclude << ": got " << index;
            ASSERT_EQ(p, m.positions[index]);
            seen.insert(index);
        }
        EXPECT_EQ(seen, c.reachable) << c.points << " points, exclude " << c.exclude;
    }
}

TEST(HidePositionManager, WithoutPointsGivesMinusOneAndItsOwnPosition) {
    TestWorld t;
    HidePositionManager& m = MakeManager(t, 0);
    int index = 3;
    EXPECT_EQ(m.GetRandomPoint(index, -1), Vec3(0, 0, 40));
    EXPECT_EQ(index, -1);
}

}  // namespace
