/*
 * Exercises placing built navigation data in a world and querying it there. Each test adds
 * instances of one walled floor, or of its own geometry, and keeps the returned handles.
 * Positions, paths, rays and triangulations are then asked for in world space. The floor is 20
 * units square with a wall across z = 0 and an opening near x = 7.5, so expected values follow
 * from the instance offset and the agent radius.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "NavTestLevel.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace engine::nav;

namespace {

// The order of the members matters: nav refers to a system obtained from world, so world has to be
// constructed first.
struct NavigationSystemTest : ::testing::Test {
    World world;
    NavigationSystem& nav = NavigationSystem::Of(world);
    std::shared_ptr<const NavigationData> level = navtest::BuildWalledFloor();
};

}  // namespace

TEST_F(NavigationSystemTest, TwoInstancesFortyUnitsApartAreBothUsableAndStaySeparate) {
    // Stop if the floor failed to build, because level is dereferenced next.
    ASSERT_TRUE(level);
    NavInstance a = nav.AddNavigationData(*level, {0, 0, 0});
    NavInstance b = nav.AddNavigationData(*level, {0, 0, 40});
    ASSERT_TRUE(nav.IsValid(a));
    ASSERT_TRUE(nav.IsValid(b));
    EXPECT_NE(a, b);
    EXPECT_EQ(nav.instanceCount(), 2);

    NavHit hit;
    ASSERT_TRUE(nav.SamplePosition({1, 0.5f, 41}, 1.0f, hit));
    EXPECT_EQ(hit.instance, b);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.05f);
    ASSERT_TRUE(nav.SamplePosition({1, 0.5f, 1}, 1.0f, hit));
    EXPECT_EQ(hit.instance, a);

    NavPath path;
    ASSERT_TRUE(nav.CalculatePath({0, 0, 35}, {0, 0, 45}, path));  // around the copy's wall
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    // A straight line would have two corners and a length of 10. Going around through the opening
    // adds corners and length.
    EXPECT_GT(path.corners.size(), 2u);
    EXPECT_GT(path.Length(), 12.0f);
    // The floors end at z = 10 and z = 30, so the path can only lead part of the way; the call
    // still returns true, and the status tells the difference.
    ASSERT_TRUE(nav.CalculatePath({0, 0, 5}, {0, 0, 35}, path));  // the two copies do not connect
    EXPECT_EQ(path.status, NavPathStatus::Partial);
}

TEST_F(NavigationSystemTest, RemovingOneInstanceLeavesTheOtherAndIsHarmlessTwice) {
    NavInstance a = nav.AddNavigationData(*level, {0, 0, 0});
    NavInstance b = nav.AddNavigationData(*level, {0, 0, 40});
    nav.RemoveNavigationData(a);
    nav.RemoveNavigationData(a);
    nav.RemoveNavigationData(NavInstance{});
    EXPECT_FALSE(nav.IsValid(a));
    EXPECT_TRUE(nav.IsValid(b));
    NavHit hit;
    EXPECT_FALSE(nav.SamplePosition({1, 0, 1}, 1.0f, hit));
    EXPECT_TRUE(nav.SamplePosition({1, 0, 41}, 1.0f, hit));

    // The freed slot is reused, but the old handle stays dead.
    NavInstance c = nav.AddNavigationData(*level, {0, 0, 80});
    EXPECT_EQ(c.id, a.id);
    EXPECT_FALSE(nav.IsValid(a));
    EXPECT_TRUE(nav.IsValid(c));
    // The stale handle has the same id as c, so removal must check more than the id or it would
    // take c out.
    nav.RemoveNavigationData(a);
    EXPECT_TRUE(nav.IsValid(c));
}

TEST_F(NavigationSystemTest, ARotatedInstanceTurnsItsWalkableArea) {
    NavGeometry strip;  // 20 long along X, 4 wide
    strip.AddBox({0, -0.5f, 0}, {20, 1, 4});
    auto built = BuildNavigationData("Strip", strip);
    ASSERT_TRUE(built) << built.error;
    NavInstance i = nav.AddNavigationData(*built.data, {100, 0, 0}, math::FromHeading(90));  // now runs along Z
    ASSERT_TRUE(nav.IsValid(i));
    NavHit hit;
    // Unrotated, the strip would cover x 90 to 110 and this point would hit. Turned, it covers
    // only about x 98 to 102.
    EXPECT_FALSE(nav.SamplePosition({108, 0, 0}, 0.5f, hit));
    ASSERT_TRUE(nav.SamplePosition({100, 0, 8}, 0.5f, hit));
    EXPECT_EQ(hit.instance, i);
    NavPath path;
    ASSERT_TRUE(nav.CalculatePath({100, 0, -9}, {100, 0, 9}, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_NEAR(path.Length(), 18.0f, 0.2f);
}

TEST_F(NavigationSystemTest, RaycastStopsAtTheWallAndPassesTheGap) {
    nav.AddNavigationData(*level, {0, 0, 0});
    NavHit hit;
    ASSERT_TRUE(nav.Raycast({0, 0, -5}, {0, 0, 5}, hit));
    // The ray ends at the edge of the walkable area, one agent radius before the wall face at z =
    // -0.25.
    EXPECT_NEAR(hit.position.z, -0.25f - NavBuildSettings{}.agentRadius, 0.15f);
    EXPECT_LT(hit.normal.z, -0.9f);
    EXPECT_FALSE(nav.Raycast({7.5f, 0, -5}, {7.5f, 0, 5}, hit));
    // With nothing in the way the call returns false but still fills in the hit with the ray's end
    // point.
    EXPECT_FLOAT_EQ(hit.position.z, 5.0f);
}

TEST_F(NavigationSystemTest, TriangulationCoversEveryLiveInstanceInWorldSpace) {
    EXPECT_TRUE(nav.CalculateTriangulation().vertices.empty());
    NavInstance a = nav.AddNavigationData(*level, {0, 0, 0});
    nav.AddNavigationData(*level, {0, 2, 40});
    NavTriangulation t = nav.CalculateTriangulation();
    ASSERT_FALSE(t.indices.empty());
    EXPECT_EQ(t.indices.size() % 3, 0u);
    // Indices refer to the combined vertex list, so those of the second instance must be offset
    // past the first one's vertices.
    EXPECT_LT(*std::max_element(t.indices.begin(), t.indices.end()), t.vertices.size());
    Vec3 lo(1e9f), hi(-1e9f);
    for (const Vec3& v : t.vertices) lo = glm::min(lo, v), hi = glm::max(hi, v);
    const float r = NavBuildSettings{}.agentRadius;
    EXPECT_NEAR(lo.z, -10 + r, 0.15f);
    EXPECT_NEAR(hi.z, 50 - r, 0.15f);
    EXPECT_NEAR(lo.x, -10 + r, 0.15f);
    EXPECT_NEAR(hi.y, 2.0f, 0.05f);

    nav.RemoveNavigationData(a);
    // t still holds the earlier result. If the call appended to it, the removed floor's vertices
    // near z = -10 would fail the check below; the remaining floor starts at 30 plus the radius.
    nav.CalculateTriangulation(t);
    lo = Vec3(1e9f);
    for (const Vec3& v : t.vertices) lo = glm::min(lo, v);
    EXPECT_GT(lo.z, 29.0f);
}

TEST_F(NavigationSystemTest, PlacingDataWithoutAMeshIsRefusedWithAMessage) {
    LogCapture log;
    NavigationData empty;
    NavInstance i = nav.AddNavigationData(empty, {0, 0, 0});
    EXPECT_TRUE(i.IsNull());
    EXPECT_FALSE(nav.IsValid(i));
    EXPECT_TRUE(log.Contains("holds no mesh"));
    // A placement centred exactly on the world limit is already refused, with a null handle and a
    // message.
    EXPECT_TRUE(nav.AddNavigationData(*level, {NavigationSystem::kWorldHalfSize, 0, 0}).IsNull());
    EXPECT_TRUE(log.Contains("outside"));
}
