/*
 * Drives the Timer from a device clock set by hand, so a test decides exactly how many
 * milliseconds pass between two frames. The Timer's events and a component's Update write into one
 * journal, whose order and counts are then compared. Two times run side by side here: the device
 * clock feeds the Timer's own time, and the world's tick feeds the engine's game clock. The tests
 * move one without the other to show which of them a value follows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "loop2/core/Timer.h"

using Game::Core::Timer;

namespace {

// One list shared by the sources, because separate counters could not show which event came first.
struct Journal {
    std::vector<std::string> lines;
    void Tick() { lines.push_back("tick"); }
    void Second() { lines.push_back("second"); }
    void Post() { lines.push_back("post"); }
};

// Records its Update, to show POST_TICK comes after every per-frame update.
struct UpdateRecorder : engine::Component {
    // Must be set when the component is added: Update dereferences it without a check.
    Journal* journal = nullptr;
    void Update() override { journal->lines.push_back("update"); }
};

// The clock is installed before the Timer is added, so the first frame is measured from startMs.
// The listeners hold the address of the journal member, which therefore has to stay in place while
// frames run.
struct TimerFixture {
    explicit TimerFixture(int64_t startMs) : clock(std::make_shared<engine::ManualClock>(startMs)) {
        world.SetClock(clock);
        auto& object = world.CreateObject("Loop");
        timer = &object.AddComponent<Timer>();
        timer->TICK += Utils::Action<>::Bind<&Journal::Tick>(&journal);
        timer->ONE_SECOND_TICK += Utils::Action<>::Bind<&Journal::Second>(&journal);
        timer->POST_TICK += Utils::Action<>::Bind<&Journal::Post>(&journal);
    }
    // Takes an absolute up-time, not a step. The 1/60 is the world's own delta and does not change
    // what the Timer measures.
    void FrameAt(int64_t ms) {
        clock->SetUptime(ms);
        world.Tick(1.0f / 60);
    }
    int Count(const std::string& what) const {
        return static_cast<int>(std::count(journal.lines.begin(), journal.lines.end(), what));
    }

    engine::World world;
    std::shared_ptr<engine::ManualClock> clock;
    Timer* timer = nullptr;
    Journal journal;
};

struct SecondCase {
    const char* name;
    // Up-time in milliseconds; it acts as the previous frame for the first entry of frames.
    int64_t createdAt;
    std::vector<int64_t> frames;
    int expectedSeconds;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SecondCase for failures to print the name.
void PrintTo(const SecondCase& c, std::ostream* os) { *os << c.name; }

class OneSecondTick : public ::testing::TestWithParam<SecondCase> {};

TEST_P(OneSecondTick, FollowsTheWholeSecondOfTheDeviceClock) {
    TimerFixture f(GetParam().createdAt);
    for (int64_t ms : GetParam().frames) f.FrameAt(ms);
    EXPECT_EQ(f.Count("second"), GetParam().expectedSeconds);
    EXPECT_EQ(f.Count("tick"), static_cast<int>(GetParam().frames.size()));
}

// The event depends on the whole second changing, not on a second having passed. 700 to 1600 goes
// from second 0 to 1 and raises after 900 ms, while 1050 to 1950 is also 900 ms but stays in
// second 1. 500 to 3700 crosses three boundaries in one frame and still raises once.
INSTANTIATE_TEST_SUITE_P(
    Cases, OneSecondTick,
    ::testing::Values(SecondCase{"StraddlingASecondRaisesOnce", 700, {1600}, 1},
                      SecondCase{"WithinOneSecondRaisesNone", 1050, {1950}, 0},
                      SecondCase{"LandingOnTheSecondRaises", 100, {1000}, 1},
                      SecondCase{"AFrameLongerThanASecondRaisesOnce", 500, {3700}, 1},
                      SecondCase{"ManyFramesOneBoundary", 1900, {1950, 2000, 2050, 2900}, 1},
                      // 3 days of up-time: float seconds would round these 16 ms frames away.
                      SecondCase{"LongUpTimeKeepsFrames", 259200000 - 20, {259200000 - 4, 259200000 + 12}, 1}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Timer, TickThenSecondInAFrameAndPostTickAfterEveryUpdate) {
    TimerFixture f(900);
    f.world.FindObjectByName("Loop")->AddComponentWith<UpdateRecorder>([&](UpdateRecorder& r) { r.journal = &f.journal; });
    f.FrameAt(1000);
    EXPECT_EQ(f.journal.lines, (std::vector<std::string>{"tick", "second", "update", "post"}));
}

// The frame from 100 to 600 ms adds nothing to scaled time, which stays at 0.1 s, while unscaled
// time reaches 0.6 s.
TEST(Timer, NegativeTimeScaleReadsZeroAndStopsScaledTimeOnly) {
    TimerFixture f(0);
    f.FrameAt(100);
    EXPECT_FLOAT_EQ(f.timer->Time(), 0.1f);
    f.timer->SetTimeScale(-1.0f);
    EXPECT_EQ(f.timer->TimeScale(), 0.0f);
    f.FrameAt(600);
    EXPECT_FLOAT_EQ(f.timer->Time(), 0.1f);
    EXPECT_EQ(f.timer->DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(f.timer->UnscaladeTime(), 0.6f);
}

TEST(Timer, ScaledDeltaFollowsTheTimerScaleNotTheEngines) {
    TimerFixture f(0);
    f.world.time().timeScale = 0.0f;  // the engine's pause does not reach the timer
    f.timer->SetTimeScale(0.5f);
    f.FrameAt(200);
    EXPECT_FLOAT_EQ(f.timer->DeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(f.timer->UnscaladeTime(), 0.2f);
}

// The static call takes no world, so this one is made current first. FrameAt is avoided on
// purpose: the world ticks while the device clock stands still, which separates the two times.
TEST(Timer, StaticTimeIsTheEnginesGameClock) {
    TimerFixture f(0);
    f.world.MakeCurrent();
    for (int i = 0; i < 30; ++i) f.world.Tick(1.0f / 60);
    EXPECT_NEAR(Timer::time(), static_cast<float>(f.world.time().time), 1e-6);
    EXPECT_EQ(f.timer->Time(), 0.0f) << "the device clock did not move";
}

}  // namespace

namespace {

// Three days are 259200 s, where neighbouring floats lie 1/64 s apart. Subtracting times held as
// float seconds would give 0.015625 instead of 0.016, an error far above the 1e-6 allowed here.
TEST(Timer, DeltaKeepsItsMillisecondsAfterDaysOfUpTime) {
    const int64_t threeDays = 3LL * 24 * 3600 * 1000;
    TimerFixture f(threeDays);
    f.FrameAt(threeDays + 16);
    EXPECT_NEAR(f.timer->DeltaTime(), 0.016f, 1e-6);
}

}  // namespace
