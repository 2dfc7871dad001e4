// Wall passing and the level's edge: the edge stays solid for a passing character, and a run
// that ends inside a wall puts the character out on the wall's nearer side.
#include <cmath>

#include "PlayFixture.h"
#include "engine/physics/PhysicsWorld.h"
#include "level/LevelDef.h"

using engine::Vec3;

namespace {

// A 1.2-thick wall across the 20 x 20 level at x = 0.
LevelDef ThickWallLevel() {
    // The wall is 8 long in z, so at z = 1 its nearer end is 3 away, while both x faces are less
    // than 1 away from the starts used inside it. The shortest way out is therefore through an x
    // face.
    LevelDef def;
    def.walls = {LevelBoxDef{{0, 0, 0}, {1.2f, 1.2f, 8.0f}, 0}};
    return def;
}

// Tests an upright box around the capsule, with the radius as half width in x and z. It stands
// 0.05 short of the capsule at top and bottom. Its corners reach past the round side, so a false
// result means slightly more than the capsule being clear.
bool InsideWall(Character& c) {
    auto* mover = c.gameObject().GetComponent<engine::physics::CapsuleMover>();
    const Vec3 p = c.transform().position() + mover->center;
    return engine::physics::PhysicsWorld::Of(c.world())
        .CheckBox(p, Vec3(mover->radius, mover->height * 0.5f - 0.05f, mover->radius), engine::math::kIdentity,
                  engine::physics::Layers::GetMask({LayerNames::Wall}), engine::physics::QueryTriggerInteraction::Ignore);
}

struct EdgeCase {
    const char* name;
    bool seeker;
    Vec3 direction;  // held outward
};

class EdgeTest : public PlayTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeTest, AWallPassingCharacterStaysOnTheLevel) {
    const EdgeCase& c = GetParam();
    AddLevel(LevelDef{});
    // The casts give both branches the common base type. The seeker flag alone records which kind
    // was made, so the downcasts below must test the same flag.
    Character* character = c.seeker ? static_cast<Character*>(&AddSeeker(Vec3(0.0f), true))
                                    : static_cast<Character*>(&AddHider(Vec3(0.0f), true));
    auto* mover = character->gameObject().GetComponent<engine::physics::CapsuleMover>();
    // Longer than the 3 s walk, so wall passing is still on when the position is checked.
    IgnoreWall::Instance().duration = 10.0f;
    if (c.seeker) IgnoreWall::Instance().ApplyToTarget(*static_cast<Seeker*>(character));
    else IgnoreWall::Instance().ApplyToTarget(*static_cast<Hider*>(character));
    t.Step();
    // Unhindered, the walk would cover 24 units from the centre, well past the edge at 10.
    for (int i = 0; i < 150; ++i) {  // 3 s at 8 units a second
        mover->SimpleMove(c.direction * 8.0f);
        t.Step();
    }
    const Vec3 p = character->transform().position();
    EXPECT_LE(std::abs(p.x), 10.0f) << p.x;
    EXPECT_LE(std::abs(p.z), 10.0f) << p.z;
    EXPECT_GT(p.y, -0.1f) << "fell off the level";
}

INSTANTIATE_TEST_SUITE_P(Outward, EdgeTest,
                         ::testing::Values(EdgeCase{"hider_east", false, {1, 0, 0}},
                                           EdgeCase{"hider_south", false, {0, 0, -1}},
                                           EdgeCase{"seeker_north", true, {0, 0, 1}},
                                           EdgeCase{"seeker_west", true, {-1, 0, 0}}),
                         [](const auto& test) { return std::string(test.param.name); });

// The headings differ so that facing can't decide the side: both east starts must leave at +X
// although they face opposite ways. From x = -0.2 the west face is 0.4 away and the east face 0.8,
// so the exit is west even when facing east.
struct ExitCase {
    const char* name;
    float x;        // where the run ends, inside the wall that spans x in [-0.6, 0.6]
    float heading;  // the way the character faces then
    float side;     // the side it must come out on (-1: -X, +1: +X)
};

class ExitTest : public PlayTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitTest, ARunThatEndsInsideAWallLeavesByTheNearerSide) {
    const ExitCase& c = GetParam();
    AddLevel(ThickWallLevel());
    Hider& hider = AddHider(Vec3(c.x, 0, 1), true);
    hider.transform().SetRotation(engine::math::FromHeading(c.heading));
    IgnoreWall::Instance().duration = 0.5f;
    IgnoreWall::Instance().ApplyToTarget(hider);
    t.Step();
    // The run must really be inside the wall first, or the exit below would prove nothing.
    ASSERT_TRUE(InsideWall(hider));
    // Outlasts the 0.5 s duration, so the run has ended by the checks.
    t.RunFor(0.6);
    ASSERT_TRUE(WallsCollide());
    EXPECT_FALSE(InsideWall(hider));
    const Vec3 p = hider.transform().position();
    // Multiplying by the side lets one comparison serve both: x = -0.9 with side -1 gives 0.9,
    // past the face at 0.6.
    EXPECT_GT(p.x * c.side, 0.6f) << p.x;
    EXPECT_LT(std::abs(p.x), 1.2f) << "went further than the nearest free spot";
    EXPECT_NEAR(p.z, 1.0f, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Sides, ExitTest,
                         ::testing::Values(ExitCase{"near_west_facing_east", -0.2f, 90.0f, -1.0f},
                                           ExitCase{"near_east_facing_west", 0.25f, 270.0f, 1.0f},
                                           ExitCase{"near_east_facing_east", 0.3f, 90.0f, 1.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PlayTest, ARunThatEndsInTheOpenLeavesTheCharacterWhereItIs) {
    AddLevel(ThickWallLevel());
    Hider& hider = AddHider(Vec3(-4, 0, 1), true);
    IgnoreWall::Instance().duration = 0.3f;
    IgnoreWall::Instance().ApplyToTarget(hider);
    t.RunFor(0.5);
    // Exact equality, since a character outside the wall must not be nudged at all.
    EXPECT_EQ(hider.transform().position(), Vec3(-4, 0, 1));
}

}  // namespace
