/*
 * Checks how queued key and pointer events turn into per-frame state. Events are fed between
 * ticks, and the next tick turns them into pressed, held and released flags and into touch phases,
 * which the tests then read. Events can come from direct calls, from a source polled during the
 * tick, or from a script keyed by frame number. Most tests alternate feeding and ticking, so the
 * place of each Frame() call is part of what they check.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"

using namespace engine;
using namespace engine::input;

namespace {

class InputTest : public ::testing::Test {
protected:
    World world;
    // Declared after world because it is initialised from it; members are constructed in the order
    // of declaration.
    Input& input = Input::Of(world);
    void Frame() { world.Tick(1.0f / 60.0f); }
};

// A source that presses a key while it is polled, to check that what sources feed counts
// in the same frame.
struct PressingSource : InputSource {
    // Runs during the tick itself, so the key it feeds arrives later than anything queued before
    // the frame.
    void PollInput(Input& in, World&) override { in.KeyDown(Key::P); }
};

}  // namespace

TEST_F(InputTest, AKeyPressedBetweenFramesReadsDownForExactlyOneFrame) {
    input.KeyDown(Key::Space);
    EXPECT_FALSE(input.GetKey(Key::Space)) << "feeding takes effect at the next frame";
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.GetKey(Key::Space));
    Frame();
    EXPECT_FALSE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.GetKey(Key::Space));
    input.KeyUp(Key::Space);
    Frame();
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
    EXPECT_FALSE(input.GetKey(Key::Space));
    Frame();
    EXPECT_FALSE(input.GetKeyUp(Key::Space));
}

TEST_F(InputTest, APressAndReleaseBetweenTwoFramesAreSpreadOverTwoFrames) {
    input.KeyDown(Key::Enter);
    input.KeyUp(Key::Enter);
    input.PointerDown({5, 5});
    input.PointerUp({5, 5});
    // Both the press and the release are waiting, but this frame applies only the press of the key
    // and of the pointer. The releases stay queued for the next one, so that a quick tap is not
    // missed.
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::Enter));
    EXPECT_FALSE(input.GetKeyUp(Key::Enter));
    EXPECT_TRUE(input.GetPointerButtonDown(0));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    Frame();
    EXPECT_FALSE(input.GetKeyDown(Key::Enter));
    EXPECT_TRUE(input.GetKeyUp(Key::Enter));
    EXPECT_TRUE(input.GetPointerButtonUp(0));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays readable for one frame and is gone in this one, with nothing left in
    // the queue.
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_EQ(input.pendingEvents(), 0u);
}

TEST_F(InputTest, TheMouseActsAsTouchZeroThroughTheWholeDrag) {
    struct Step {
        const char* fed;
        Vec2 move;  // fed before the frame; (-1,-1) = nothing
        TouchPhase phase;
        Vec2 position, delta;
    };
    input.PointerDown({100, 200});
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(0, 0));

    // Rows depend on each other: each delta is measured from the position of the row before, for
    // example (100, 180) - (110, 205) = (-10, -25).
    const Step steps[] = {
        {"a move", {110, 205}, TouchPhase::Moved, {110, 205}, {10, 5}},
        {"nothing", {-1, -1}, TouchPhase::Stationary, {110, 205}, {0, 0}},
        {"a move to the same place", {110, 205}, TouchPhase::Stationary, {110, 205}, {0, 0}},
        {"another move", {100, 180}, TouchPhase::Moved, {100, 180}, {-10, -25}},
    };
    for (const Step& s : steps) {
        // A negative x marks a row without a move; the frame is still run and must report a
        // stationary touch.
        if (s.move.x >= 0) input.PointerMove(s.move);
        Frame();
        ASSERT_EQ(input.touchCount(), 1) << s.fed;
        const Touch& t = input.GetTouch(0);
        EXPECT_EQ(t.phase, s.phase) << s.fed;
        EXPECT_EQ(t.position, s.position) << s.fed;
        EXPECT_EQ(t.deltaPosition, s.delta) << s.fed;
        EXPECT_EQ(input.pointerPosition(), s.position) << s.fed;
    }

    input.PointerMove({90, 170});
    input.PointerMove({80, 160});
    Frame();
    // From (100, 180) through (90, 170) to (80, 160): the delta spans the whole frame, not just
    // the last move.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(-20, -20)) << "moves within a frame add up";

    // The release carries a position of its own, which the ended touch must report although no
    // move to it was fed.
    input.PointerUp({75, 150});
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(75, 150));
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
    input.PointerMove({1, 2});
    Frame();
    EXPECT_EQ(input.touchCount(), 0) << "hovering makes no touch";
    EXPECT_EQ(input.pointerPosition(), Vec2(1, 2));
}

TEST_F(InputTest, OnlyTheLeftButtonMakesATouch) {
    input.PointerDown({3, 4}, 1);
    Frame();
    EXPECT_TRUE(input.GetPointerButtonDown(1));
    EXPECT_FALSE(input.GetPointerButton(0));
    // The button itself registers, but only button 0 is mirrored as a touch.
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, BadArgumentsReadFalseAndChangeNothing) {
    // Created before the bad calls so that it catches the message checked at the end.
    LogCapture log;
    input.PointerDown({1, 1}, 7);
    Frame();
    EXPECT_FALSE(input.GetPointerButton(7));
    EXPECT_FALSE(input.GetPointerButton(-1));
    EXPECT_EQ(input.touchCount(), 0);
    // With no touches, asking for one gives a placeholder whose finger id is -1.
    EXPECT_EQ(input.GetTouch(0).fingerId, -1);
    input.SetScreenSize({0, 100});
    // A zero width is refused as a whole: the default size stays, and the height of 100 is not
    // taken either.
    EXPECT_EQ(input.screenSize(), Vec2(540, 960));
    EXPECT_TRUE(log.Contains("pointer button"));
}

TEST_F(InputTest, CancelAllReleasesHeldInputAndCancelsTheTouch) {
    input.KeyDown(Key::W);
    input.PointerDown({10, 10});
    Frame();
    // Like fed events, the cancellation shows at the next frame: the key reads as released, while
    // the touch ends as Canceled rather than Ended, so a game can tell it from a real release.
    input.CancelAll();
    Frame();
    EXPECT_FALSE(input.GetKey(Key::W));
    EXPECT_TRUE(input.GetKeyUp(Key::W));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, WhatASourceFeedsCountsInTheSameFrame) {
    PressingSource source;
    input.AddSource(source);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::P));
    // The source is a local that dies before the fixture's world, so it is taken out while it
    // still exists.
    input.RemoveSource(source);
}

TEST_F(InputTest, ScriptedInputFeedsEachEventInItsOwnFrame) {
    auto& script = ScriptedInput::Of(world);
    const uint64_t start = world.time().frameCount;
    // The press lands in start + 1 and its release one frame later, the same frame in which the
    // drag begins.
    script.KeyPress(start + 1, Key::Escape);
    // Three moves split (30, 60) into steps of (10, 20); the release then comes in a frame of its
    // own at the end point.
    script.Drag(start + 2, {0, 0}, {30, 60}, 3);

    struct Expect {
        bool escapeDown, escapeUp;
        int touches;
        TouchPhase phase;
        Vec2 position;
    };
    // Row i describes frame start + i. Where touches is 0, the phase and position are fillers that
    // are not compared.
    const Expect frames[] = {
        {false, false, 0, TouchPhase::Began, {0, 0}},
        {true, false, 0, TouchPhase::Began, {0, 0}},
        {false, true, 1, TouchPhase::Began, {0, 0}},
        {false, false, 1, TouchPhase::Moved, {10, 20}},
        {false, false, 1, TouchPhase::Moved, {20, 40}},
        {false, false, 1, TouchPhase::Moved, {30, 60}},
        {false, false, 1, TouchPhase::Ended, {30, 60}},
        {false, false, 0, TouchPhase::Began, {0, 0}},
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        Frame();
        const Expect& e = frames[i];
        EXPECT_EQ(input.GetKeyDown(Key::Escape), e.escapeDown) << "frame " << i;
        EXPECT_EQ(input.GetKeyUp(Key::Escape), e.escapeUp) << "frame " << i;
        ASSERT_EQ(input.touchCount(), e.touches) << "frame " << i;
        if (e.touches) {
            EXPECT_EQ(input.GetTouch(0).phase, e.phase) << "frame " << i;
            EXPECT_EQ(input.GetTouch(0).position, e.position) << "frame " << i;
        }
    }
    // Every scripted event has been handed over by the last row.
    EXPECT_EQ(script.pending(), 0u);
}

TEST_F(InputTest, HeldInputTakesPartInTheStateHash) {
    World other;
    Frame();
    other.Tick(1.0f / 60.0f);
    input.KeyDown(Key::A);
    // Gives the second world an Input as well, so that the held key, not the mere presence of the
    // system, makes the hashes differ. Both worlds have run the same number of ticks.
    Input::Of(other);
    Frame();
    other.Tick(1.0f / 60.0f);
    EXPECT_NE(world.StateHash(), other.StateHash());
}
