/*
 * Checks the step from raw triangles to navigation data, then the cache in front of it. Geometry
 * goes in with a level name, and the result converts to true with data or to false with an error
 * text. The tests compare the built bounds with the slab's measurements, match error fragments for
 * unusable input, and count how often the cache calls its geometry callback.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "NavTestLevel.h"

using namespace engine;
using namespace engine::nav;

TEST(NavigationData, AFloorBuildsAtItsOwnHeightShrunkByTheAgentRadius) {
    NavGeometry g;
    g.AddBox({0, 0.75f, 0}, {10, 0.5f, 6});  // top at y = 1
    NavBuildResult r = BuildNavigationData("Slab", g);
    ASSERT_TRUE(r) << r.error;
    EXPECT_GT(r.data->polygonCount(), 0);
    EXPECT_EQ(r.data->name(), "Slab");
    // The slab spans x -5 to 5 and z -3 to 3. Walkable area ends one agent radius inside each
    // edge, while the height stays at the top face, 0.75 + 0.25 = 1.
    const float radius = NavBuildSettings{}.agentRadius;
    EXPECT_NEAR(r.data->boundsMin().x, -5 + radius, 0.11f);
    EXPECT_NEAR(r.data->boundsMax().z, 3 - radius, 0.11f);
    EXPECT_NEAR(r.data->boundsMin().y, 1.0f, 0.02f);
    EXPECT_NEAR(r.data->boundsMax().y, 1.0f, 0.02f);
}

TEST(NavigationData, BadGeometryGivesAnErrorNamingTheLevel) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    NavGeometry flippedFloor;  // wound so its normal points down
    flippedFloor.AddTriangle({0, 0, 0}, {10, 0, 0}, {0, 0, 10});
    NavGeometry unevenIndices;
    unevenIndices.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    unevenIndices.indices = {0, 1};
    NavGeometry outOfRange;
    outOfRange.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    // Three vertices allow indices 0 to 2, so 3 is the first one past the end.
    outOfRange.indices = {0, 1, 3};
    NavGeometry notFinite;
    notFinite.AddTriangle({0, 0, 0}, {0, 0, 10}, {nan, 0, 0});
    NavGeometry degenerate;  // all on one point
    degenerate.AddTriangle({1, 0, 1}, {1, 0, 1}, {1, 0, 1});
    NavGeometry narrow;  // thinner than an agent
    narrow.AddBox({0, -0.5f, 0}, {0.4f, 1, 10});

    struct Case {
        const char* what;
        NavGeometry geometry;
        const char* says;
    } cases[] = {
        {"empty", NavGeometry{}, "no triangles"},
        {"uneven indices", unevenIndices, "whole number of triangles"},
        {"index out of range", outOfRange, "past the 3 vertices"},
        {"not finite", notFinite, "not a finite number"},
        {"degenerate", degenerate, "too small"},
        {"facing down", flippedFloor, "faces up"},
        {"too narrow", narrow, "no walkable area"},
    };
    for (const Case& c : cases) {
        NavBuildResult r = BuildNavigationData("Level_07", c.geometry);
        EXPECT_FALSE(r) << c.what;
        // The level name must appear in quotes, so a log line identifies which level failed.
        EXPECT_NE(r.error.find("\"Level_07\""), std::string::npos) << c.what << ": " << r.error;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.what << ": " << r.error;
    }
}

TEST(NavigationData, TheCacheBuildsEachTemplateOnceAndKeepsFailures) {
    NavDataCache cache;
    int builds = 0;
    auto walled = [&] { ++builds; return navtest::WalledFloor(); };
    auto empty = [&] { ++builds; return NavGeometry{}; };
    const NavigationData* first = cache.Get("A", walled).data.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.Get("A", walled).data.get(), first);
    EXPECT_FALSE(cache.Get("Broken", empty));
    EXPECT_FALSE(cache.Get("Broken", empty));
    // Four Get calls cost two builds, one per name; the failed "Broken" entry is stored too and is
    // not retried.
    EXPECT_EQ(builds, 2);
    EXPECT_NE(cache.Find("Broken")->error.find("\"Broken\""), std::string::npos);
}
