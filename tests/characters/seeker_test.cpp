// The seeker's catch and hearing tests.
#include <cmath>

#include "CharacterFixture.h"
#include "engine/fx/ParticleSystem.h"

using engine::Vec3;

namespace {

// A point `distance` away from the origin at `degrees` off +Z (the seeker's facing).
Vec3 AtAngle(float distance, float degrees) {
    // Sine goes to x and cosine to z, so 0 degrees lies on +Z and 90 degrees on +X; AtAngle(1, 45)
    // gives about (0.707, 0, 0.707).
    const float a = glm::radians(degrees);
    return {std::sin(a) * distance, 0.0f, std::cos(a) * distance};
}

struct CatchCase {
    // GoogleTest takes this as the test's suffix, so it must be unique in the table and hold only
    // letters, digits and underscores, hence 1_5 for 1.5.
    const char* name;
    Vec3 hider;
    const char* wallLayer;  // nullptr: no wall; otherwise a wall whose near face is at z = 1.5
    bool canBeCaught;
    Hider::State state;
    bool caught;
};

class SeekerCatchTest : public CharacterTest, public ::testing::WithParamInterface<CatchCase> {};

TEST_P(SeekerCatchTest, CatchesOnlyCloseFrontHidersWithNoWallBetween) {
    const CatchCase& c = GetParam();
    Seeker& seeker = AddSeeker();
    Hider& hider = AddHider(c.hider);
    hider.canBeCaught = c.canBeCaught;
    // The state is written straight into the field, so the Caught and Win rows need no catch or
    // match end to be played first.
    hider.state = c.state;
    // The box is 0.1 deep around z = 1.55, so it fills z from 1.5 to 1.6; in y it runs from -1 to
    // 3, which puts the characters' height of 0 well inside it.
    if (c.wallLayer) AddBox(c.wallLayer, {0, 1, 1.55f}, {4, 4, 0.1f});
    // Must come before CanCatch: without a start there is no catch distance, and the rows that
    // expect a catch would fail.
    seeker.StartGame();
    EXPECT_EQ(seeker.CanCatch(hider), c.caught);
}

// The reach is exclusive (1.9 is caught, 2.0 is not) and the facing limit lies between 45 and 46
// degrees, cosines 0.707 and 0.695. The rows for hidden and already caught hiders use a spot 1
// ahead that is otherwise catchable, so only the flag or the state can cause the refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeekerCatchTest,
    ::testing::Values(
        CatchCase{"InRangeAhead", {0, 0, 1.9f}, nullptr, true, Hider::State::Move, true},
        CatchCase{"AtCatchDistanceIsOutOfRange", {0, 0, 2.0f}, nullptr, true, Hider::State::Move, false},
        CatchCase{"At45DegreesIsInFront", AtAngle(1, 45), nullptr, true, Hider::State::Idle, true},
        CatchCase{"At46DegreesIsNotInFront", AtAngle(1, 46), nullptr, true, Hider::State::Idle, false},
        CatchCase{"BehindIsNotCaught", {0, 0, -1}, nullptr, true, Hider::State::Idle, false},
        CatchCase{"OnTheSeekersSpotIsNotCaught", {0, 0, 0}, nullptr, true, Hider::State::Idle, false},
        CatchCase{"WallAt1_5BlocksHiderAt1_6", {0, 0, 1.6f}, "Wall", true, Hider::State::Move, false},
        CatchCase{"WallAt1_5DoesNotBlockHiderAt1_4", {0, 0, 1.4f}, "Wall", true, Hider::State::Move, true},
        CatchCase{"DoorBlocksLikeAWall", {0, 0, 1.6f}, "Door", true, Hider::State::Move, false},
        CatchCase{"FloorLayerDoesNotBlock", {0, 0, 1.6f}, "Floor", true, Hider::State::Move, true},
        CatchCase{"InvisibleHiderIsNotCaught", {0, 0, 1}, nullptr, false, Hider::State::Move, false},
        CatchCase{"CaughtHiderIsNotCaughtAgain", {0, 0, 1}, nullptr, true, Hider::State::Caught, false},
        CatchCase{"WonHiderCanBeCaught", {0, 0, 1}, nullptr, true, Hider::State::Win, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(CharacterTest, TheCatchTestFollowsTheSeekersFacing) {
    Seeker& seeker = AddSeeker({0, 0, 0}, 90.0f);  // facing +X
    Hider& east = AddHider({1, 0, 0});
    Hider& north = AddHider({0, 0, 1});
    seeker.StartGame();
    EXPECT_TRUE(seeker.CanCatch(east));
    // This hider is also 1 away, but 90 degrees off the facing; if the test used a fixed +Z, the
    // two results would be swapped.
    EXPECT_FALSE(seeker.CanCatch(north));
}

TEST_F(CharacterTest, NothingIsCaughtBeforeTheSeekerStarts) {
    Seeker& seeker = AddSeeker();
    Hider& hider = AddHider({0, 0, 1});
    EXPECT_FALSE(seeker.CanCatch(hider));  // catchDistanceSqr is computed at StartGame
}

TEST_F(CharacterTest, EveryTrueCatchTestPlaysTheCatchEffect) {
    Seeker& seeker = AddSeeker();
    // With playOnAwake off the effect stays silent until CanCatch plays it; otherwise the check
    // after the miss could not tell the two apart.
    auto& particle = seeker.gameObject().AddComponentWith<engine::fx::ParticleSystem>(
        [](engine::fx::ParticleSystem& p) { p.playOnAwake = false; });
    seeker.particleRewardCatch = particle;
    Hider& far = AddHider({0, 0, 3});
    Hider& near = AddHider({0, 0, 1});
    seeker.StartGame();
    // The miss goes first, while the effect is still silent, because after a catch isPlaying would
    // be true either way.
    EXPECT_FALSE(seeker.CanCatch(far));
    EXPECT_FALSE(particle.isPlaying());
    EXPECT_TRUE(seeker.CanCatch(near));
    EXPECT_TRUE(particle.isPlaying());
}

TEST_F(CharacterTest, CheckCatchHidersCatchesEveryCatchableHiderInListOrder) {
    Seeker& seeker = AddSeeker();
    Hider& a = AddHider({0.3f, 0, 1});
    // Out of reach, and listed between the two catchable hiders: a miss must not end the pass.
    Hider& out = AddHider({0, 0, 5});
    Hider& b = AddHider({-0.3f, 0, 1});
    std::vector<Hider*> order;
    for (Hider* h : {&a, &out, &b}) h->OnGetCaught.Attach([&](Hider& caught) { order.push_back(&caught); });
    seeker.StartGame();
    seeker.CheckCatchHiders();
    EXPECT_EQ(order, (std::vector<Hider*>{&a, &b}));
    EXPECT_EQ(a.state, Hider::State::Caught);
    EXPECT_EQ(out.state, Hider::State::Idle);
    seeker.CheckCatchHiders();  // caught hiders are not caught twice
    EXPECT_EQ(order.size(), 2u);
}

struct HearCase {
    const char* name;
    float distance;
    Hider::State state;
    bool heard;
};

class SeekerHearTest : public CharacterTest, public ::testing::WithParamInterface<HearCase> {};

TEST_P(SeekerHearTest, HearsOnlyMovingHidersInRange) {
    const HearCase& c = GetParam();
    Seeker& seeker = AddSeeker();
    // Behind the seeker: hearing ignores the facing.
    Hider& hider = AddHider({0, 0, -c.distance});
    // StartGame is not called here, yet one row expects true: unlike catching, hearing does not
    // depend on the start.
    hider.state = c.state;
    EXPECT_EQ(seeker.CanHear(hider), c.heard);
}

// The hearing range is exclusive too: 4.9 is heard, 5.0 is not. The Caged and Won rows stand at 1,
// well inside it, so their state alone silences them.
INSTANTIATE_TEST_SUITE_P(Cases, SeekerHearTest,
                         ::testing::Values(HearCase{"MovingJustInRange", 4.9f, Hider::State::Move, true},
                                           HearCase{"StandingStill", 4.9f, Hider::State::Idle, false},
                                           HearCase{"MovingAtHearDistance", 5.0f, Hider::State::Move, false},
                                           HearCase{"Caged", 1.0f, Hider::State::Caught, false},
                                           HearCase{"Won", 1.0f, Hider::State::Win, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(CharacterTest, AnInvisibleHiderCanStillBeHeard) {
    Seeker& seeker = AddSeeker();
    Hider& hider = AddHider({0, 0, 2});
    hider.canBeCaught = false;
    hider.ToMoveState();
    EXPECT_TRUE(seeker.CanHear(hider));
}

TEST_F(CharacterTest, SeekerStateChangesSetTheirAnimationFlags) {
    Seeker& seeker = AddSeeker();
    auto& animator = *seeker.animator;
    seeker.ToSeekState();
    EXPECT_EQ(seeker.state, Seeker::State::Seek);
    EXPECT_TRUE(animator.GetBool("move"));
    seeker.ToLookState();
    EXPECT_EQ(seeker.state, Seeker::State::Look);
    EXPECT_FALSE(animator.GetBool("move"));
    // Back to Seek so that the move flag is true again; otherwise the false expected after Hear
    // could be left over from Look and would prove nothing.
    seeker.ToSeekState();
    seeker.ToHearState();
    EXPECT_EQ(seeker.state, Seeker::State::Hear);
    EXPECT_FALSE(animator.GetBool("move"));
    seeker.ToLoseState();
    EXPECT_EQ(seeker.state, Seeker::State::Lose);
    EXPECT_TRUE(animator.GetBool("sad"));
    seeker.ToWinState();
    EXPECT_TRUE(animator.GetBool("win"));
}

}  // namespace

namespace {

// Level walls stand on the floor: their bottom face lies at the characters' own height.
TEST_F(CharacterTest, AWallStandingOnTheFloorBlocksACatchAtFloorHeight) {
    Seeker& seeker = AddSeeker();
    Hider& hider = AddHider({0, 0, 1.6f});
    // The table's walls reach down to y = -1, but this one ends exactly at y = 0. A sight line run
    // at that height would only graze its bottom face, so the catch test must still count it as
    // blocked.
    AddBox("Wall", {0, 1, 1.55f}, {4, 2, 0.1f});  // y from 0 to 2
    seeker.StartGame();
    EXPECT_FALSE(seeker.CanCatch(hider));
}

}  // namespace
