// The usage example in engine/nav/nav.h's top comment, as code that runs: a level's
// navigation data placed 40 units on, an agent walking on it, the data removed again.
#include <gtest/gtest.h>

#include "NavTestLevel.h"
#include "engine/core/World.h"
#include "engine/nav/nav.h"

using namespace engine;

TEST(NavHeaderExamples, BuildPlaceWalkRemove) {
    World world;
    const nav::NavGeometry geometry = navtest::WalledFloor();
    auto& hider = world.CreateObject("Hider");
    hider.transform().SetPosition({3, 0, 43});

    auto built = nav::BuildNavigationData("Level_01", geometry);
    ASSERT_TRUE(built.data) << "the walled floor builds";
    auto& navigation = nav::NavigationSystem::Of(world);
    nav::NavInstance level = navigation.AddNavigationData(*built.data, {0, 0, 40});
    auto& agent = hider.AddComponent<nav::NavAgent>(nav::NavAgentDef{.radius = 0.1f});
    agent.SetDestination({3, 0, 45});
    EXPECT_TRUE(agent.pathPending()) << "until the path is known";

    world.RunFrames(5 * 60, 1.0f / 60);
    EXPECT_FALSE(agent.pathPending());
    EXPECT_LE(agent.remainingDistance(), agent.stoppingDistance);
    EXPECT_NEAR(glm::distance(hider.transform().position(), Vec3(3, 0, 45)), 0.0f, 0.2f);

    navigation.RemoveNavigationData(level);
    EXPECT_FALSE(navigation.IsValid(level));
    navigation.RemoveNavigationData(level);  // twice is harmless
}
