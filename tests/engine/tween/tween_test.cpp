// Tween engine: values over time, eases, loops, delays, kills, targets and time scales.
#include <gtest/gtest.h>

#include "AllocationCounter.h"

#include <vector>

#include "engine/core/core.h"
#include "engine/tween/Tween.h"

using namespace engine;
using namespace engine::tween;


namespace {

// A quarter has an exact binary form, so adding up frames gives no rounding error and tests may
// compare some results exactly.
constexpr float kFrame = 0.25f;

// A world with one float to animate; frames of a quarter second.
struct TweenWorld : testing::Test {
    // Must be declared before tweens, which is bound to this world's system when the fixture is
    // built.
    World world;
    TweenSystem& tweens = TweenSystem::Of(world);
    float value = 0.0f;
    // Shows whether the setter ran at all, even when it wrote a value equal to the old one.
    int setterCalls = 0;

    // Animates the fixture's own float. The setter counts its calls, and the start value comes
    // from the getter, so a test may change value before the tween begins.
    Tween FloatTo(float end, float duration) {
        return To(tweens, [this] { return value; }, [this](float v) { value = v; ++setterCalls; }, end, duration);
    }
    // Rounds to whole frames: 0.75 s gives 3 ticks, and anything under 0.125 s gives none. Times
    // in the tests should therefore be multiples of kFrame.
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) world.Tick(kFrame);
    }
};

TEST(Eases, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so its values from Linear to InOutElastic must have no gaps, and
    // an ease added after InOutElastic would not be covered.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutElastic); ++e) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5f) << "ease " << e;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5f) << "ease " << e;
    }
}

// Expected values along a one-second tween. The half-way value is listed first although the test
// checks the quarter first.
struct EaseCase {
    Ease ease;
    float atHalf;      // value of a 0 -> 10 tween half-way
    float atQuarter;   // ... a quarter of the way
};

// Uses WithParamInterface because TweenWorld is already a testing::Test; TestWithParam would bring
// in a second one.
class EasedTween : public TweenWorld, public testing::WithParamInterface<EaseCase> {};

TEST_P(EasedTween, PassesThroughTheKnownValues) {
    // The returned handle is dropped on purpose: the tween belongs to the system and runs on
    // without it.
    FloatTo(10.0f, 1.0f).SetEase(GetParam().ease);
    Run(0.25f);
    EXPECT_NEAR(value, GetParam().atQuarter, 1e-3f);
    Run(0.25f);
    EXPECT_NEAR(value, GetParam().atHalf, 1e-3f);
    Run(0.5f);
    EXPECT_NEAR(value, 10.0f, 1e-5f);
}

// OutQuad at a quarter is 1 - 0.75 * 0.75 = 0.4375, so 4.375 on the way to 10. OutBack and
// OutElastic are above 10 half-way because they overshoot before settling. The cases carry no
// name, so tests are numbered by index.
INSTANTIATE_TEST_SUITE_P(
    Eases, EasedTween,
    testing::Values(EaseCase{Ease::Linear, 5.0f, 2.5f}, EaseCase{Ease::InQuad, 2.5f, 0.625f},
                    EaseCase{Ease::OutQuad, 7.5f, 4.375f}, EaseCase{Ease::InOutQuad, 5.0f, 1.25f},
                    EaseCase{Ease::InCubic, 1.25f, 0.15625f}, EaseCase{Ease::OutCubic, 8.75f, 5.78125f},
                    EaseCase{Ease::InOutCubic, 5.0f, 0.625f}, EaseCase{Ease::InSine, 2.92893f, 0.76120f},
                    EaseCase{Ease::OutSine, 7.07107f, 3.82683f}, EaseCase{Ease::InOutSine, 5.0f, 1.46447f},
                    EaseCase{Ease::InQuart, 0.625f, 0.0390625f}, EaseCase{Ease::InExpo, 0.3125f, 0.0552427f},
                    EaseCase{Ease::OutExpo, 9.6875f, 8.2322f}, EaseCase{Ease::OutBack, 10.8770f, 8.1741f},
                    EaseCase{Ease::OutBounce, 7.65625f, 4.7265625f}, EaseCase{Ease::OutElastic, 10.15625f, 9.1161f}),
    [](const auto& test) { return "Ease" + std::to_string(test.index); });

TEST_F(TweenWorld, WithoutSetEaseATweenUsesOutQuad) {
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    FloatTo(10.0f, 1.0f);
    Run(0.5f);
    // OutQuad half-way is 1 - 0.5 * 0.5 = 0.75, hence 7.5; a linear tween would give 5.
    EXPECT_NEAR(value, 7.5f, 1e-4f);
}

TEST_F(TweenWorld, ACurveOrAFunctionCanBeTheEase) {
    // The curve rises to 1 at half time and falls back to 0, so at 0.25 s it gives 0.5 and the
    // value is 5.
    FloatTo(10.0f, 1.0f).SetEase(Curve::Linear({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}));
    Run(0.25f);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    Run(0.25f);
    EXPECT_NEAR(value, 10.0f, 1e-4f);
    Run(0.5f);
    EXPECT_NEAR(value, 0.0f, 1e-4f) << "the curve's end value, not the tween's";

    // The first tween ended after its full second, so nothing else writes the value now.
    value = 0.0f;
    FloatTo(10.0f, 1.0f).SetEase([](float t) { return t * t * t; });
    Run(0.5f);
    EXPECT_NEAR(value, 1.25f, 1e-4f);
}

// A loop count of -1 means endless. The times in valueAt must rise, as the test runs only the
// difference between one and the next.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    std::vector<std::pair<float, float>> valueAt;  // (seconds, value) checked in order
    bool activeAtEnd;
};
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class LoopedTween : public TweenWorld, public testing::WithParamInterface<LoopCase> {};

TEST_P(LoopedTween, FollowsItsLoopPattern) {
    int completes = 0;
    // OnComplete belongs to the tween as a whole: it is expected once after the last loop, and not
    // at all for an endless tween.
    Tween t = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(GetParam().loops, GetParam().type).OnComplete([&] {
        ++completes;
    });
    float now = 0.0f;
    for (auto [at, expected] : GetParam().valueAt) {
        Run(at - now);
        now = at;
        EXPECT_NEAR(value, expected, 1e-4f) << "at " << at << " s";
    }
    EXPECT_EQ(t.IsActive(), GetParam().activeAtEnd);
    EXPECT_EQ(completes, GetParam().activeAtEnd ? 0 : 1);
}

// In a yoyo every second loop runs backwards, so 1.25 s is a quarter of the way back: 10 - 2.5 =
// 7.5. Incremental loops build on each other: at 2.75 s two full loops give 20 and the third adds
// 7.5.
INSTANTIATE_TEST_SUITE_P(
    Loops, LoopedTween,
    testing::Values(LoopCase{"RestartTwice", 2, LoopType::Restart, {{0.5f, 5.0f}, {1.25f, 2.5f}, {2.0f, 10.0f}}, false},
                    LoopCase{"YoyoTwiceEndsAtTheStart", 2, LoopType::Yoyo, {{0.5f, 5.0f}, {1.25f, 7.5f}, {2.0f, 0.0f}}, false},
                    LoopCase{"YoyoThriceEndsAtTheEnd", 3, LoopType::Yoyo, {{1.75f, 2.5f}, {2.25f, 2.5f}, {3.0f, 10.0f}}, false},
                    LoopCase{"IncrementalThrice", 3, LoopType::Incremental, {{1.5f, 15.0f}, {2.75f, 27.5f}, {3.0f, 30.0f}}, false},
                    LoopCase{"EndlessYoyo", -1, LoopType::Yoyo, {{10.5f, 5.0f}, {11.25f, 7.5f}, {12.0f, 0.0f}}, true},
                    LoopCase{"LongFrameCrossesLoops", 3, LoopType::Restart, {{2.5f, 5.0f}, {5.0f, 10.0f}}, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(TweenWorld, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    bool started = false;
    FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { started = true; });
    Run(0.25f);
    // During the delay the setter must not run even with the start value, or it would overwrite
    // changes made by others.
    EXPECT_EQ(setterCalls, 0);
    EXPECT_FALSE(started);
    value = 6.0f;  // moved by someone else during the delay
    // One second has passed in total; less the 0.5 s delay, the tween is half done: 6 + (10 - 6) *
    // 0.5 = 8.
    Run(0.75f);    // 0.5 s into the tween
    EXPECT_TRUE(started);
    EXPECT_NEAR(value, 8.0f, 1e-4f) << "half-way from 6 to 10";
}

TEST_F(TweenWorld, KillLeavesTheValueAndCompleteJumpsToTheEnd) {
    int completes = 0, kills = 0;
    // Adds both counters to a tween and hands back its handle, so the totals run on across the
    // three tweens below.
    auto track = [&](Tween t) { return t.SetEase(Ease::Linear).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; }); };

    Tween t = track(FloatTo(10.0f, 1.0f));
    Run(0.5f);
    // A plain kill calls OnKill but not OnComplete, and leaves the value where the last frame put
    // it.
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    Run(1.0f);
    EXPECT_EQ(value, 5.0f);

    t = track(FloatTo(20.0f, 1.0f).SetDelay(5.0f));
    // Completing on kill calls both callbacks, so kills goes to 2 while completes goes to 1.
    t.Kill(true);
    EXPECT_EQ(value, 20.0f) << "complete works during the delay too";
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 2);
    t.Kill(true);
    EXPECT_EQ(completes, 1) << "a second kill is harmless";

    // Runs from 20 to 0 and back. The kill comes half-way through the first loop, yet the end
    // value is that of the last loop, which is 20 again.
    t = track(FloatTo(0.0f, 1.0f).SetLoops(2, LoopType::Yoyo));
    Run(0.5f);
    t.Kill(true);
    EXPECT_EQ(value, 20.0f) << "completing a yoyo of two loops lands on its start";
}

TEST_F(TweenWorld, KillFromItsOwnUpdateStopsIt) {
    int completes = 0;
    // Declared before the assignment because the callback captures it by reference; the callback
    // first runs in a later frame, when the handle is set.
    Tween t;
    t = FloatTo(10.0f, 1.0f).OnUpdate([&] { if (setterCalls == 2) t.Kill(); }).OnComplete([&] { ++completes; });
    Run(2.0f);
    // Without the kill, the one-second tween would have called its setter four times.
    EXPECT_EQ(setterCalls, 2);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenWorld, KillTweensOfEndsOnlyThatTargetsTweens) {
    SceneObject& a = world.CreateObject("a");
    SceneObject& b = world.CreateObject("b");
    float other = 0.0f;
    FloatTo(10.0f, 1.0f).SetTarget(a);
    // No SetTarget is needed here: the shortcut makes the transform's object the target, which is
    // why the count for a is 2.
    Scale(a.transform(), 2.0f, 1.0f);
    Tween onB = To(tweens, [&] { return other; }, [&](float v) { other = v; }, 10.0f, 1.0f).SetTarget(b);
    EXPECT_EQ(CountTweensOf(a), 2);
    EXPECT_EQ(KillTweensOf(a), 2);
    EXPECT_EQ(CountTweensOf(a), 0);
    Run(1.0f);
    // The kill came before the first frame, so the setter never ran and the scale is untouched.
    EXPECT_EQ(setterCalls, 0);
    EXPECT_EQ(a.transform().localScale(), Vec3(1.0f));
    EXPECT_EQ(other, 10.0f);
    EXPECT_FALSE(onB.IsActive());
}

TEST_F(TweenWorld, ATweenWhoseTargetIsDestroyedNeverCallsItsSetterAgain) {
    SceneObject& obj = world.CreateObject("dies");
    int callbacks = 0;
    // Both callbacks share one counter, so a single check shows that neither ran.
    Tween t = FloatTo(10.0f, 1.0f).SetTarget(obj).OnComplete([&] { ++callbacks; }).OnKill([&] { ++callbacks; });
    Tween move = Move(obj.transform(), {5, 0, 0}, 1.0f);
    Run(0.25f);
    const int callsBefore = setterCalls;
    Destroy(obj);
    Run(0.25f);  // destroyed at the end of this frame
    const int callsAtDestroy = setterCalls;
    // Destroy takes effect at the end of the frame, so the tween still gets one more update, and
    // the setter one more call.
    EXPECT_EQ(callsAtDestroy, callsBefore + 1);
    Run(1.0f);
    EXPECT_EQ(setterCalls, callsAtDestroy);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(callbacks, 0) << "callbacks would reach the dead object";
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenWorld, CompletingATweenWhoseTargetJustDiedCallsNoSetter) {
    Tween t;
    {
        SceneObject& obj = world.CreateObject("dies");
        t = FloatTo(10.0f, 1.0f).SetTarget(obj);
        Destroy(obj);
    }
    // Tweens run earlier in the frame than the removal, so the record is still there while its
    // target is already gone. Zero seconds keep the tween from finishing by itself.
    world.Tick(0.0f);  // the object goes at the end of this frame, before the tween notices
    const int calls = setterCalls;
    // Completing would normally write the end value, so the kill has to check the target before it
    // calls the setter.
    t.Kill(true);
    EXPECT_EQ(setterCalls, calls);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenWorld, ScaledTweensFollowTheTimeScaleAndUnscaledOnesDoNot) {
    float unscaled = 0.0f;
    FloatTo(10.0f, 1.0f).SetEase(Ease::Linear);
    To(tweens, [&] { return unscaled; }, [&](float v) { unscaled = v; }, 10.0f, 1.0f).SetEase(Ease::Linear).SetUnscaled();
    // Half a second of real time is now 0.25 s for scaled tweens: 2.5 of 10, against 5 for the
    // unscaled one.
    world.time().timeScale = 0.5f;
    Run(0.5f);
    EXPECT_NEAR(value, 2.5f, 1e-4f);
    EXPECT_NEAR(unscaled, 5.0f, 1e-4f);
    world.time().timeScale = 0.0f;
    Run(0.5f);
    EXPECT_NEAR(value, 2.5f, 1e-4f) << "paused game";
    EXPECT_NEAR(unscaled, 10.0f, 1e-4f);
}

TEST_F(TweenWorld, AnOldHandleDoesNotReachATweenThatReusedItsSlot) {
    // Lasts a single frame, so its record is free again after the run below.
    Tween old = FloatTo(1.0f, 0.25f);
    Run(0.5f);
    ASSERT_FALSE(old.IsActive());
    Tween fresh = FloatTo(5.0f, 1.0f);
    EXPECT_EQ(tweens.poolSize(), 1u) << "the record was reused";
    // Both handles point at the same slot, so the old one must be told apart by more than its
    // position in the pool.
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
}

TEST_F(TweenWorld, RunningTweensAllocateNothingPerFrame) {
    // Sized once and never resized, since the getters and setters index into it for the rest of
    // the test.
    std::vector<float> values(200, 0.0f);
    SceneObject& obj = world.CreateObject("o");
    for (size_t i = 0; i < values.size(); ++i)
        To(tweens, [&, i] { return values[i]; }, [&, i](float v) { values[i] = v; }, 1.0f, 100.0f)
            .SetLoops(-1, LoopType::Yoyo).SetTarget(obj);
    Move(obj.transform(), {1, 2, 3}, 100.0f);
    Rotate(obj.transform(), Vec3(0, 90, 0), 100.0f);
    ShakePosition(obj.transform(), 100.0f, 0.5f);
    // Lets every tween start and read its start value first; only steady running is measured.
    world.Tick(kFrame);
    // Proves that the counter works before trusting it: without it linked in, the zero expected
    // below would mean nothing.
    const long probe = AllocationCount();
    ::operator delete(::operator new(16));  // a direct call cannot be elided
    ASSERT_GT(AllocationCount(), probe) << "the allocation counter is not linked in";
    const long before = AllocationCount();
    // Runs the tween phase alone, so allocations by other parts of a world tick are not counted.
    // The 100 s durations keep any tween from ending meanwhile.
    for (int i = 0; i < 20; ++i) tweens.RunPhase(FramePhase::Tweens, world);
    EXPECT_EQ(AllocationCount() - before, 0);
}

TEST_F(TweenWorld, RotationsTakeTheShortestWay) {
    SceneObject& obj = world.CreateObject("r");
    obj.transform().SetRotation(math::FromHeading(10.0f));
    // From 10 to 350 degrees the short way is 20 degrees back through 0, so half-way the heading
    // is 0. The long way would pass 180.
    Rotate(obj.transform(), math::FromHeading(350.0f), 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(math::DeltaAngle(obj.transform().heading(), 0.0f), 0.0f, 1e-3f);
    Run(0.5f);
    EXPECT_NEAR(math::DeltaAngle(obj.transform().heading(), 350.0f), 0.0f, 1e-3f);
}

TEST_F(TweenWorld, TransformShortcutsMoveScaleAndRelativeOffsets) {
    SceneObject& parent = world.CreateObject("p");
    SceneObject& child = world.CreateObject("c");
    child.transform().SetParent(&parent.transform());
    // The child was at the origin when it was parented, so moving the parent puts it at world x 10
    // with a local offset of 0.
    parent.transform().SetPosition({10, 0, 0});
    Move(child.transform(), {12, 0, 0}, 1.0f);             // world position
    Scale(child.transform(), 3.0f, 1.0f);
    LocalMoveY(parent.transform(), 3.0f, 1.0f);            // axis tweens leave the other axes alone
    LocalMoveZ(parent.transform(), 1.0f, 1.0f).SetRelative();
    Run(0.5f);
    // OutQuad has covered 0.75 of the way from 10 to 12, which is 11.5.
    EXPECT_NEAR(child.transform().position().x, 11.5f, 1e-4f) << "OutQuad half-way";
    Run(0.5f);
    EXPECT_EQ(parent.transform().localPosition(), Vec3(10, 3, 1));
    // The goal of 12 was a world position; with the parent at x 10 that is a local x of 2.
    EXPECT_NEAR(child.transform().localPosition().x, 2.0f, 1e-4f);
    EXPECT_EQ(child.transform().localScale(), Vec3(3.0f));
}

TEST_F(TweenWorld, IntsAndColoursInterpolate) {
    int coins = 0;
    Vec4 colour{1, 0, 0, 1};
    To(tweens, [&] { return coins; }, [&](int v) { coins = v; }, 10, 1.0f).SetEase(Ease::Linear);
    To(tweens, [&] { return colour; }, [&](const Vec4& c) { colour = c; }, Vec4(0, 0, 1, 0), 1.0f).SetEase(Ease::Linear);
    Run(0.25f);
    EXPECT_EQ(coins, 3) << "2.5 rounds to 3";
    EXPECT_NEAR(glm::distance(colour, Vec4(0.75f, 0, 0.25f, 0.75f)), 0.0f, 1e-5f);
    Run(0.75f);
    EXPECT_EQ(coins, 10);
}

TEST_F(TweenWorld, ShakeStaysWithinItsStrengthAndReturnsToTheStart) {
    SceneObject& obj = world.CreateObject("s");
    obj.transform().SetLocalPosition({1, 2, 3});
    // The zero on y is a case of its own: that axis may not move at all while the others shake.
    const Vec3 strength{0.5f, 0.0f, 2.0f};
    bool moved = false;
    Tween shake = ShakePosition(obj.transform(), 1.0f, strength, 20);
    for (int i = 0; i < 60; ++i) {
        world.Tick(1.0f / 60.0f);
        Vec3 offset = obj.transform().localPosition() - Vec3(1, 2, 3);
        for (int a = 0; a < 3; ++a) EXPECT_LE(std::abs(offset[a]), strength[a] + 1e-4f);
        // Without this a shake that never moved anything would pass the limits above.
        moved |= glm::length(offset) > 0.1f;
    }
    // Sixty steps of 1/60 may add up to slightly less than a second in floats, so one more frame
    // makes sure the shake has ended.
    world.Tick(1.0f / 60.0f);
    EXPECT_TRUE(moved);
    EXPECT_FALSE(shake.IsActive());
    EXPECT_EQ(obj.transform().localPosition(), Vec3(1, 2, 3));

    ShakeRotation(obj.transform(), 0.5f, 30.0f);
    Run(0.25f);
    EXPECT_GT(math::AngleBetween(obj.transform().localRotation(), math::kIdentity), 0.1f);
    // Covers the remaining quarter second and one frame more, after which the rotation must be
    // back at its start, the identity.
    Run(0.5f);
    EXPECT_LT(math::AngleBetween(obj.transform().localRotation(), math::kIdentity), 1e-3f);
}

TEST_F(TweenWorld, BadArgumentsAreRefusedWithALogLine) {
    LogCapture log;
    // Bad arguments do not prevent the tween: it is still created, with no length and no delay, so
    // the next frame finishes it.
    Tween t = FloatTo(10.0f, -1.0f).SetLoops(0).SetDelay(-2.0f);
    EXPECT_TRUE(log.Contains("duration"));
    EXPECT_TRUE(log.Contains("SetLoops"));
    EXPECT_TRUE(log.Contains("SetDelay"));
    Run(0.25f);
    EXPECT_EQ(value, 10.0f) << "a zero-length tween jumps to its end";
    EXPECT_FALSE(t.IsActive());
    // A default-made handle refers to no tween, so it reads as inactive and a kill does nothing.
    EXPECT_FALSE(Tween().IsActive());
    Tween().Kill(true);  // harmless
}

TEST(TweenHandles, OutliveTheirWorldHarmlessly) {
    // Declared outside the block so that the handle lives longer than the world and the float its
    // tween writes to.
    Tween t;
    {
        World world;
        float v = 0.0f;
        t = To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);  // the current world
        EXPECT_TRUE(t.IsActive());
    }
    EXPECT_FALSE(t.IsActive());
    // The captured v no longer exists, so completing must not reach the setter; the handle has to
    // notice that its world is gone.
    t.Kill(true);
    t.SetEase(Ease::Linear);
}

}  // namespace
