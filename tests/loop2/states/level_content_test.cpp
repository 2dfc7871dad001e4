/*
 * Checks how level and behaviour graph data turn into a playable scene. The shipped content has to
 * load whole, while short JSON texts with one flaw must be turned down with a message that leads
 * to the flaw. The readers return success or a pointer and add their messages to a caller's list,
 * so the tests look at the result first and at the messages after it. The last test goes one step
 * further: it reads a level, builds it into an active scene, and follows its navigation data until
 * the scene is unloaded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Loop2Fixture.h"
#include "engine/anim/AnimatorController.h"
#include "loop2/states/LevelScenes.h"

using Game::States::LevelSceneDef;

// The load is asserted because the later checks read what it filled in. The message picks
// errors[0] only when there is one, since indexing an empty vector is undefined.
TEST(Loop2Content, TheGameContentLoadsWithFiveLevelsAndBothGraphs) {
    Game::States::Loop2Content content;
    std::vector<std::string> errors;
    ASSERT_TRUE(Game::States::LoadLoop2Content(GameContent(), content, &errors)) << (errors.empty() ? "" : errors[0]);
    EXPECT_GE(content.levels.size(), 5u);
    for (const auto& level : content.levels) {
        EXPECT_EQ(level.units.size(), 7u) << level.file << ": the seeker and six hiders";
        EXPECT_FALSE(level.coins.empty()) << level.file;
    }
    // Both names are looked up with count before the lookup by operator[], which on a standard map
    // would add an empty entry for a missing key and leave the next line dereferencing it.
    ASSERT_TRUE(content.graphs.count("seeker") && content.graphs.count("hider"));
    EXPECT_GE(content.graphs["seeker"]->layers()[0].states.size(), 3u);
}

struct BadLevel {
    const char* name;
    const char* json;
    const char* path;  // the JSON path the error names
    const char* says;  // part of what it expected
};

class Loop2BadLevel : public testing::TestWithParam<BadLevel> {};

// The path handed to ReadLevelScene labels the text given beside it, so the same label must open
// the message. Just the first message is examined, so a case must make its intended flaw the first
// one reported.
TEST_P(Loop2BadLevel, IsRefusedWithTheFilePathAndExpectation) {
    LevelSceneDef level;
    std::vector<std::string> errors;
    EXPECT_FALSE(Game::States::ReadLevelScene("content/loop2/levels/level_9.json", GetParam().json, level, &errors));
    ASSERT_FALSE(errors.empty());
    const std::string& e = errors[0];
    EXPECT_NE(e.find("content/loop2/levels/level_9.json: "), std::string::npos) << e;
    EXPECT_NE(e.find(GetParam().path), std::string::npos) << e;
    EXPECT_NE(e.find(GetParam().says), std::string::npos) << e;
}

// A case differs from a readable level mainly in the flaw it is named after. A unit at x = 9 is
// refused on a floor of 10 by 10 while one at x = 1 is accepted elsewhere, which fits a floor
// reaching 5 to either side of the origin. 1e999 is valid JSON but exceeds the largest double,
// about 1.8e308. The path "/: " stands for the root object: the colon keeps it from matching a
// deeper path such as /units.
INSTANTIATE_TEST_SUITE_P(
    Cases, Loop2BadLevel,
    testing::Values(
        BadLevel{"OneUnit", R"({"name": "A", "floor": {"size": [10, 10]}, "units": [{"position": [0, 0]}]})", "/units",
                 "at least 2 units"},
        BadLevel{"UnitOffTheFloor",
                 R"({"name": "A", "floor": {"size": [10, 10]}, "units": [{"position": [0, 0]}, {"position": [9, 0]}]})",
                 "/units/1/position", "on the floor"},
        BadLevel{"WallSizeOfOneNumber",
                 R"({"name": "A", "floor": {"size": [10, 10]}, "walls": [{"center": [0, 0], "size": [2]}], "units": [{"position": [0, 0]}, {"position": [1, 0]}]})",
                 "/walls/0/size", "2 numbers"},
        BadLevel{"MisspeltKey",
                 R"({"name": "A", "floor": {"size": [10, 10]}, "coinz": [], "units": [{"position": [0, 0]}, {"position": [1, 0]}]})",
                 "/: ", "unknown member \"coinz\""},
        BadLevel{"NotJson", "{\"name\": ", "", "line"},
        BadLevel{"NumberBeyondADouble", R"({"name": "A", "duration": 1e999})", "/duration", "a double can hold"},
        BadLevel{"WallLongerThanTheBound",
                 R"({"name": "A", "floor": {"size": [10, 10]}, "walls": [{"center": [0, 0], "size": [247483648, 1]}], "units": [{"position": [0, 0]}, {"position": [1, 0]}]})",
                 "/walls/0/size", "at most 180 units a side"},
        BadLevel{"WallOffTheFloor",
                 R"({"name": "A", "floor": {"size": [10, 10]}, "walls": [{"center": [1e30, 0], "size": [1, 1]}], "units": [{"position": [0, 0]}, {"position": [1, 0]}]})",
                 "/walls/0/center", "on the floor"},
        BadLevel{"DoorOffTheFloor",
                 R"({"name": "A", "floor": {"size": [10, 10]}, "doors": [{"hinge": [0, -60]}], "units": [{"position": [0, 0]}, {"position": [1, 0]}]})",
                 "/doors/0/hinge", "on the floor"}),
    [](const auto& test) { return std::string(test.param.name); });

// One read reports both flaws, in document order: state 0 uses a node kind that is not known, and
// state 1 leads to "C", which the graph does not define. The graph is refused as a whole, with a
// null result.
TEST(Loop2Content, AGraphNamesOnlyItsOwnStatesAndKnownNodes) {
    std::vector<std::string> errors;
    EXPECT_EQ(Game::States::ReadBehaviourGraph(
                  "g.json", R"({"states": [{"name": "A", "node": "FlyNode"}, {"name": "B", "next": "C"}]})", &errors),
              nullptr);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("/states/0/node"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("/states/1/next"), std::string::npos) << errors[1];
}

TEST(Loop2Content, ALevelSceneHasItsLevelViewOnTheFirstRootAndNavigationWhileItLives) {
    TestWorld t;
    Game::States::Loop2Content content;
    LevelSceneDef level;
    ASSERT_TRUE(Game::States::ReadLevelScene("l.json", OpenLevel("Duel", {{0, -3}, {0, 3}}, 20, 12), level, nullptr));
    // The scene is made active before the build, and the view is then looked up on this scene's
    // first root.
    engine::Scene& scene = t.world.CreateScene("Duel");
    t.world.SetActiveScene(scene);
    ASSERT_TRUE(Game::States::BuildLevelScene(t.world, level, content, nullptr));
    auto* view = scene.roots().front()->GetComponent<Game::LevelView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Units.size(), 2u);
    EXPECT_FLOAT_EQ(view->Duration, 20.0f);
    auto& nav = engine::nav::NavigationSystem::Of(t.world);
    EXPECT_EQ(nav.instanceCount(), 1);
    // The navigation count is read after one more step, so removal that completes during the next
    // frame also satisfies the test.
    t.world.UnloadScene(scene);
    t.Step();
    EXPECT_EQ(nav.instanceCount(), 0) << "the level's navigation goes with its scene";
}
