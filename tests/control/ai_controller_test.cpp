// The hider and seeker AI on a real navigation mesh: hiding-point draws, arrival and waits,
// the caught / released / stop events, looking, hearing with its turn, and the catch pass.
#include <cmath>
#include <set>
#include <string>

#include "ControlFixture.h"
#include "control/HiderAIController.h"
#include "control/SeekerAIController.h"

using engine::Vec3;

namespace {

// Six hiding points on a row; the last one must never be drawn.
std::vector<Vec3> RowOfPoints(int n = 6) {
    std::vector<Vec3> points;
    for (int i = 0; i < n; ++i) points.push_back({-7.5f + 3.0f * i, 0.0f, 7.0f});
    return points;
}

class AITest : public ControlTest {
protected:
    // Where index i of the level's hiding points lies.
    Vec3 Point(int i) const { return HidePositionManager::current->positions[i]; }
};

// --- Hiding-point draws -------------------------------------------------------------------

TEST_F(AITest, HidingPointDrawsNeverRepeatThePreviousIndexAndNeverTakeTheLastPoint) {
    // Four points leave indices 0 to 2 to draw; with the previous one barred, each later draw has
    // two to choose from.
    BuildLevel(RowOfPoints(4));
    Hider& h = AddHider({0, 0, -5});
    Seeker& s = AddSeeker({3, 0, -5});
    auto& hiderAI = AddHiderAI(h);
    auto& seekerAI = AddSeekerAI(s);
    EXPECT_EQ(hiderAI.hidePositionIndex, -1);
    EXPECT_EQ(seekerAI.hidePositionIndex, -1);
    std::set<int> seen;
    int previousHider = -1, previousSeeker = -1;
    for (int i = 0; i < 200; ++i) {
        hiderAI.Hide();
        seekerAI.Seek();
        // The loop walks the addresses of the two trackers: the address tells which AI to read,
        // and writing through it keeps the index for the next round.
        for (int* previous : {&previousHider, &previousSeeker}) {
            const int index = previous == &previousHider ? hiderAI.hidePositionIndex : seekerAI.hidePositionIndex;
            ASSERT_NE(index, *previous) << "draw " << i;
            ASSERT_GE(index, 0);
            ASSERT_LT(index, 3) << "the last of four points was drawn";
            seen.insert(index);
            *previous = index;
        }
    }
    // Both AIs feed one set, so this shows that the three indices turn up between them, not that
    // each AI drew all three.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(AITest, AHiderRunsToItsPointWaitsOneToFiveSecondsAndRunsOn) {
    BuildLevel(RowOfPoints());
    Hider& h = AddHider({0, 0, -5});
    auto& ai = AddHiderAI(h);
    EXPECT_EQ(h.state, Hider::State::Idle);
    EXPECT_FLOAT_EQ(ai.agentSpeed, 9.0f);  // the default 6 x 1.5
    EXPECT_FALSE(ai.navMeshAgent->updateRotation);
    EXPECT_FLOAT_EQ(ai.navMeshAgent->radius, 0.1f);

    h.StartGame();
    EXPECT_EQ(h.state, Hider::State::Move);
    const int first = ai.hidePositionIndex;
    // It faces the way it walks.
    t.RunFor(0.5);
    const Vec3 v = ai.navMeshAgent->velocity();
    // A heading taken from a velocity near zero would mean nothing, so the agent must really be
    // moving before the comparison.
    ASSERT_GT(glm::length(v), 1.0f);
    EXPECT_NEAR(engine::math::DeltaAngle(Heading(h), engine::math::HeadingOf(v)), 0.0f, 5.0f);

    ASSERT_TRUE(t.RunUntil([&] { return h.state == Hider::State::Idle; }, 5.0));
    EXPECT_LT(Flat(h.transform().position(), Point(first)), 1.2f);  // the point plus an offset within 1
    // The countdown may already have taken a frame or so off when Idle is noticed, so the lower
    // limit gives way by two frames. The upper one needs no slack, since the time only shrinks.
    EXPECT_GE(ai.idleTime, 1.0f - 2 * t.frameTime);
    EXPECT_LE(ai.idleTime, 5.0f);
    const double waitStart = t.world.time().time;
    // Copied now because the AI counts idleTime down while it waits; the copy is compared with the
    // world clock below.
    const float wait = ai.idleTime;
    ASSERT_TRUE(t.RunUntil([&] { return h.state == Hider::State::Move; }, 6.0));
    EXPECT_NEAR(t.world.time().time - waitStart, wait, 2 * t.frameTime);
    EXPECT_NE(ai.hidePositionIndex, first);
}

TEST_F(AITest, ACaughtHiderFreezesAndAReleasedOneGetsItsAgentSpeedBack) {
    BuildLevel(RowOfPoints());
    Hider& h = AddHider({0, 0, -5});
    Hider& rescuer = AddHider({5, 0, -5});
    auto& ai = AddHiderAI(h);
    h.StartGame();
    t.RunFor(0.3);
    h.GetCaught();
    auto& agent = *ai.navMeshAgent;
    EXPECT_EQ(agent.speed, 0.0f);
    EXPECT_TRUE(agent.isStopped);
    EXPECT_EQ(glm::length(agent.velocity()), 0.0f);
    const Vec3 cage = h.transform().position();
    const engine::Quat pose = h.transform().rotation();
    const float idle = ai.idleTime;
    t.RunFor(1.0);
    EXPECT_LT(Flat(h.transform().position(), cage), 0.05f);
    EXPECT_EQ(h.transform().rotation(), pose);  // a caught hider never turns
    EXPECT_EQ(ai.idleTime, idle);                // nor counts down

    const int before = ai.hidePositionIndex;
    h.GetReleased(rescuer);
    EXPECT_EQ(h.state, Hider::State::Move);
    // agentSpeed keeps the walking speed while the agent's own speed is 0 in the cage, which is
    // how the release can restore it.
    EXPECT_EQ(agent.speed, ai.agentSpeed);
    EXPECT_FLOAT_EQ(agent.speed, 9.0f);
    EXPECT_FALSE(agent.isStopped);
    EXPECT_NE(ai.hidePositionIndex, before);
    t.RunFor(0.5);
    EXPECT_GT(Flat(h.transform().position(), cage), 1.0f);
}

TEST_F(AITest, TheStopEventFreezesTheAgentWhileThePerFrameStepRunsOn) {
    BuildLevel(RowOfPoints());
    Hider& h = AddHider({0, 0, -5});
    auto& ai = AddHiderAI(h);
    h.StartGame();
    ASSERT_TRUE(t.RunUntil([&] { return h.state == Hider::State::Idle; }, 5.0));
    h.StopGame();
    // A hider's stop differs from the seeker's, which clears isPlaying: here the flag stays true
    // and only the agent is frozen, so the wait goes on counting down and can still change the
    // state.
    EXPECT_TRUE(ai.isPlaying);
    EXPECT_EQ(ai.navMeshAgent->speed, 0.0f);
    EXPECT_TRUE(ai.navMeshAgent->isStopped);
    const Vec3 stopped = h.transform().position();
    const int index = ai.hidePositionIndex;
    // When the wait ends it switches to Move with a new destination, in place.
    ASSERT_TRUE(t.RunUntil([&] { return h.state == Hider::State::Move; }, 6.0));
    EXPECT_NE(ai.hidePositionIndex, index);
    t.RunFor(1.0);
    // State and movement part here: the hider is in Move with a fresh destination, yet the stopped
    // agent with speed 0 keeps it in place.
    EXPECT_LT(Flat(h.transform().position(), stopped), 0.05f);
    EXPECT_EQ(h.state, Hider::State::Move);
}

TEST_F(AITest, HidersLeftInWinStayAsTheyAreAfterTheStop) {
    BuildLevel(RowOfPoints());
    Hider& h = AddHider({0, 0, -5});
    auto& ai = AddHiderAI(h);
    h.StartGame();
    t.RunFor(0.3);
    h.StopGame();
    h.ToWinState();
    const Vec3 at = h.transform().position();
    // Six seconds outlast the longest wait of 5, so if the countdown also ran in Win, the hider
    // would have had time to switch to Move.
    t.RunFor(6.0);
    EXPECT_EQ(h.state, Hider::State::Win);
    EXPECT_LT(Flat(h.transform().position(), at), 0.05f);
    EXPECT_EQ(ai.navMeshAgent->speed, 0.0f);
}

// --- Seeker: seek, look -------------------------------------------------------------------

TEST_F(AITest, TheSeekerWalksToAPointThenLooksAroundAt120DegreesASecond) {
    BuildLevel(RowOfPoints());
    Seeker& s = AddSeeker({0, 0, -5});
    auto& ai = AddSeekerAI(s);
    EXPECT_EQ(s.state, Seeker::State::Start);  // setup leaves the state alone
    s.StartGame();
    EXPECT_EQ(s.state, Seeker::State::Seek);
    EXPECT_FALSE(ai.navMeshAgent->isStopped);
    ASSERT_TRUE(t.RunUntil([&] { return s.state == Seeker::State::Look; }, 5.0));
    EXPECT_TRUE(ai.navMeshAgent->isStopped);
    EXPECT_GE(ai.lookTime, 0.5f - 2 * t.frameTime);
    EXPECT_LE(ai.lookTime, 0.75f);
    ASSERT_EQ(std::abs(ai.lookRotateSpeed), 120.0f);

    // One frame of looking turns by dt x rate; positive is clockwise (heading grows).
    const float before = Heading(s);
    t.Step();
    if (s.state == Seeker::State::Look) {
        // DeltaAngle takes the short way round, so a step from 359 to 1 degree counts as 2 and not
        // -358. At 60 frames a second, one frame at 120 degrees a second is a turn of 2 degrees.
        EXPECT_NEAR(engine::math::DeltaAngle(before, Heading(s)), t.frameTime * ai.lookRotateSpeed, 0.01f);
    }
    const int index = ai.hidePositionIndex;
    ASSERT_TRUE(t.RunUntil([&] { return s.state == Seeker::State::Seek; }, 1.0));
    EXPECT_FALSE(ai.isSeekingHearTarget);
    EXPECT_NE(ai.hidePositionIndex, index);
}

TEST_F(AITest, BothLookTurnDirectionsOccurWithEqualChance) {
    Seeker& s = AddSeeker();
    auto& ai = AddSeekerAI(s);
    int clockwise = 0;
    const int draws = 200;
    for (int i = 0; i < draws; ++i) {
        ai.ToLookState();
        ASSERT_EQ(std::abs(ai.lookRotateSpeed), 120.0f);
        clockwise += ai.lookRotateSpeed > 0.0f;
    }
    // The count must lie strictly between 80 and 120. A fair draw averages 100 with a standard
    // deviation of about 7, so the limits leave nearly three deviations on each side.
    EXPECT_GT(clockwise, draws * 2 / 5);
    EXPECT_LT(clockwise, draws * 3 / 5);
}

// --- Hearing ------------------------------------------------------------------------------

struct HearTurnCase {
    const char* name;
    // In degrees, 0 along +Z and growing clockwise, so 90 is +X.
    float heading;
    Vec3 target;  // seeker at the origin
    float turn;
};

class HearTurnTest : public ::testing::TestWithParam<HearTurnCase> {};

TEST_P(HearTurnTest, TurnIsTheSignedSmallestAnglePositiveClockwise) {
    const HearTurnCase& c = GetParam();
    EXPECT_NEAR(SeekerAIController::HearTurn(Vec3(0.0f), c.heading, c.target), c.turn, 1e-3f);
    // Seen from another place the same geometry gives the same turn.
    const Vec3 offset{12.0f, 0.5f, -30.0f};
    // Shifting both points by the same offset, height included, leaves the direction between them
    // unchanged; a different turn would mean that absolute position had crept in.
    EXPECT_NEAR(SeekerAIController::HearTurn(offset, c.heading, offset + c.target), c.turn, 1e-3f);
}

// The expected turn is the target's bearing minus the heading, wrapped to at most half a turn.
// 0.1745329 radians is 10 degrees, so from heading 350 it is 10 - 350 = -340, which wraps to 20.
// From -90 to a target at bearing 180 it is 270, which wraps to -90. Straight behind must come out
// as +180, not -180.
INSTANTIATE_TEST_SUITE_P(
    Cases, HearTurnTest,
    ::testing::Values(HearTurnCase{"FacingZTargetEastTurnsClockwise", 0.0f, {1, 0, 0}, 90.0f},
                      HearTurnCase{"FacingZTargetWestTurnsAnticlockwise", 0.0f, {-1, 0, 0}, -90.0f},
                      HearTurnCase{"FacingEastTargetNorthTurnsAnticlockwise", 90.0f, {0, 0, 1}, -90.0f},
                      HearTurnCase{"StraightBehindIsHalfATurnClockwise", 0.0f, {0, 0, -3}, 180.0f},
                      HearTurnCase{"AlreadyFacingIsNoTurn", 45.0f, {2, 0, 2}, 0.0f},
                      HearTurnCase{"AcrossNorthFromTheWestSide", 350.0f, {std::sin(0.1745329f), 0, std::cos(0.1745329f)}, 20.0f},
                      HearTurnCase{"AcrossNorthFromTheEastSide", 10.0f, {-std::sin(0.1745329f), 0, std::cos(0.1745329f)}, -20.0f},
                      HearTurnCase{"NegativeHeadingIsWrapped", -90.0f, {0, 0, -1}, -90.0f},
                      HearTurnCase{"SouthWestFromSouthEast", 135.0f, {-1, 0, -1}, 90.0f}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(AITest, HearingTakesTheFirstAudibleHiderInListOrderAndTurnsToFaceIt) {
    BuildLevel(RowOfPoints());
    // Seen from here, still is 2.5 away, first 3.5, second about 3.2 and outOfRange 6, against a
    // hearing range of 5. A search for the nearest moving hider would pick second, so the result
    // tells list order from distance.
    Seeker& s = AddSeeker({0, 0, -3}, 0.0f);
    Hider& still = AddHider({-2.5f, 0, -3});   // near but standing: never heard
    Hider& first = AddHider({3.5f, 0, -3});    // moving, east
    Hider& second = AddHider({-3.0f, 0, -4});  // moving, west, nearer: later in the list
    Hider& outOfRange = AddHider({0, 0, 3});
    auto& ai = AddSeekerAI(s);
    s.StartGame();
    still.ToIdleState();
    first.ToMoveState();
    second.ToMoveState();
    outOfRange.ToMoveState();
    t.Step();
    ASSERT_EQ(s.state, Seeker::State::Hear);
    EXPECT_EQ(ai.hearTarget.get(), &first);
    EXPECT_EQ(ai.hearPosition, first.transform().position());
    EXPECT_TRUE(ai.navMeshAgent->isStopped);
    EXPECT_GE(ai.hearTime, 0.7f - 2 * t.frameTime);
    EXPECT_LE(ai.hearTime, 1.0f);
    // Facing +Z, a target due east is a quarter turn clockwise spread over the hear time.
    EXPECT_NEAR(ai.hearRotateSpeed * ai.hearTime, 90.0f, 0.5f);

    // The heard hider walks on: its position is tracked, the turn stays the first one.
    const float rate = ai.hearRotateSpeed;
    first.transform().SetPosition({3.5f, 0, -2});
    t.Step();
    EXPECT_EQ(ai.hearPosition, first.transform().position());
    EXPECT_EQ(ai.hearRotateSpeed, rate);
    ASSERT_TRUE(t.RunUntil([&] { return s.state != Seeker::State::Hear; }, 1.5));
    // The hider now lies at a bearing of about 74 degrees (3.5 east, 1 north), yet the seeker ends
    // near 90: the turn rate was fixed when the sound was first heard and is not worked out again.
    EXPECT_NEAR(Heading(s), 90.0f, 3.0f);
    EXPECT_EQ(s.state, Seeker::State::Seek);
    EXPECT_TRUE(ai.isSeekingHearTarget);
    // The walk goes to the last heard position, with an offset on the ground.
    const Vec3 goal = ai.navMeshAgent->destination();
    EXPECT_LT(Flat(goal, first.transform().position()), 1.05f);
}

TEST_F(AITest, AWalkTowardAHeardPointIsNotInterruptedByAnotherSound) {
    BuildLevel(RowOfPoints());
    Seeker& s = AddSeeker({0, 0, -6}, 90.0f);
    Hider& heard = AddHider({4.0f, 0, -6});
    Hider& other = AddHider({-6.0f, 0, -6});  // out of range at first
    auto& ai = AddSeekerAI(s);
    s.StartGame();
    heard.ToMoveState();
    t.Step();
    ASSERT_EQ(ai.hearTarget.get(), &heard);
    heard.ToIdleState();  // it stops: the seeker still walks to where it heard it
    ASSERT_TRUE(t.RunUntil([&] { return s.state == Seeker::State::Seek; }, 1.5));
    ASSERT_TRUE(ai.isSeekingHearTarget);

    // Another hider starts running right next to the seeker, behind it (no catch).
    other.transform().SetPosition(s.transform().position() + Vec3(-1.5f, 0, 0));
    other.ToMoveState();
    bool stayed = true;
    ASSERT_TRUE(t.RunUntil([&] {
        // The condition also acts on the scene: it remembers any Hear state it sees, then puts the
        // other hider back 1.5 behind the walking seeker. There it is well within hearing and even
        // within catch reach, but behind the facing, so it is not caught and the test can run on.
        if (s.state == Seeker::State::Hear) stayed = false;
        other.transform().SetPosition(s.transform().position() - s.transform().forward() * 1.5f);
        return s.state == Seeker::State::Look;
    }, 3.0));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(ai.hearTarget.get(), &heard);
    EXPECT_LT(Flat(s.transform().position(), {4.0f, 0, -6}), 1.3f);
    // From the next frame on it hears again.
    other.transform().SetPosition(s.transform().position() - s.transform().forward() * 1.5f);
    // Only the walk toward a heard point held hearing back; in Look it works again, so one step is
    // enough to change the target.
    t.Step();
    EXPECT_EQ(s.state, Seeker::State::Hear);
    EXPECT_EQ(ai.hearTarget.get(), &other);
}

TEST_F(AITest, AfterTheLookEndsTheSeekerMayHearInTheSameFrame) {
    BuildLevel(RowOfPoints());
    Seeker& s = AddSeeker({0, 0, -5});
    Hider& h = AddHider({0, 0, -9});
    auto& ai = AddSeekerAI(s);
    s.StartGame();
    ai.ToLookState();
    // Set after ToLookState, which picks a look time of its own and would overwrite this one.
    ai.lookTime = t.frameTime / 2;  // ends in the next frame
    h.ToMoveState();
    // Within this one step the look runs out and hearing still gets its turn, picking up the hider
    // 4 units behind. If hearing waited for the next frame, the state would be Seek here.
    t.Step();
    EXPECT_EQ(s.state, Seeker::State::Hear);
    EXPECT_FALSE(ai.isSeekingHearTarget);
}

// --- Catch pass and stop ------------------------------------------------------------------

TEST_F(AITest, TheSeekerCatchesInEveryStateAndStopsCatchingAtTheStopEvent) {
    BuildLevel(RowOfPoints());
    Seeker& s = AddSeeker({0, 0, -5}, 0.0f);
    Hider& a = AddHider({0.3f, 0, -4});
    Hider& b = AddHider({-0.3f, 0, -3.6f});
    Hider& c = AddHider({0, 0, -3.5f});
    auto& ai = AddSeekerAI(s);
    s.StartGame();
    ai.ToLookState();
    // With no turn the seeker keeps facing +Z, so which hiders are in front does not depend on the
    // drawn look direction.
    ai.lookRotateSpeed = 0.0f;
    a.ToIdleState();
    b.ToIdleState();
    // Taken out of reach for the first pass, so that c is still free for the check after the stop.
    c.transform().SetPosition({0, 0, 3});
    t.Step();
    EXPECT_EQ(a.state, Hider::State::Caught);
    EXPECT_EQ(b.state, Hider::State::Caught);  // several in one frame

    s.StopGame();
    EXPECT_FALSE(ai.isPlaying);
    EXPECT_TRUE(ai.navMeshAgent->isStopped);
    EXPECT_EQ(glm::length(ai.navMeshAgent->velocity()), 0.0f);
    // One unit ahead and moving, c could be both caught and heard by a playing seeker. That it
    // stays in Move shows the catch pass is off; that the seeker's state stays the same shows
    // hearing is off too.
    c.transform().SetPosition({0, 0, -4});
    c.ToMoveState();
    const Vec3 at = s.transform().position();
    const Seeker::State state = s.state;
    t.RunFor(1.0);
    EXPECT_EQ(c.state, Hider::State::Move);
    EXPECT_EQ(s.state, state);
    EXPECT_LT(Flat(s.transform().position(), at), 0.05f);
}

TEST_F(AITest, ACatchThatEndsTheMatchLeavesTheSeekersFinalState) {
    BuildLevel(RowOfPoints());
    Seeker& s = AddSeeker({0, 0, -5}, 0.0f);
    Hider& last = AddHider({0, 0, -4});
    Hider& runner = AddHider({-3, 0, -5});
    auto& ai = AddSeekerAI(s);
    s.StartGame();
    runner.ToMoveState();  // audible: would turn the seeker to Hear if the pass went on
    // The handler runs inside the catch pass, in the middle of the seeker's frame. The rest of
    // that frame must notice that play has ended; otherwise the runner, 3 away and moving, would
    // be heard and Hear would replace Win.
    last.OnGetCaught.Attach([&](Hider&) {
        s.StopGame();
        s.ToWinState();
    });
    t.Step();
    EXPECT_EQ(last.state, Hider::State::Caught);
    EXPECT_EQ(s.state, Seeker::State::Win);
    // An empty target shows that hearing did not pick anyone in that frame, which the final Win
    // state alone would not prove.
    EXPECT_FALSE(ai.hearTarget);
}

}  // namespace
