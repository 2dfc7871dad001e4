// Timed sequences: waits, stopping, and ending with their component.
#include <gtest/gtest.h>

#include "engine/core/core.h"

using namespace engine;

namespace {

// Runs coroutines on one component of a World and reads off how far each has come after a known
// number of frames. The sequences raise steps or set finished between their waits, so these two
// fields show which waits have ended. Tests start a sequence through the component and then
// advance the world.
class Counter : public Component {
public:
    int steps = 0;
    bool finished = false;

    Sequence EverySecond(int times) {
        for (int i = 0; i < times; ++i) {
            co_await Wait(1.0f);
            ++steps;
        }
        finished = true;
    }
    Sequence EveryRealSecond(int times) {
        for (int i = 0; i < times; ++i) {
            co_await WaitRealtime(1.0f);
            ++steps;
        }
    }
    Sequence Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            ++steps;
        }
    }
    // Holds a reference to the flag across frames, so the flag must outlive the sequence.
    Sequence Until(const bool& flag) {
        co_await WaitUntil([&flag] { return flag; });
        finished = true;
    }
    Sequence Outer() {
        ++steps;
        co_await EverySecond(2);
        steps += 100;
    }
};

struct Sequences : ::testing::Test {
    World world;
    Counter& counter = world.CreateObject("c").AddComponent<Counter>();
    void Run(double seconds, float dt = 0.1f) {
        // Adding 0.5 rounds to the nearest frame. 0.1f is slightly more than 0.1, so 1.0 / 0.1f
        // falls just below 10 and plain truncation would give 9. For the same reason 1.05 seconds
        // also gives 10 frames.
        int frames = static_cast<int>(seconds / dt + 0.5);
        world.RunFrames(frames, dt);
    }
};

TEST_F(Sequences, StartRunsAtOnceUpToTheFirstWait) {
    counter.StartSequence(counter.Outer());
    EXPECT_EQ(counter.steps, 1);
}

TEST_F(Sequences, GameTimeWaitsFollowTheTimeScale) {
    counter.StartSequence(counter.EverySecond(3));
    Run(1.05);
    EXPECT_EQ(counter.steps, 1);
    world.time().timeScale = 0.5f;
    Run(1.05);
    EXPECT_EQ(counter.steps, 1) << "half speed: only half a second of game time passed";
    // Game time was 1.0 + 0.5; this adds another 0.5 and reaches the second wait's end at 2.0.
    Run(1.0);
    EXPECT_EQ(counter.steps, 2);
}

TEST_F(Sequences, RealTimeWaitsIgnoreTheTimeScale) {
    world.time().timeScale = 0.0f;
    counter.StartSequence(counter.EveryRealSecond(2));
    Run(2.05);
    EXPECT_EQ(counter.steps, 2);
}

TEST_F(Sequences, NextFrameResumesOncePerFrame) {
    counter.StartSequence(counter.Frames(3));
    EXPECT_EQ(counter.steps, 0) << "never in the frame it began";
    // A frame of zero length still counts, since NextFrame waits for frames and not for time.
    world.Tick(0.0f);
    EXPECT_EQ(counter.steps, 1);
    world.RunFrames(5, 0.0f);
    EXPECT_EQ(counter.steps, 3);
}

TEST_F(Sequences, WaitUntilResumesWhenThePredicateHolds) {
    bool flag = false;
    counter.StartSequence(counter.Until(flag));
    world.RunFrames(3, 0.1f);
    EXPECT_FALSE(counter.finished);
    flag = true;
    world.Tick(0.1f);
    EXPECT_TRUE(counter.finished);
}

TEST_F(Sequences, AwaitingASequenceRunsItToItsEndFirst) {
    counter.StartSequence(counter.Outer());
    Run(1.05);
    EXPECT_EQ(counter.steps, 2);
    Run(1.0);
    // One step before the wait, two from the inner sequence, then 100.
    EXPECT_EQ(counter.steps, 103) << "the outer sequence carries on in the frame the inner one ends";
}

TEST_F(Sequences, StopByHandleEndsOnlyThatSequence) {
    SequenceHandle a = counter.StartSequence(counter.EverySecond(5));
    SequenceHandle b = counter.StartSequence(counter.Frames(100));
    counter.StopSequence(a);
    counter.StopSequence(a);  // twice is harmless
    // 21 frames are 2.1 seconds, enough for two steps from the stopped sequence. A total of
    // exactly 21 shows it added none.
    world.RunFrames(21, 0.1f);
    EXPECT_FALSE(world.sequences().IsRunning(a));
    EXPECT_TRUE(world.sequences().IsRunning(b));
    EXPECT_EQ(counter.steps, 21) << "only the frame counter advanced";
}

TEST_F(Sequences, StoppingAParentStopsTheSequenceItAwaits) {
    SequenceHandle h = counter.StartSequence(counter.Outer());
    counter.StopSequence(h);
    Run(3.0);
    EXPECT_EQ(counter.steps, 1);
    // Neither the outer sequence nor the inner one it was waiting for is left behind.
    EXPECT_EQ(world.sequences().count(), 0u);
}

TEST_F(Sequences, SequencesEndWithTheirComponent) {
    counter.StartSequence(counter.EverySecond(5));
    Run(1.05);
    Destroy(counter.gameObject());
    // The component is really destroyed at the end of this frame, and its sequences must go with
    // it.
    world.Tick(0.1f);
    EXPECT_EQ(world.sequences().count(), 0u);
    Run(3.0);  // would touch a dead component if it were still running
}

TEST_F(Sequences, DeactivatingTheObjectStopsItsSequences) {
    counter.StartSequence(counter.EverySecond(5));
    counter.gameObject().SetActive(false);
    Run(2.0);
    EXPECT_EQ(counter.steps, 0);
    // A refused start gives a handle that tests false.
    EXPECT_FALSE(counter.StartSequence(counter.EverySecond(1))) << "cannot start on an inactive object";
}

}  // namespace
