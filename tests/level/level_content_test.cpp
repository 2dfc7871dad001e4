// The shipped level and skin content, the level file's validation and level templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include <spdlog/fmt/fmt.h>

#include "TempFolder.h"
#include "TestWorld.h"
#include "engine/content/ContentFolder.h"
#include "engine/core/Transform.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/render/MeshRenderer.h"
#include "level/CharacterPoints.h"
#include "level/ColorContrast.h"
#include "level/HidePositionManager.h"
#include "level/LevelController.h"
#include "level/level.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using engine::content::ContentError;
using engine::content::ContentFolder;
namespace nav = engine::nav;
namespace physics = engine::physics;

std::filesystem::path ContentDir() { return ContentFolder::DefaultRoot(); }

// One error per line, for the failure messages; an empty list gives an empty string.
std::string Report(const std::vector<ContentError>& errors) {
    std::string s;
    for (const ContentError& e : errors) s += e.ToString() + "\n";
    return s;
}

// The shipped levels, loaded once for the whole file (navigation is built once per level).
const LevelLibrary& Levels() {
    // Both statics are initialised on the first call and in this order, so the load runs once and
    // a failed one is not tried again.
    static LevelLibrary levels;
    static bool loaded = levels.Load(ContentDir());
    // Runs on each call, so every test that uses the levels reports a failed load and not just the
    // first. It cannot be an ASSERT, which needs a function returning void.
    EXPECT_TRUE(loaded) << Report(levels.errors());
    return levels;
}

TEST(ShippedContent, ValidatesWithoutASingleError) {
    // Covers the levels and the skins together, including rules between files such as wall colours
    // against skin colours.
    std::vector<ContentError> errors = ValidateContent(ContentDir());
    EXPECT_TRUE(errors.empty()) << Report(errors);
}

TEST(SkinContrast, DeltaE2000SeparatesClashingColoursFromDistinctOnes) {
    using engine::render::colors::Hex;
    // Two colours and the band their difference must fall into; bands are used because the exact
    // value of a pair is not the point.
    struct Case {
        uint32_t a, b;
        float low, high;
    };
    // Equal colours give 0 and black on white about 100. Between them, two blues must stay under
    // 14 while orange on blue must reach at least 50.
    for (Case c : {Case{0xffffff, 0xffffff, 0.0f, 0.001f}, Case{0x42a5f5, 0x3a86ff, 8.0f, 14.0f},  // blue on blue
                   Case{0xffb74d, 0xf77f00, 12.0f, 19.0f}, Case{0xffb74d, 0x3a86ff, 50.0f, 90.0f},
                   Case{0x000000, 0xffffff, 99.0f, 101.0f}}) {
        EXPECT_GE(DeltaE2000(Hex(c.a), Hex(c.b)), c.low) << std::hex << c.a << " " << c.b;
        EXPECT_LE(DeltaE2000(Hex(c.a), Hex(c.b)), c.high) << std::hex << c.a << " " << c.b;
        // The order of the two colours must not matter, so a caller may pass wall and skin either
        // way round.
        EXPECT_FLOAT_EQ(DeltaE2000(Hex(c.a), Hex(c.b)), DeltaE2000(Hex(c.b), Hex(c.a)));
    }
}

// Checks each level against minimums of its own, and gathers sets and counts to judge the variety
// of all twenty afterwards.
TEST(ShippedContent, HasTwentyDistinctLevelsWithEverythingTheGameNeeds) {
    const LevelLibrary& levels = Levels();
    ASSERT_EQ(levels.count(), 20);
    std::set<std::string> names, wallColours;
    std::set<BoosterPickupType> boosterTypes;
    bool twoWay = false, oneWay = false;
    int withWater = 0, withPuddles = 0, withRamps = 0, withDoors = 0;
    std::set<int> minSeek;
    for (int i = 0; i < levels.count(); ++i) {
        const LevelDef& d = levels.def(i);
        SCOPED_TRACE(d.file);
        names.insert(d.name);
        // Folds the colour into one number so that a set can hold it. Different colours can share
        // a number, as (1, 0, 0) and (0, 0.5, 0) both give 1, so the set may count too few colours
        // but not too many.
        wallColours.insert(fmt::format("{}", d.colors.wall.x + 2 * d.colors.wall.y + 4 * d.colors.wall.z));
        EXPECT_GE(d.hidingPoints.size(), 6u);
        EXPECT_FALSE(d.coins.empty());
        EXPECT_GE(d.walls.size(), 4u);
        EXPECT_GE(d.floorSize.x, 24.0f);
        EXPECT_LE(d.floorSize.x, 36.0f);
        for (const BoosterPickupDef& b : d.boosters) boosterTypes.insert(b.type);
        // The condition picks which of the two flags is set, so both end up true only if the
        // levels have gates of both kinds.
        for (const TeleportGateDef& g : d.teleports) (g.twoWay ? twoWay : oneWay) = true;
        // Adds 0 or 1 per level: this counts levels with water, not the pieces of water in them.
        withWater += !d.water.empty();
        withPuddles += !d.puddles.empty();
        withRamps += !d.ramps.empty();
        withDoors += !d.doors.empty();
        minSeek.insert(int(d.minHiderSeekCount));
    }
    // As many different names as levels, so no name is used twice.
    EXPECT_EQ(names.size(), 20u);
    EXPECT_GE(wallColours.size(), 15u) << "wall colours should vary from level to level";
    EXPECT_EQ(boosterTypes.size(), 3u);
    EXPECT_TRUE(twoWay);
    EXPECT_TRUE(oneWay);
    EXPECT_GE(withWater, 5);
    EXPECT_GE(withPuddles, 5);
    EXPECT_GE(withRamps, 2);
    EXPECT_GE(withDoors, 5);
    // An exact set: each of the four counts must occur somewhere, and no level may ask for
    // another.
    EXPECT_EQ(minSeek, (std::set<int>{3, 4, 5, 6}));
}

// Every spawn place and hiding point lies on the walkable area and can be walked to from
// the seeker's spawn point: otherwise an AI would stand still or run into a wall.
TEST(ShippedContent, SpawnCircleAndHidingPointsLieOnTheNavigationMeshAndAreReachable) {
    const LevelLibrary& levels = Levels();
    for (int i = 0; i < levels.count(); ++i) {
        const LevelDef& d = levels.def(i);
        SCOPED_TRACE(d.file);
        // The mesh is built in the level's own coordinates and is moved to its place when it is
        // added to a world below.
        const nav::NavBuildResult& built = LevelNavigation(d);
        ASSERT_TRUE(built) << built.error;
        // A new world for each level, so a point cannot be found on the mesh of the level before.
        TestWorld t;
        auto& navigation = nav::NavigationSystem::Of(t.world);
        const Vec3 origin(0, 0, 40.0f * i);  // each level where the game would place it
        ASSERT_TRUE(navigation.IsValid(navigation.AddNavigationData(*built.data, origin)));
        // Hiding points first, then the places on the spawn circle, all still relative to the
        // level.
        std::vector<Vec3> points(d.hidingPoints.begin(), d.hidingPoints.end());
        for (int k = 0; k < CharacterPoints::count; ++k) {
            // Places are 60 degrees apart: on a radius of 2, k = 1 lies at about (1, 0, 1.73) from
            // the spawn point.
            float a = glm::radians(60.0f * k);
            points.push_back(d.spawn.position + Vec3(std::cos(a), 0, std::sin(a)) * d.spawn.radius);
        }
        nav::NavPath path;
        for (const Vec3& local : points) {
            Vec3 p = origin + local;
            nav::NavHit hit;
            // The search may reach one unit away, so finding something is not enough; the next
            // check wants it within a quarter of a unit, measured flat because the mesh need not
            // lie at the point's exact height.
            ASSERT_TRUE(navigation.SamplePosition(p, 1.0f, hit)) << local.x << ", " << local.z;
            EXPECT_LT(glm::length(engine::Vec2(hit.position.x - p.x, hit.position.z - p.z)), 0.25f) << local.x << ", " << local.z;
            ASSERT_TRUE(navigation.CalculatePath(origin + d.spawn.position, p, path));
            // A path can be returned without reaching its goal, so the status has to be Complete
            // and the last corner has to lie near the point.
            EXPECT_EQ(path.status, nav::NavPathStatus::Complete) << "no way to " << local.x << ", " << local.z;
            EXPECT_LT(glm::distance(path.corners.back(), p), 0.5f) << local.x << ", " << local.z;
        }
    }
}

TEST(ShippedContent, SkinsHaveThreeHidersAndFiveSeekersInShopOrder) {
    SkinLibrary skins;
    ASSERT_TRUE(skins.Load(ContentDir())) << Report(skins.errors());
    auto hiders = skins.OfKind(SkinKind::Hider), seekers = skins.OfKind(SkinKind::Seeker);
    // Fatal, because the lines below index into both lists.
    ASSERT_EQ(hiders.size(), 3u);
    ASSERT_EQ(seekers.size(), 5u);
    EXPECT_EQ(hiders[0]->id, "hider_1");
    EXPECT_EQ(hiders[1]->id, "hider_2");
    EXPECT_EQ(hiders[2]->id, "hider_3");
    EXPECT_EQ(seekers[0]->id, "seeker_rainbow_blue");
    // The list comes in slot order and the slots run from 0 without a gap, so a seeker's place in
    // the list is also its slot.
    for (size_t i = 0; i < seekers.size(); ++i) EXPECT_EQ(seekers[i]->slot, int(i));
    for (const SkinDef* s : seekers) {
        // Measured against the first hider only.
        EXPECT_GT(s->height, hiders[0]->height) << s->id << ": the seeker is the larger character";
        EXPECT_EQ(s->price, 100);
        EXPECT_GT(s->catchDistance, 0);
    }
    EXPECT_EQ(skins.Find("seeker_gold")->kind, SkinKind::Seeker);
    // An unknown id gives a null pointer, not an error or a default skin.
    EXPECT_EQ(skins.Find("nobody"), nullptr);
}

// A scratch content folder for broken files.
class BrokenContent : public ::testing::Test {
protected:
    // Both folders are made first because an output stream does not create missing directories;
    // the write would fail without a word.
    void SetUp() override {
        std::filesystem::create_directories(dir_ / "levels");
        std::filesystem::create_directories(dir_ / "skins");
    }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next line loads it. Writing the same name again replaces the old text.
    void Write(const std::string& relative, const std::string& text) { std::ofstream(dir_ / relative) << text; }
    // Errors whose file ends with fileSuffix and whose path is path.
    static bool Has(const std::vector<ContentError>& errors, const std::string& fileSuffix, const std::string& path,
                    const std::string& expectation) {
        // The path must match exactly while the message needs only to contain the text. An empty
        // expectation matches any message, and an empty path means the error belongs to the file
        // as a whole.
        return std::any_of(errors.begin(), errors.end(), [&](const ContentError& e) {
            return e.file.ends_with(fileSuffix) && e.path == path && e.message.find(expectation) != std::string::npos;
        });
    }
    // Must stay above dir_, which is initialised from it; members are initialised in the order
    // they are declared.
    TempFolder temp_;
    std::filesystem::path dir_ = temp_.path();
};

TEST_F(BrokenContent, ABadLevelFileReportsEveryErrorWithFilePathAndExpectation) {
    // One file with many faults, since loading has to collect them all instead of stopping at the
    // first. Some are of form, like a size with too few numbers; others of range, like gates 0.5
    // apart where 2 is the least, a wall 3 high where 1.5 is the most, or three hiding points
    // where six are needed.
    Write("levels/level_01.json", R"({
      "duration": -3,
      "minHiderSeekCount": 9,
      "colors": {"wall": "#ff00", "floor": [1, 1, 1]},
      "floorSize": [30],
      "walls": [{"position": [0, 0, 2], "size": [4, 1.2]},
                {"position": [99, 0, 0], "size": [4, 3, 0.5], "rotaton": 90},
                {"position": [0, 0, 0], "size": [247483648, 1, 0.5]}],
      "water": [{"position": [0, 0, 0], "size": [2, 1e30]}],
      "hidingPoints": [[1, 0, 1], [2, 0, 2], [3, 0, 3]],
      "spawn": {"position": [0, 0, 0], "radius": "wide"},
      "coins": [{"position": [1, 0, 1], "value": 0}],
      "boosters": [{"position": [2, 0, 2], "type": "jetpack"}],
      "teleports": [{"a": [1, 0, 1], "b": [1.5, 0, 1]}],
      "puddles": [{"position": [4, 0, 4], "radius": 9, "color": "pink"}]
    })");
    LevelLibrary levels;
    ASSERT_FALSE(levels.Load(dir_));
    // A level with errors is not kept, not even in part.
    EXPECT_EQ(levels.count(), 0);
    const auto& e = levels.errors();
    // The path leads to the faulty value inside the file, with list entries numbered from 0. An
    // unknown member is reported on the object that holds it, so "rotaton" appears under /walls/1.
    struct Expected {
        const char* path;
        const char* expectation;
    } expected[] = {
        {"/duration", "expected"},
        {"/minHiderSeekCount", "expected"},
        {"/colors/wall", "expected"},
        {"/floorSize", "expected 2 numbers"},
        {"/walls/0/size", "expected 3 numbers"},
        {"/walls/1/position", "expected a point on the floor"},
        {"/walls/1/size", "height of at most 1.5"},
        {"/walls/1", "unknown member \"rotaton\""},
        {"/walls/2/size", "width and depth of at most 120"},
        {"/water/0/size", "at most 120"},
        {"/hidingPoints", "at least 6 hiding points"},
        {"/spawn/radius", "expected"},
        {"/coins/0/value", "expected"},
        {"/boosters/0/type", "expected one of"},
        {"/teleports/0/b", "at least 2 units"},
        {"/puddles/0/radius", "expected"},
        {"/puddles/0/color", "expected"},
    };
    // Each expected error must be among those reported; further errors do not fail the test.
    for (const Expected& x : expected)
        EXPECT_TRUE(Has(e, "levels/level_01.json", x.path, x.expectation)) << x.path << "\n" << Report(e);
    // Every error names the file as people see it.
    for (const ContentError& err : e) EXPECT_TRUE(err.ToString().starts_with(dir_.filename().string() + "/levels/level_01.json: "));
}

TEST_F(BrokenContent, ANumberBeyondADoubleInALevelOrSkinIsAContentError) {
    // Both numbers are well-formed JSON but lie beyond the largest double, about 1.8e308, so they
    // must be reported at their own path and not end the check of the other file.
    Write("levels/level_01.json", R"({"duration": 30, "floorSize": [20, 1e999]})");
    Write("skins/hider_1.json", R"({"id": "hider_1", "speed": -1e400})");
    const std::vector<ContentError> e = ValidateContent(dir_.string());
    EXPECT_TRUE(Has(e, "levels/level_01.json", "/floorSize/1", "a double can hold")) << Report(e);
    EXPECT_TRUE(Has(e, "skins/hider_1.json", "/speed", "a double can hold")) << Report(e);
}

TEST_F(BrokenContent, ErrorsOfSeveralFilesAndOfTheSetAreAllKept) {
    // Not JSON at all, so there is no path inside the file to name.
    Write("levels/a.json", "{ not json");
    // The unknown member sits at the top level, which is why its error has an empty path.
    Write("levels/b.json", R"({"colors": {"wall": "#ffffff", "floor": "#ffffff"}, "floorSize": [20, 20],
                               "hidingPoints": [], "spawn": {"position": [0, 0, 0]}, "bogus": 1})");
    Write("skins/hider_1.json", R"({"id": "hider_1", "kind": "hider", "displayName": "A", "slot": 0,
                                    "colors": {"body": "#ffffff", "accent": "#000000"},
                                    "body": {"height": 1.1, "radius": 0.32}, "catchDistance": 2})");
    // Takes the id of the file before it. The error is expected on this second file, not on the
    // one that had the id first.
    Write("skins/hider_2.json", R"({"id": "hider_1", "kind": "hider", "displayName": "B", "slot": 3,
                                    "colors": {"body": "#ffffff", "accent": "#000000"},
                                    "body": {"height": 1.1, "radius": 0.32}})");
    // One call has to return the syntax error, the errors inside single files and those of the
    // whole set; a broken level file must not keep the skins from being checked.
    std::vector<ContentError> e = ValidateContent(dir_);
    EXPECT_TRUE(Has(e, "levels/a.json", "", "")) << Report(e);
    EXPECT_TRUE(Has(e, "levels/b.json", "", "unknown member \"bogus\"")) << Report(e);
    EXPECT_TRUE(Has(e, "levels/b.json", "/hidingPoints", "at least 6")) << Report(e);
    EXPECT_TRUE(Has(e, "skins/hider_1.json", "/catchDistance", "no seeker value")) << Report(e);
    EXPECT_TRUE(Has(e, "skins/hider_2.json", "/slot", "expected")) << Report(e);
    EXPECT_TRUE(Has(e, "skins/hider_2.json", "/id", "unique id")) << Report(e);
    // A missing skin has no file of its own, so the error names the folder.
    EXPECT_TRUE(Has(e, "skins", "", "seeker_rainbow_blue")) << Report(e);
}

TEST_F(BrokenContent, AWallLikeASkinAndAnUnknownPartAreReported) {
    // The hider's body and the wall below are both blue, while the seeker is red, so the wall
    // clashes with one of the two skins.
    Write("skins/hider_1.json", R"({"id": "hider_1", "kind": "hider", "displayName": "A", "slot": 0, "parts": ["ears"],
                                    "colors": {"body": "#3a86ff", "accent": "#000000"}, "body": {"height": 1.1, "radius": 0.32}})");
    // Present as a valid skin with a distinct colour, so the test can show that the wall error
    // does not name it.
    Write("skins/seeker_rainbow_blue.json", R"({"id": "seeker_rainbow_blue", "kind": "seeker", "displayName": "B", "slot": 0,
                                    "colors": {"body": "#e53935", "accent": "#000000"}, "body": {"height": 1.45, "radius": 0.42}})");
    Write("levels/level_01.json", R"({"colors": {"wall": "#4d8fff", "floor": "#fff3e0"}, "floorSize": [20, 20],
        "hidingPoints": [[-6, 0, -6], [6, 0, -6], [-6, 0, 6], [6, 0, 6], [0, 0, 6], [0, 0, -6]], "spawn": {"position": [0, 0, 0]}})");
    std::vector<ContentError> e = ValidateContent(dir_);
    EXPECT_TRUE(Has(e, "levels/level_01.json", "/colors/wall", "hider_1")) << Report(e);
    EXPECT_FALSE(Has(e, "levels/level_01.json", "/colors/wall", "seeker_rainbow_blue")) << Report(e);
    // With an empty expectation this says that the floor colour has no error of any kind.
    EXPECT_FALSE(Has(e, "levels/level_01.json", "/colors/floor", "")) << Report(e);

    // Replaces the file from above: an unknown part at index 1 and a repeated one at index 2, so
    // the errors must point at the entries and not at the list.
    Write("skins/hider_1.json", R"({"id": "hider_1", "kind": "hider", "displayName": "A", "slot": 0, "parts": ["ears", "wings", "ears"],
                                    "colors": {"body": "#3a86ff", "accent": "#000000"}, "body": {"height": 1.1, "radius": 0.32}})");
    e = ValidateContent(dir_);
    EXPECT_TRUE(Has(e, "skins/hider_1.json", "/parts/1", "\"wings\"")) << Report(e);
    EXPECT_TRUE(Has(e, "skins/hider_1.json", "/parts/2", "once")) << Report(e);
}

TEST_F(BrokenContent, HidingPointsAndCoinsInsideAWallAreReported) {
    std::string points;
    // Six good points at x = -6, -4, -2, 0, 2 and 4, enough for the minimum. Each ends in a comma,
    // so the bad point can follow as number 6.
    for (int i = 0; i < 6; ++i) points += fmt::format("[{}, 0, -6],", -6 + 2 * i);
    // The wall covers x from -4 to 4 and z from 4.5 to 5.5. The last hiding point (0, 5) and the
    // second coin (-3.5, 5) lie in it; the first coin (3, 3) does not.
    Write("levels/level_01.json", R"({"colors": {"wall": "#ff6f91", "floor": "#fff1c9"}, "floorSize": [20, 20],
        "walls": [{"position": [0, 0, 5], "size": [8, 1.2, 1]}],
        "hidingPoints": [)" + points + R"( [0, 0, 5]], "spawn": {"position": [0, 0, 0]},
        "coins": [{"position": [3, 0, 3]}, {"position": [-3.5, 0, 5]}]})");
    std::vector<ContentError> e = ValidateContent(dir_);
    EXPECT_TRUE(Has(e, "levels/level_01.json", "/hidingPoints/6", "walkable area")) << Report(e);
    EXPECT_TRUE(Has(e, "levels/level_01.json", "/coins/1/position", "walkable area")) << Report(e);
    // Counts errors under the levels folder alone, because the empty skins folder adds errors of
    // its own.
    auto levelErrors = std::count_if(e.begin(), e.end(), [](const ContentError& x) { return x.file.find("/levels/") != std::string::npos; });
    // Just the point and the coin: a blocked place must not bring further errors with it.
    EXPECT_EQ(levelErrors, 2) << Report(e);
}

template <class T>
std::vector<T*> All(SceneObject& root) {
    return root.GetComponentsInChildren<T>(true);
}

// Follows one level through instantiation at an offset: what the file gives in level coordinates
// must come out moved by that offset, in the objects, the hiding points and the navigation alike.
TEST(LevelTemplate, InstantiatedAtZ40PutsWallsHidingPointsAndNavigationThere) {
    const LevelLibrary& levels = Levels();
    const LevelDef& def = levels.def(0);
    TestWorld t;
    const Vec3 at(0, 0, 40);
    SceneObject& root = levels.templateAt(0).Instantiate(t.world, at);
    EXPECT_EQ(root.name(), def.name);

    auto* level = root.GetComponent<LevelController>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->duration, def.duration);
    EXPECT_EQ(level->minHiderSeekCount, def.minHiderSeekCount);
    ASSERT_TRUE(level->navMeshData);
    ASSERT_TRUE(level->materialWall && level->materialFloor);
    EXPECT_EQ(level->materialWall->color(), def.colors.wall);
    EXPECT_EQ(level->materialFloor->color(), def.colors.floor);
    ASSERT_TRUE(level->characterPoints);
    // Index -1 gives the middle of the spawn circle and not a place on it.
    EXPECT_EQ(level->characterPoints->GetPosition(-1), at + def.spawn.position);
    EXPECT_EQ(level->characterPoints->radius, def.spawn.radius);

    // Walls: the border's four, then the file's, each a box on layer "Wall" standing at its
    // place in the moved level.
    const int wallLayer = physics::Layers::NameToLayer("Wall");
    // Keeps the order in which the colliders are found; the index 4 + i below relies on the border
    // coming first.
    std::vector<SceneObject*> walls;
    for (auto* c : All<physics::BoxCollider>(root))
        if (c->gameObject().layer() == wallLayer) walls.push_back(&c->gameObject());
    ASSERT_EQ(walls.size(), def.walls.size() + 4);
    for (size_t i = 0; i < def.walls.size(); ++i) {
        const LevelBoxDef& w = def.walls[i];
        // The file gives the foot of a wall and the object stands at its middle: a wall 1.2 high
        // has its centre at y = 0.6.
        EXPECT_EQ(walls[4 + i]->transform().position(), at + w.position + Vec3(0, w.size.y * 0.5f, 0));
        EXPECT_TRUE(walls[4 + i]->GetComponent<engine::render::MeshRenderer>());
    }
    // A ray across the moved level meets the first wall; the same ray in the unmoved place
    // meets nothing.
    const LevelBoxDef& w = def.walls[0];
    // Starts 3 above the wall's foot, clear of a wall at most 1.5 high, and reaches 5 down, so it
    // passes through the whole wall.
    physics::RaycastHit hit;
    Vec3 above = at + w.position + Vec3(0, 3, 0);
    EXPECT_TRUE(physics::PhysicsWorld::Of(t.world).Raycast(above, {0, -1, 0}, hit, 5.0f, physics::Layers::GetMask({"Wall"})));
    EXPECT_FALSE(physics::PhysicsWorld::Of(t.world).Raycast(w.position + Vec3(0, 3, 0), {0, -1, 0}, hit, 5.0f,
                                                            physics::Layers::GetMask({"Wall"})));

    // Static, and set by instantiating the level; its positions are in world coordinates.
    ASSERT_TRUE(HidePositionManager::current);
    const auto& positions = HidePositionManager::current->positions;
    ASSERT_EQ(positions.size(), def.hidingPoints.size());
    for (size_t i = 0; i < positions.size(); ++i) EXPECT_EQ(positions[i], at + def.hidingPoints[i]);

    auto& navigation = nav::NavigationSystem::Of(t.world);
    // Added at the root's position, because the data itself knows nothing of where the level was
    // put.
    nav::NavInstance instance = navigation.AddNavigationData(*level->navMeshData, root.transform().position());
    ASSERT_TRUE(navigation.IsValid(instance));
    nav::NavHit near, far;
    EXPECT_TRUE(navigation.SamplePosition(positions[0], 0.5f, near));
    // The search radius of 0.5 is far smaller than the move of 40, so a hit here would mean that
    // the mesh had stayed behind.
    EXPECT_FALSE(navigation.SamplePosition(def.hidingPoints[0], 0.5f, far)) << "the mesh moved with the level";
}

TEST(LevelTemplate, CreatesPickupObjectsAndHandsThemToTheRegisteredDecorators) {
    const LevelLibrary& levels = Levels();
    // Holds -1 until a level is found that has at least two gates, a puddle and a booster; the
    // loop stops at the first one.
    int withGates = -1;
    for (int i = 0; i < levels.count() && withGates < 0; ++i)
        if (levels.def(i).teleports.size() >= 2 && !levels.def(i).puddles.empty() && !levels.def(i).boosters.empty()) withGates = i;
    // Without such a level the checks below would have nothing to compare, so the test ends here
    // and does not pass empty.
    ASSERT_GE(withGates, 0);
    const LevelDef& def = levels.def(withGates);

    int coinValue = 0, boosters = 0, puddles = 0;
    std::vector<std::pair<SceneObject*, SceneObject*>> gates;
    // Adds up the values and not the coins, so a definition handed over wrongly shows in the sum
    // as well.
    LevelObjectFactory::RegisterCoin([&](SceneObject& o, const CoinDef& d) {
        EXPECT_EQ(o.name(), "Coin");
        coinValue += d.value;
    });
    // An object with another name is not counted, and the total below then falls short.
    LevelObjectFactory::RegisterBoosterPickup([&](SceneObject& o, const BoosterPickupDef&) { boosters += o.name() == "BoosterPickup"; });
    // Keeps each gate with its exit in the order they arrive; the pairing below depends on that
    // order.
    LevelObjectFactory::RegisterTeleportGate([&](SceneObject& o, SceneObject* out, const TeleportGateDef&) { gates.emplace_back(&o, out); });
    LevelObjectFactory::RegisterPaintPuddle([&](SceneObject& o, const PaintPuddleDef& d) {
        auto* s = o.GetComponent<physics::SphereCollider>();
        // Returns from the lambda alone, so the puddle is not counted and the comparison of the
        // totals fails too.
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->isTrigger);
        EXPECT_EQ(s->radius, d.radius);
        ++puddles;
    });
    TestWorld t;
    // The decorators must be registered before this call, since it is what hands them the objects.
    SceneObject& root = levels.templateAt(withGates).Instantiate(t.world, {0, 0, 40});
    // The registered functions hold references to this test's locals, so they must be gone before
    // the test returns and another level is built.
    LevelObjectFactory::Clear();

    int expectedValue = 0;
    for (const CoinDef& c : def.coins) expectedValue += c.value;
    EXPECT_EQ(coinValue, expectedValue);
    EXPECT_EQ(boosters, int(def.boosters.size()));
    EXPECT_EQ(puddles, int(def.puddles.size()));
    ASSERT_EQ(gates.size(), def.teleports.size() * 2);
    // A teleport makes two gates in a row, its a end and its b end: teleport 1 owns gates 2 and 3.
    for (size_t i = 0; i < def.teleports.size(); ++i) {
        auto [a, aOut] = gates[2 * i];
        auto [b, bOut] = gates[2 * i + 1];
        EXPECT_EQ(aOut, b);
        // The far gate leads back in a two-way pair; otherwise its exit is null.
        EXPECT_EQ(bOut, def.teleports[i].twoWay ? a : nullptr);
        EXPECT_EQ(a->transform().position(), Vec3(0, 0, 40) + def.teleports[i].a);
    }
    // Every pickup object sits on "Default" with a trigger collider.
    for (auto* c : All<physics::Collider>(root)) {
        // Walls and other colliders of the level come up in this loop too and are passed over by
        // name.
        const std::string& n = c->gameObject().name();
        if (n == "Coin" || n == "BoosterPickup" || n == "TeleportGate" || n == "PaintPuddle") {
            EXPECT_TRUE(c->isTrigger) << n;
            EXPECT_EQ(c->gameObject().layer(), physics::Layers::NameToLayer("Default")) << n;
        }
    }
}

TEST(LevelTemplate, WaterIsATriggerOnTheWaterLayerThatTheGroundProbeMeetsFirst) {
    const LevelLibrary& levels = Levels();
    // Looks for water that is not rotated, because the dry point below is found by stepping along
    // x from its centre.
    int withWater = -1;
    for (int i = 0; i < levels.count() && withWater < 0; ++i)
        if (!levels.def(i).water.empty() && levels.def(i).water[0].rotation == 0) withWater = i;
    ASSERT_GE(withWater, 0);
    const LevelWaterDef& w = levels.def(withWater).water[0];
    TestWorld t;
    levels.templateAt(withWater).Instantiate(t.world, {0, 0, 40});
    physics::RaycastHit hit;
    // The characters' ground probe: from 1 unit above the feet, 1.5 down, floor, water and walls.
    Vec3 feet = Vec3(0, 0, 40) + w.position;
    // From 1 above the feet, a length of 1.5 ends half a unit below them, so the floor is within
    // reach as well; the first hit has to be the water, even though it is a trigger.
    ASSERT_TRUE(physics::PhysicsWorld::Of(t.world).Raycast(feet + Vec3(0, 1, 0), {0, -1, 0}, hit, 1.5f,
                                                           physics::Layers::GetMask({"Floor", "Water", "Wall"})));
    EXPECT_EQ(hit.collider->gameObject().layer(), physics::Layers::NameToLayer("Water"));
    EXPECT_TRUE(hit.collider->isTrigger);
    // Beside the water the probe meets the floor.
    Vec3 dry = feet + Vec3(w.size.x * 0.5f + 1.0f, 0, 0);
    // The point lies one unit outside the edge: for water 4 wide, 3 from its centre. The ray must
    // still hit something, just not water.
    ASSERT_TRUE(physics::PhysicsWorld::Of(t.world).Raycast(dry + Vec3(0, 1, 0), {0, -1, 0}, hit, 1.5f,
                                                           physics::Layers::GetMask({"Floor", "Water", "Wall"})));
    EXPECT_NE(hit.collider->gameObject().layer(), physics::Layers::NameToLayer("Water"));
}

}  // namespace

namespace {

// A character walking up the first ramp of a level ends on the platform at its top.
TEST(LevelTemplate, ACharacterWalksUpARampOntoItsPlatform) {
    const LevelLibrary& levels = Levels();
    // The first level with a ramp will do; -1 means that none was found.
    int withRamp = -1;
    for (int i = 0; i < levels.count() && withRamp < 0; ++i)
        if (!levels.def(i).ramps.empty()) withRamp = i;
    ASSERT_GE(withRamp, 0);
    const LevelDef& def = levels.def(withRamp);
    const LevelRampDef& ramp = def.ramps[0];
    TestWorld t;
    const Vec3 at(0, 0, 40);
    levels.templateAt(withRamp).Instantiate(t.world, at);

    // The level direction in which the ramp rises, taken from its rotation.
    const Vec3 up = engine::math::DirectionOfHeading(ramp.rotation);
    SceneObject& hero = t.world.CreateObject("Hider");
    hero.SetLayer(physics::Layers::NameToLayer("Player"));
    // One unit before the foot of the ramp: with a length of 6 that is 4 back from its centre. The
    // small lift keeps the capsule from starting inside the floor.
    hero.transform().SetPosition(at + ramp.position - up * (ramp.size.z * 0.5f + 1.0f) + Vec3(0, 0.05f, 0));
    auto& mover = hero.AddComponent<physics::CapsuleMover>();
    // Half the height, so the capsule's lower end is at the object's origin and the origin's y can
    // be compared with the platform's height at the end.
    mover.center = {0, 0.4f, 0};
    mover.radius = 0.25f;
    mover.height = 0.8f;
    mover.slopeLimit = 60;
    // Covers the unit before the ramp, its length, and one unit beyond the top.
    const float speed = 3.0f, distance = ramp.size.z + 2.0f;  // past the top, onto the platform
    // Counted at 60 frames a second: a ramp 4 long gives 6 units at speed 3, which is 2 seconds or
    // 120 frames.
    for (int frame = 0; frame < int(distance / speed * 60); ++frame) {
        t.Step();
        // Gets a velocity and not a distance, so it is not multiplied by the frame time.
        mover.SimpleMove(up * speed);
    }
    // The ramp's height is also the platform's; a character that got stuck or slid back would
    // stand lower.
    EXPECT_NEAR(hero.transform().position().y, ramp.size.y, 0.15f);
    EXPECT_TRUE(mover.isGrounded());
}

}  // namespace
