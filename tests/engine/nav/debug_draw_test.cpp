// NavigationSystem::DrawDebug: the meshes' polygon edges, each drawn once, and an agent's way
// round the wall to its destination; nothing while the debug overlay is off.
#include <algorithm>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "NavTestLevel.h"
#include "engine/render/DebugDraw.h"

using namespace engine;
using namespace engine::nav;
using engine::render::DebugDraw;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct NavDrawTest : ::testing::Test {
    World world;
    NavigationSystem& nav = NavigationSystem::Of(world);
    DebugDraw& draw = world.GetSystem<DebugDraw>();
    std::shared_ptr<const NavigationData> level = navtest::BuildWalledFloor();
    NavInstance ground = nav.AddNavigationData(*level, {0, 0, 0});

    // The mesh lines alone (no agent walking).
    std::vector<DebugDraw::Line3> MeshLines() {
        draw.Clear();
        nav.DrawDebug(draw);
        return draw.lines();
    }
};

// An edge as a pair of rounded ends, the same whichever way it was drawn.
using EdgeKey = std::tuple<int, int, int, int, int, int>;
EdgeKey KeyOf(const Vec3& a, const Vec3& b) {
    auto r = [](float v) { return static_cast<int>(std::lround(v * 100.0f)); };
    auto ka = std::make_tuple(r(a.x), r(a.y), r(a.z)), kb = std::make_tuple(r(b.x), r(b.y), r(b.z));
    if (kb < ka) std::swap(ka, kb);
    return std::tuple_cat(ka, kb);
}

}  // namespace

TEST_F(NavDrawTest, EveryPolygonEdgeIsDrawnOnceOnTheFloor) {
    draw.enabled = true;
    const auto lines = MeshLines();
    ASSERT_GE(lines.size(), 8u) << "a walled floor has at least two polygons' edges";
    std::set<EdgeKey> seen;
    for (const auto& l : lines) {
        EXPECT_TRUE(seen.insert(KeyOf(l.a, l.b)).second) << "an edge between two polygons is drawn twice";
        for (const Vec3& p : {l.a, l.b}) {
            EXPECT_LE(std::abs(p.x), 10.0f);
            EXPECT_LE(std::abs(p.z), 10.0f);
            EXPECT_NEAR(p.y, 0.05f, 0.3f) << "lines lie just over the floor";
        }
        // Nothing crosses the wall along z = 0 left of the gap.
        if ((l.a.z < -0.3f && l.b.z > 0.3f) || (l.b.z < -0.3f && l.a.z > 0.3f)) {
            const float t = -l.a.z / (l.b.z - l.a.z);
            EXPECT_GT(l.a.x + (l.b.x - l.a.x) * t, 4.5f) << "an edge crosses the wall";
        }
    }
    // The rim differs in colour from the edges between polygons.
    std::set<std::tuple<float, float, float>> colors;
    for (const auto& l : lines) colors.insert({l.color.r, l.color.g, l.color.b});
    EXPECT_EQ(colors.size(), 2u);
}

TEST_F(NavDrawTest, AnAgentsWayGoesRoundTheWallAndEndsOnItsDestination) {
    draw.enabled = true;
    const size_t meshLines = MeshLines().size();
    SceneObject& o = world.CreateObject("Walker");
    o.transform().SetPosition({-5, 0, -5});
    NavAgent& agent = o.AddComponent<NavAgent>();
    ASSERT_TRUE(agent.SetDestination({-5, 0, 5}));
    for (int i = 0; i < 5 && (agent.pathPending() || !agent.hasPath()); ++i) world.Tick(kDt);
    ASSERT_TRUE(agent.hasPath());

    draw.Clear();
    nav.DrawDebug(draw);
    ASSERT_GT(draw.lines().size(), meshLines + 2);
    const std::vector<DebugDraw::Line3> way(draw.lines().begin() + static_cast<long>(meshLines), draw.lines().end());
    // From the agent, through a corner past the wall's end (x > 5), to the destination; then
    // the two strokes of the cross on it.
    EXPECT_NEAR(glm::distance(way.front().a, o.transform().position()), 0.05f, 0.1f);
    EXPECT_TRUE(std::any_of(way.begin(), way.end(), [](const auto& l) { return l.b.x > 4.5f; }));
    const Vec3 end = way[way.size() - 3].b;
    EXPECT_NEAR(glm::distance(end, agent.destination()), 0.05f, 0.01f);
    EXPECT_NEAR(glm::distance((way.back().a + way.back().b) * 0.5f, end), 0.0f, 1e-4f);
}

TEST_F(NavDrawTest, NothingIsDrawnWhileTheViewIsOff) {
    SceneObject& o = world.CreateObject("Walker");
    o.transform().SetPosition({-5, 0, -5});
    o.AddComponent<NavAgent>().SetDestination({-5, 0, 5});
    world.Tick(kDt);
    nav.DrawDebug(draw);
    EXPECT_TRUE(draw.lines().empty());
}
