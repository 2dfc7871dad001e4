// The player controllers: stick reading (dead zone, cap), the speed ramp and top speeds, the
// release, the caught hider, the speed multiplier and the seeker's catch pass.
#include <cmath>
#include <string>

#include "ControlFixture.h"
#include "control/HiderPlayerController.h"
#include "control/SeekerPlayerControler.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CapsuleMover.h"

using engine::Vec3;

namespace {

// The parameter that lets one test body run against both controllers. Make() turns it into a
// character and the fixture's accessors hide which of the two exists.
enum class Kind { Hider, Seeker };

// One player's character with its mover, controller and scripted stick, started.
class PlayerControllerTest : public ControlTest {
protected:
    // Builds exactly one character at the origin, so only one hider/seeker pair of pointers
    // becomes non-null and the accessors below can choose by null check. They dereference without
    // a further check, so call this before using them. The character is started last, after the
    // settling step, so the first Step() in a test is its first frame of play from rest.
    void Make(Kind kind) {
        BuildLevel({});
        kind_ = kind;
        engine::SceneObject* object = nullptr;
        if (kind == Kind::Hider) {
            Hider& h = AddHider({0, 0, 0});
            object = &h.gameObject();
            hiderController = &characters.AddPlayerControl(h);
            hider = &h;
        } else {
            Seeker& s = AddSeeker({0, 0, 0});
            object = &s.gameObject();
            seekerController = &characters.AddPlayerControl(s);
            seeker = &s;
        }
        // The scripted stick lives on the character's own object and is set as the controller's
        // source, so tests change the input by writing to it between steps.
        stick = &object->AddComponent<ScriptedStick>();
        if (hiderController) hiderController->stickSource = stick;
        if (seekerController) seekerController->stickSource = stick;
        t.Step();  // lets the mover settle on the floor
        if (hider) hider->StartGame();
        if (seeker) seeker->StartGame();
    }
    float moveSpeed() const { return hiderController ? hiderController->moveSpeed : seekerController->moveSpeed; }
    bool isMoving() const { return hiderController ? hiderController->isMoving : seekerController->isMoving; }
    float& speedMultiplier() { return hiderController ? hiderController->speedMultiplier : seekerController->speedMultiplier; }
    // The cap on the target speed, in units per second. The seeker outruns the hider, so an
    // expected value built on this differs by kind once the stick asks for more than 8.
    float topSpeed() const { return kind_ == Kind::Hider ? 8.0f : 10.0f; }
    // The cast gives both branches a common type. A conditional on a Hider and a Seeker would not
    // compile otherwise.
    engine::Component& character() { return hider ? static_cast<engine::Component&>(*hider) : *seeker; }
    engine::anim::Animator& animator() { return hider ? *hider->animator : *seeker->animator; }
    // Moving and resting states of the kind.
    bool InMovingState() const {
        // Hider and Seeker have separate state enums, so Move is paired with Seek here and Idle
        // with Look below.
        return hider ? hider->state == Hider::State::Move : seeker->state == Seeker::State::Seek;
    }
    bool InRestingState() const {
        return hider ? hider->state == Hider::State::Idle : seeker->state == Seeker::State::Look;
    }

    ScriptedStick* stick = nullptr;
    HiderPlayerController* hiderController = nullptr;
    SeekerPlayerControler* seekerController = nullptr;
    Hider* hider = nullptr;
    Seeker* seeker = nullptr;
    Kind kind_ = Kind::Hider;
};

// Becomes the first part of the generated test names, which GoogleTest requires to be unique and
// free of spaces and punctuation.
std::string KindName(Kind k) { return k == Kind::Hider ? "Hider" : "Seeker"; }

// --- One frame from rest: the stick reading and the first step of the ramp --------------

struct StickCase {
    const char* name;
    StickReading reading;
    float multiplier;
    // Whether the reading passes the dead zone. When false, the expected speed is 0 and
    // uncappedTarget is ignored.
    bool counts;
    // Target speed before the top speed is applied: capped magnitude x multiplier x 3.25.
    float uncappedTarget;
};

class StickReadingTest : public PlayerControllerTest,
                         public ::testing::WithParamInterface<std::tuple<Kind, StickCase>> {};

// Starting from rest, one frame gives ramp x target. One unit of stick at multiplier 1.5 has
// target 4.875, so the speed becomes 1.625. Full deflection asks for 17.0625, is held to 8 or 10,
// and gives 2.667 for the hider and 3.333 for the seeker.
TEST_P(StickReadingTest, FirstFrameMovesByOneRampStepTowardTheCappedSpeed) {
    const auto& [kind, c] = GetParam();
    Make(kind);
    speedMultiplier() = c.multiplier;
    stick->reading = c.reading;
    const Vec3 start = character().transform().position();
    t.Step();

    const float ramp = 20.0f * t.frameTime;  // 1/3 at 60 frames per second
    const float expected = c.counts ? ramp * std::min(c.uncappedTarget, topSpeed()) : 0.0f;
    EXPECT_NEAR(moveSpeed(), expected, 1e-4f);
    EXPECT_EQ(isMoving(), c.counts);
    EXPECT_EQ(InMovingState(), c.counts);
    const float moved = Flat(character().transform().position(), start);
    // The distance uses the speed already ramped in this frame, not the one before it: a hider at
    // 2.667 covers about 0.044 units in 1/60 s.
    EXPECT_NEAR(moved, expected * t.frameTime, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    BothControllers, StickReadingTest,
    ::testing::Combine(
        ::testing::Values(Kind::Hider, Kind::Seeker),
        ::testing::Values(
            StickCase{"AtTheDeadZoneDoesNotCount", {true, 0.0f, 0.25f}, 1.5f, false, 0.0f},
            StickCase{"DiagonalAtTheDeadZoneDoesNotCount", {true, 0.17f, 0.17f}, 1.5f, false, 0.0f},
            StickCase{"JustAboveTheDeadZoneCounts", {true, 0.0f, 0.26f}, 1.5f, true, 0.26f * 4.875f},
            StickCase{"UntouchedDoesNotCount", {false, 0.0f, 3.5f}, 1.5f, false, 0.0f},
            StickCase{"OneUnitGivesFourPointEightSevenFive", {true, 1.0f, 0.0f}, 1.5f, true, 4.875f},
            StickCase{"FullDeflectionReachesTheTopSpeed", {true, -3.5f, 0.0f}, 1.5f, true, 17.0625f},
            // With a low multiplier the cap on the magnitude shows below the top speeds.
            StickCase{"DeflectionAboveTheCapActsAsTheCap", {true, 0.0f, -10.0f}, 0.5f, true, 3.5f * 0.5f * 3.25f},
            StickCase{"CapAppliesToTheMagnitudeNotEachAxis", {true, 3.0f, 3.0f}, 0.5f, true, 3.5f * 0.5f * 3.25f},
            StickCase{"BoosterMultiplierRaisesPartialDeflections", {true, 1.0f, 0.0f}, 2.25f, true, 2.25f * 3.25f})),
    [](const auto& test) { return KindName(std::get<0>(test.param)) + "_" + std::get<1>(test.param).name; });

// --- The ramp over several frames and its frame-rate dependence ---------------------------

struct RampCase {
    const char* name;
    float frameTime;
    int frames;
};

class RampTest : public PlayerControllerTest, public ::testing::WithParamInterface<std::tuple<Kind, RampCase>> {};

// Follows the ramp frame by frame with the same recurrence. At 60 frames per second a third of the
// gap closes each time, so a hider goes 2.667, 4.444, 5.630 and so on towards 8.
TEST_P(RampTest, SpeedClosesTwentyTimesDtOfTheGapEachFrame) {
    const auto& [kind, c] = GetParam();
    // Set before Make() so that the settling step already runs at the case's frame time.
    t.frameTime = c.frameTime;
    Make(kind);
    stick->Hold(3.5f, 0.0f);
    // At 20 frames per second the factor is exactly 1 and the first frame reaches top speed. At 10
    // it would be 2, and without the clamp a hider would jump to 16.
    const float factor = std::min(20.0f * c.frameTime, 1.0f);
    float expected = 0.0f;
    for (int i = 0; i < c.frames; ++i) {
        t.Step();
        expected += factor * (topSpeed() - expected);
        ASSERT_NEAR(moveSpeed(), expected, 1e-3f) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    BothControllers, RampTest,
    ::testing::Combine(::testing::Values(Kind::Hider, Kind::Seeker),
                       ::testing::Values(RampCase{"SixtyFps", 1.0f / 60.0f, 12},
                                         RampCase{"TwentyFpsClosesTheWholeGap", 1.0f / 20.0f, 3},
                                         RampCase{"TenFpsIsClampedToTheWholeGap", 0.1f, 3})),
    [](const auto& test) { return KindName(std::get<0>(test.param)) + "_" + std::get<1>(test.param).name; });

// --- Release, heading, stop ---------------------------------------------------------------

class BothKinds : public PlayerControllerTest, public ::testing::WithParamInterface<Kind> {};

// Speed rises gradually but falls to 0 in a single frame. The character keeps facing the last
// direction it ran in, because a reading inside the dead zone gives no new heading.
TEST_P(BothKinds, ReleasingTheStickDropsTheSpeedAtOnceAndKeepsTheHeading) {
    Make(GetParam());
    stick->Hold(3.5f, 0.0f);  // right: heading 90, +X
    t.RunFor(0.5);
    EXPECT_NEAR(Heading(character()), 90.0f, 0.5f);
    EXPECT_NEAR(moveSpeed(), topSpeed(), 0.01f);
    EXPECT_TRUE(InMovingState());

    stick->Hold(0.1f, 0.1f);  // inside the dead zone acts as a release
    t.Step();
    EXPECT_EQ(moveSpeed(), 0.0f);
    EXPECT_FALSE(isMoving());
    EXPECT_TRUE(InRestingState());
    const Vec3 rest = character().transform().position();
    t.RunFor(0.2);
    EXPECT_LT(Flat(character().transform().position(), rest), 1e-3f);
    EXPECT_NEAR(Heading(character()), 90.0f, 0.5f);

    // The next start ramps up from 0 again.
    stick->Hold(0.0f, 3.5f);
    t.Step();
    // A third of top speed means the ramp began at 0. Any speed kept over from the run before the
    // release would make this larger.
    EXPECT_NEAR(moveSpeed(), topSpeed() / 3.0f, 1e-3f);
}

// Heading 0 is +Z and angles grow towards +X, so stick right is 90 and stick down is 180. The
// differences go through DeltaAngle so that 359.9 and 0 count as neighbours.
TEST_P(BothKinds, TheCharacterTurnsTowardTheStickAndRunsThatWay) {
    struct Dir { float h, v, heading; };
    for (Dir d : {Dir{0, 1, 0}, Dir{1, 0, 90}, Dir{0, -1, 180}, Dir{-1, 0, 270}, Dir{1, 1, 45}}) {
        // The loop reuses one character. Calling Make() again would build a second level and
        // character in the same world.
        if (!stick) Make(GetParam());
        stick->Hold(d.h * 2.0f, d.v * 2.0f);
        t.RunFor(0.4);
        EXPECT_NEAR(engine::math::DeltaAngle(Heading(character()), d.heading), 0.0f, 1.0f) << d.heading;
        const Vec3 before = character().transform().position();
        t.Step();
        const Vec3 step = character().transform().position() - before;
        EXPECT_NEAR(engine::math::DeltaAngle(engine::math::HeadingOf(step), d.heading), 0.0f, 2.0f) << d.heading;
        // Back to the middle, away from the border walls.
        stick->Release();
        // This step takes in the release and brings the speed to 0 before the character is put
        // back, so the next direction starts from rest.
        t.Step();
        character().transform().SetPosition({0, 0, 0});
        t.Step();
    }
}

// Stopping freezes the controller rather than resetting it. The stick is turned to a new direction
// meanwhile, so any input still being read would show up as movement, and the speed can be
// compared exactly because nothing updates it.
TEST_P(BothKinds, StickInputBetweenTheStopAndTheNextStartMovesNothing) {
    Make(GetParam());
    stick->Hold(0.0f, 3.5f);
    t.RunFor(0.2);
    const float speedAtStop = moveSpeed();
    if (hider) hider->StopGame();
    else seeker->StopGame();
    const Vec3 stopped = character().transform().position();
    stick->Hold(3.5f, 0.0f);
    t.RunFor(0.5);
    EXPECT_LT(Flat(character().transform().position(), stopped), 1e-3f);
    // Nothing is reset by the stop.
    EXPECT_TRUE(isMoving());
    EXPECT_EQ(moveSpeed(), speedAtStop);
    EXPECT_TRUE(InMovingState());

    if (hider) hider->StartGame();
    else seeker->StartGame();
    t.Step();
    EXPECT_GT(Flat(character().transform().position(), stopped), 0.0f);
}

TEST_P(BothKinds, TheSpeedMultiplierSetsTheAnimationSpeedOnlyWhenItChanges) {
    Make(GetParam());
    auto set = [&](float v) {
        if (hiderController) hiderController->SetSpeedMultiplier(v);
        else seekerController->SetSpeedMultiplier(v);
    };
    animator().speed = 0.7f;  // the animation's own value
    set(1.5f);                // the default: nothing happens
    EXPECT_EQ(animator().speed, 0.7f);
    set(2.25f);
    EXPECT_EQ(speedMultiplier(), 2.25f);
    EXPECT_EQ(animator().speed, 2.25f);
    animator().speed = 0.7f;
    set(2.25f);  // the current value: the animation speed is left alone
    EXPECT_EQ(animator().speed, 0.7f);
    set(1.5f);
    EXPECT_EQ(animator().speed, 1.5f);
}

INSTANTIATE_TEST_SUITE_P(BothControllers, BothKinds, ::testing::Values(Kind::Hider, Kind::Seeker),
                         [](const auto& test) { return KindName(test.param); });

// --- The caught player hider --------------------------------------------------------------

TEST_F(PlayerControllerTest, ACaughtPlayerHiderIgnoresTheStickUntilItIsReleased) {
    // The stick stays held through the catch, so standing still afterwards comes from being caught
    // and not from a release.
    Make(Kind::Hider);
    stick->Hold(0.0f, 3.5f);
    t.RunFor(0.2);
    hider->GetCaught();
    const Vec3 caughtAt = hider->transform().position();
    t.RunFor(0.3);
    EXPECT_LT(Flat(hider->transform().position(), caughtAt), 1e-3f);
    EXPECT_EQ(hiderController->moveSpeed, 0.0f);
    EXPECT_FALSE(hiderController->isMoving);
    EXPECT_EQ(hider->state, Hider::State::Caught);

    // Letting go while caught keeps Caught.
    stick->Release();
    t.Step();
    // A release normally puts the hider in Idle. Doing so here would lose the Caught state while
    // it is still waiting to be freed.
    EXPECT_EQ(hider->state, Hider::State::Caught);

    // Freed by another hider, the stick works again.
    Hider& rescuer = AddHider({5, 0, 5});
    hider->GetReleased(rescuer);
    stick->Hold(3.5f, 0.0f);
    t.Step();
    EXPECT_EQ(hider->state, Hider::State::Move);
    EXPECT_GT(hiderController->moveSpeed, 0.0f);
}

// --- The player's seeker catches --------------------------------------------------------

TEST_F(PlayerControllerTest, ThePlayersSeekerCatchesEveryHiderInFrontWhileStandingStill) {
    // The four positions separate the two conditions of a catch. The hider behind is 1 unit away,
    // nearer than the left one at about 1.58, so facing alone rules it out. The far one is
    // straight ahead and only its distance of 4 spares it.
    Hider& left = AddHider({-0.5f, 0, 1.5f});
    Hider& ahead = AddHider({0, 0, 1.0f});
    Hider& behind = AddHider({0, 0, -1.0f});
    Hider& far = AddHider({0, 0, 4.0f});
    Make(Kind::Seeker);  // faces +Z, stick released
    int caught = 0;
    // Attached after Make() but before the first frame of play, so the counter sees the first
    // catch pass. Two catches in one step show that the pass does not end at the first hider it
    // finds.
    for (Hider* h : {&left, &ahead, &behind, &far}) h->OnGetCaught.Attach([&](Hider&) { ++caught; });
    t.Step();
    EXPECT_EQ(caught, 2);
    EXPECT_EQ(left.state, Hider::State::Caught);
    EXPECT_EQ(ahead.state, Hider::State::Caught);
    EXPECT_NE(behind.state, Hider::State::Caught);
    EXPECT_NE(far.state, Hider::State::Caught);
    EXPECT_EQ(seekerController->moveSpeed, 0.0f);

    // Walking up to the far one catches it too.
    stick->Hold(0.0f, 3.5f);
    ASSERT_TRUE(t.RunUntil([&] { return far.state == Hider::State::Caught; }, 2.0));
    EXPECT_NE(behind.state, Hider::State::Caught);
}

// The catch handler runs in the middle of the seeker's frame and changes its state. With the stick
// held forward, carrying on with the movement afterwards would replace Win with Seek and set
// isMoving.
TEST_F(PlayerControllerTest, ACatchThatEndsTheMatchKeepsTheSeekersFinalState) {
    Hider& last = AddHider({0, 0, 1.0f});
    Make(Kind::Seeker);
    stick->Hold(0.0f, 3.5f);
    // As the match driver does on the last catch: stop the seeker and put it in Win.
    last.OnGetCaught.Attach([&](Hider&) {
        seeker->StopGame();
        seeker->ToWinState();
    });
    t.Step();
    EXPECT_EQ(last.state, Hider::State::Caught);
    EXPECT_EQ(seeker->state, Seeker::State::Win);
    EXPECT_FALSE(seekerController->isMoving);
}

// With both sources null, the read falls back to an untouched reading, so a controller without any
// stick stands still.
TEST_F(PlayerControllerTest, TheOnScreenJoystickIsReadWhenNoStickSourceIsSet) {
    Make(Kind::Hider);
    hiderController->stickSource = nullptr;
    t.Step();  // no joystick either: reads as released
    EXPECT_FALSE(hiderController->isMoving);
    EXPECT_EQ(ReadStick(nullptr, nullptr).touched, false);
}

}  // namespace
