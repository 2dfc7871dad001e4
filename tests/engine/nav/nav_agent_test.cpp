/*
 * Drives crowd agents over the small walled floor and checks where, how fast and along which way
 * they move. The fixture places the level in a world, Spawn puts an agent on it, and RunUntil
 * ticks until a condition such as Arrived holds. Setting a destination only files a request: the
 * path is pending until a later Tick plans it, and after that the agent moves frame by frame.
 * Later tests change the crowd during a walk, by stopping, disabling, warping or removing
 * navigation data, and the last two build worlds of their own.
 */
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "NavTestLevel.h"

using namespace engine;
using namespace engine::nav;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The members depend on one another from top to bottom: the system needs the world, and placing
// the ground needs both the system and the built level. Reordering them would break the
// initialisation.
struct NavAgentTest : ::testing::Test {
    World world;
    NavigationSystem& nav = NavigationSystem::Of(world);
    std::shared_ptr<const NavigationData> level = navtest::BuildWalledFloor();
    NavInstance ground = nav.AddNavigationData(*level, {0, 0, 0});

    NavAgent& Spawn(const Vec3& at, NavAgentDef def = {}) {
        SceneObject& o = world.CreateObject("Walker");
        // The position is set before the component is added, so the agent finds the floor under it
        // at once and tests can use it without a Tick.
        o.transform().SetPosition(at);
        return o.AddComponent<NavAgent>(def);
    }
    // Frames run until done() holds; -1 if it never did within the time.
    int RunUntil(const std::function<bool()>& done, float seconds = 10.0f) {
        // The condition is tested before each tick and once more after the last, so 0 means it
        // already held. It runs once per frame state, which lets callers record measurements
        // inside it.
        for (int f = 0; f < static_cast<int>(seconds / kDt); ++f) {
            if (done()) return f;
            world.Tick(kDt);
        }
        return done() ? static_cast<int>(seconds / kDt) : -1;
    }
};

// The hiders' arrival test.
bool Arrived(const NavAgent& a) {
    // A pending path is ruled out first, as its remaining distance says nothing about the new
    // destination yet. The dot product is the squared speed, so 0.01 stands for 0.1 units per
    // second.
    Vec3 v = a.velocity();
    return !a.pathPending() && a.remainingDistance() <= a.stoppingDistance &&
           (!a.hasPath() || glm::dot(v, v) <= 0.01f);
}

}  // namespace

TEST_F(NavAgentTest, WalksAroundTheWallToItsDestinationAndTheArrivalTestFires) {
    NavAgent& a = Spawn({0, 0, -5});
    ASSERT_TRUE(a.isOnNavMesh());
    EXPECT_EQ(a.instance(), ground);
    EXPECT_TRUE(Arrived(a)) << "an agent without a destination is at rest";

    ASSERT_TRUE(a.SetDestination({0, 0, 5}));
    EXPECT_TRUE(a.pathPending());
    EXPECT_FALSE(Arrived(a));
    world.Tick(kDt);
    EXPECT_FALSE(a.pathPending());
    EXPECT_TRUE(a.hasPath());
    // The straight line is 10 long. Round the wall's end at (5, 0) it is 2 * sqrt(5 * 5 + 5 * 5) =
    // 14.14, and keeping clear of the corner adds a little more.
    EXPECT_GT(a.remainingDistance(), 14.5f) << "measured along the way round the wall, not straight";

    bool crossedThroughWall = false;
    float lastRemaining = 1e9f, maxSpeed = 0.0f;
    bool remainingShrinks = true;
    // The condition doubles as a probe: it checks each frame for a crossing of the wall, for
    // growing distance and for top speed, and only then reports arrival.
    int frames = RunUntil([&] {
        Vec3 p = a.transform().position();
        // The wall is 0.25 thick on each side of z = 0 and ends at x = 5, so being inside this
        // band left of its end means passing through it.
        if (std::abs(p.z) < 0.3f && p.x < 5.0f) crossedThroughWall = true;
        // Small rises from steering and replanning are let through; only a jump above 0.05 counts.
        if (a.remainingDistance() > lastRemaining + 0.05f) remainingShrinks = false;
        lastRemaining = a.remainingDistance();
        maxSpeed = std::max(maxSpeed, glm::length(a.velocity()));
        return Arrived(a);
    });
    ASSERT_GE(frames, 0) << "never arrived; at " << a.transform().position().x << ", " << a.transform().position().z;
    EXPECT_FALSE(crossedThroughWall);
    EXPECT_TRUE(remainingShrinks);
    EXPECT_LE(maxSpeed, a.speed + 0.01f);
    EXPECT_GT(maxSpeed, a.speed * 0.9f);
    EXPECT_LT(glm::distance(a.transform().position(), Vec3(0, 0, 5)), 0.06f);
    EXPECT_EQ(a.velocity(), Vec3(0.0f));
    EXPECT_EQ(a.remainingDistance(), 0.0f);
    // On arrival the path is dropped and the velocity is exactly zero, which is stricter than
    // Arrived asks for.
    EXPECT_FALSE(a.hasPath());
    // Standing still at the end.
    Vec3 end = a.transform().position();
    world.RunFrames(30, kDt);
    EXPECT_EQ(a.transform().position(), end);
}

TEST_F(NavAgentTest, StopsAtItsStoppingDistance) {
    for (float stopping : {0.0f, 1.0f, 2.5f}) {
        NavAgent& a = Spawn({-8, 0, -5}, NavAgentDef{.stoppingDistance = stopping});
        ASSERT_TRUE(a.SetDestination({2, 0, -5}));
        ASSERT_GE(RunUntil([&] { return Arrived(a); }), 0) << stopping;
        // Arrived accepts a slow crawl, so a few more frames let the agent settle before its
        // distance is measured.
        world.RunFrames(5, kDt);
        EXPECT_NEAR(glm::distance(a.transform().position(), a.destination()), stopping, 0.06f) << stopping;
        EXPECT_LE(a.remainingDistance(), stopping);
        // Removes the agent before the next round, so that it does not stand in the way of its
        // successor.
        world.Destroy(a.gameObject());
        world.Tick(kDt);
    }
}

TEST_F(NavAgentTest, AStoppedAgentKeepsStillAndKeepsItsPath) {
    NavAgent& a = Spawn({-6, 0, -5});
    ASSERT_TRUE(a.SetDestination({4, 0, -5}));
    world.RunFrames(20, kDt);
    a.isStopped = true;
    // Clears the speed left from walking, so the agent stands exactly still from the next frame
    // on.
    a.SetVelocity(Vec3(0.0f));
    // Another agent walks right through where it stands.
    Vec3 held = a.transform().position();
    // The second agent has 6 units to walk, from 3 on one side to 3 on the other. Positions are
    // compared exactly, so even a slight push from avoidance would fail.
    NavAgent& b = Spawn({held.x + 3, 0, held.z});
    ASSERT_TRUE(b.SetDestination({held.x - 3, 0, held.z}));
    for (int f = 0; f < 90; ++f) {
        world.Tick(kDt);
        ASSERT_EQ(a.transform().position(), held) << "frame " << f;
        ASSERT_EQ(a.velocity(), Vec3(0.0f));
    }
    EXPECT_LT(b.transform().position().x, held.x) << "the other agent went past";
    EXPECT_TRUE(a.hasPath());
    // Standing still is not arriving: the path is kept and its remaining distance is above the
    // stopping distance.
    EXPECT_FALSE(Arrived(a));
    // No new SetDestination is needed, as the agent resumes the path it kept.
    a.isStopped = false;
    EXPECT_GE(RunUntil([&] { return Arrived(a); }), 0);
    EXPECT_LT(glm::distance(a.transform().position(), Vec3(4, 0, -5)), 0.06f);
}

TEST_F(NavAgentTest, TurnsItsObjectTowardItsVelocityOnlyWhenAsked) {
    NavAgent& turning = Spawn({-8, 0, -6});
    NavAgent& fixed = Spawn({-8, 0, -3}, NavAgentDef{.updateRotation = false});
    turning.SetDestination({8, 0, -6});
    fixed.SetDestination({8, 0, -3});
    world.RunFrames(10, kDt);
    // 120 degrees per second: a quarter turn takes 0.75 s.
    EXPECT_NEAR(turning.transform().heading(), 10 * kDt * 120.0f, 2.0f);
    // 70 frames at 120 degrees per second would allow 140 degrees, so the turn to 90, which faces
    // +X, is complete.
    world.RunFrames(60, kDt);
    EXPECT_NEAR(turning.transform().heading(), 90.0f, 1.0f);
    EXPECT_NEAR(fixed.transform().heading(), 0.0f, 0.01f);
}

TEST_F(NavAgentTest, ADisabledAgentOrInactiveObjectLeavesTheCrowd) {
    for (bool viaObject : {false, true}) {
        NavAgent& a = Spawn({-6, 0, -5});
        a.SetDestination({4, 0, -5});
        world.RunFrames(10, kDt);
        // Both ways out must act at once, since the checks below run without a Tick in between.
        if (viaObject) a.gameObject().SetActive(false); else a.SetEnabled(false);
        EXPECT_FALSE(a.isOnNavMesh());
        EXPECT_FALSE(a.hasPath());
        EXPECT_EQ(nav.agentCount(), 0);
        Vec3 at = a.transform().position();
        world.RunFrames(10, kDt);
        EXPECT_EQ(a.transform().position(), at);
        if (viaObject) a.gameObject().SetActive(true); else a.SetEnabled(true);
        EXPECT_TRUE(a.isOnNavMesh());
        // Coming back puts the agent on the mesh again but does not restore its path, so the
        // destination is set anew.
        EXPECT_TRUE(a.SetDestination({4, 0, -5}));
        EXPECT_GE(RunUntil([&] { return Arrived(a); }), 0);
        world.Destroy(a.gameObject());
        world.Tick(kDt);
    }
}

TEST_F(NavAgentTest, AgentsOnARemovedInstanceLeaveWhileOthersWalkOn) {
    // The same level is placed a second time, 40 further along z. With floors 20 deep, 20 units of
    // empty space lie between them, so each agent belongs to one instance.
    NavInstance next = nav.AddNavigationData(*level, {0, 0, 40});
    NavAgent& here = Spawn({-6, 0, -5});
    NavAgent& there = Spawn({-6, 0, 35});
    EXPECT_EQ(there.instance(), next);
    here.SetDestination({4, 0, -5});
    there.SetDestination({4, 0, 35});
    world.RunFrames(10, kDt);
    nav.RemoveNavigationData(ground);
    EXPECT_FALSE(here.isOnNavMesh());
    EXPECT_TRUE(here.instance().IsNull());
    // Without a mesh under the agent, the request is refused with false instead of being kept for
    // later.
    EXPECT_FALSE(here.SetDestination({4, 0, -5}));
    EXPECT_GE(RunUntil([&] { return Arrived(there); }), 0);
    EXPECT_LT(glm::distance(there.transform().position(), Vec3(4, 0, 35)), 0.06f);
}

TEST_F(NavAgentTest, WarpAndMovesByOthersKeepTheDestination) {
    NavAgent& a = Spawn({-8, 0, -5});
    ASSERT_TRUE(a.SetDestination({0, 0, 5}));
    world.RunFrames(5, kDt);
    // Warp accepts a point 1.5 above the floor and drops the agent onto it.
    ASSERT_TRUE(a.Warp({-4, 1.5f, 6}));  // lands on the floor across the wall
    EXPECT_NEAR(a.transform().position().y, 0.0f, 0.05f);
    EXPECT_NEAR(a.transform().position().z, 6.0f, 0.01f);
    world.RunFrames(5, kDt);
    a.transform().SetPosition({8, 0, 8});  // a teleport gate moving the object
    world.Tick(kDt);
    // The agent takes over the outside move at the next Tick and may already have walked a step,
    // hence the 0.3 of slack.
    EXPECT_LT(glm::distance(a.transform().position(), Vec3(8, 0, 8)), 0.3f);
    // Nobody set the destination again, so reaching (0, 0, 5) shows that it survived both the warp
    // and the teleport.
    ASSERT_GE(RunUntil([&] { return Arrived(a); }, 3.0f), 0);
    EXPECT_LT(glm::distance(a.transform().position(), Vec3(0, 0, 5)), 0.06f);
    EXPECT_FALSE(a.Warp({0, 0, 100}));
    EXPECT_FALSE(a.SetDestination({0, 0, 100}));
}

TEST_F(NavAgentTest, AnUnreachableDestinationEndsAtTheNearestReachablePoint) {
    NavGeometry island;  // a separate floor the agent cannot reach
    island.AddBox({0, -0.25f, 30}, {4, 0.5f, 4});
    nav.AddNavigationData(*BuildNavigationData("Island", island).data, {0, 0, 0});
    NavAgent& a = Spawn({-5, 0, -5});
    // Accepted, because the point does lie on navigation data. That no path leads there only shows
    // once it is planned.
    ASSERT_TRUE(a.SetDestination({0, 0, 30}));
    int f = RunUntil([&] { return !a.pathPending() && a.remainingDistance() <= 0.0f; });
    Vec3 p = a.transform().position();
    ASSERT_GE(f, 0) << p.x << " " << p.z << " pending " << a.pathPending() << " has " << a.hasPath() << " rem "
                    << a.remainingDistance();
    // The walled floor ends at z = 10, so the agent has come to rest near the edge that faces the
    // island.
    EXPECT_GT(a.transform().position().z, 9.0f);
}

TEST_F(NavAgentTest, NewDestinationsReachThePlannerAFewPerUpdate) {
    NavCrowdSettings s = nav.crowdSettings();
    s.maxPathRequestsPerUpdate = 2;
    s.initialCapacity = 2;  // also makes the crowd grow twice
    // Set before the first agent is spawned, so the small capacity applies from the start.
    nav.SetCrowdSettings(s);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 6; ++i) agents.push_back(&Spawn({-8.0f + 2 * i, 0, -8}));
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(agents[i]->SetDestination({8.0f - 2 * i, 0, 8}));
    world.Tick(kDt);
    int pending = 0;
    for (NavAgent* a : agents) pending += a->pathPending();
    // Six requests with two planned per update leave four waiting after one Tick.
    EXPECT_EQ(pending, 4);
    // The agents start in a row and have swapped sides at the end, all squeezing through the
    // single gap, so they get more time than the default.
    EXPECT_GE(RunUntil([&] { return std::all_of(agents.begin(), agents.end(), [](NavAgent* a) { return Arrived(*a); }); },
                       15.0f), 0);
}

TEST(NavAgentDeterminism, TheSameInputsGiveTheSameMotion) {
    auto run = [](int frames) {
        World world({.seed = 3});
        auto& nav = NavigationSystem::Of(world);
        auto level = navtest::BuildWalledFloor();
        nav.AddNavigationData(*level, {0, 0, 0});
        for (int i = 0; i < 8; ++i) {
            SceneObject& o = world.CreateObject("A" + std::to_string(i));
            // Even agents start below the wall and odd ones above, and they trade sides, so the
            // compared motion includes avoidance.
            o.transform().SetPosition({-8.0f + 2 * i, 0, (i % 2) ? 6.0f : -6.0f});
            auto& a = o.AddComponent<NavAgent>();
            a.SetDestination({8.0f - 2 * i, 0, (i % 2) ? -6.0f : 6.0f});
        }
        world.RunFrames(frames, kDt);
        return world.StateHash();
    };
    EXPECT_EQ(run(240), run(240));
    // Guards the check above: a hash that ignored motion would make equal runs look the same for
    // no reason.
    EXPECT_NE(run(240), run(120));
}

namespace {

TEST(NavAgentWithoutMesh, AgentsWaitWithoutCrashingUntilNavigationDataIsPlaced) {
    World world;
    NavigationSystem& nav = NavigationSystem::Of(world);
    SceneObject& o = world.CreateObject("Walker");
    NavAgent& agent = o.AddComponent<NavAgent>(NavAgentDef{});
    // Asked for while there is no mesh at all; the call only has to be harmless, so its result is
    // not checked.
    agent.SetDestination({3, 0, 3});
    for (int f = 0; f < 10; ++f) world.Tick(kDt);  // no data anywhere: nothing to update
    EXPECT_FALSE(agent.isOnNavMesh());
    auto level = navtest::BuildWalledFloor();
    nav.AddNavigationData(*level, {0, 0, 0});
    // The agent joins the new mesh during this Tick, without being disabled, enabled or warped.
    world.Tick(kDt);
    EXPECT_TRUE(agent.isOnNavMesh());
}

}  // namespace
