// The bot's sight test: what the player's seeker can see.
#include "../control/ControlFixture.h"
#include "bot/AutoplayBot.h"

using engine::Vec3;

namespace {

// A case changes one condition at a time where it can: the same point 5 ahead is seen without the
// wall and hidden with it.
struct SightCase {
    const char* name;
    Vec3 point;  // the seeker stands at the origin facing +Z
    bool wall;   // a wall across z = 3
    bool seen;
};

class BotSight : public ControlTest, public ::testing::WithParamInterface<SightCase> {};

TEST_P(BotSight, SeesInFrontWithinRangeWithNoWallBetween) {
    const SightCase& c = GetParam();
    std::vector<LevelBoxDef> walls;
    // Spans z from 2.8 to 3.2 and x from -3 to 3, so it lies between the seeker and a point at z =
    // 5 but beyond one at z = 2.
    if (c.wall) walls.push_back({{0, 0, 3}, {6, 1.2f, 0.4f}, 0});
    BuildLevel({}, walls);
    Seeker& s = AddSeeker({0, 0, 0}, 0.0f);
    auto& bot = t.world.CreateObject("Bot").AddComponent<AutoplayBot>();
    t.Step();
    EXPECT_EQ(bot.SeekerSees(s, c.point), c.seen);
}

// The two cone points are both 4 away, so the angle alone separates them: 0.96 rad is 55 degrees,
// 1.134 rad is 65.
INSTANTIATE_TEST_SUITE_P(
    Cases, BotSight,
    ::testing::Values(SightCase{"Ahead", {0, 0, 5}, false, true},
                      SightCase{"BeyondTheRange", {0, 0, 8.5f}, false, false},
                      SightCase{"At55DegreesInsideTheCone", {std::sin(0.96f) * 4, 0, std::cos(0.96f) * 4}, false, true},
                      SightCase{"At65DegreesOutsideTheCone", {std::sin(1.134f) * 4, 0, std::cos(1.134f) * 4}, false, false},
                      SightCase{"Behind", {0, 0, -2}, false, false},
                      SightCase{"BehindAWall", {0, 0, 5}, true, false},
                      SightCase{"InFrontOfTheWall", {0, 0, 2}, true, true}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
