// The developer panel: F1 opens and closes it; a whole level number of at least 1 loads
// that level through the match driver, anything else changes nothing.
#include <gtest/gtest.h>

#include "GameFlowFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/ui.h"
#include "game/DebugView.h"
#include "ui/LoseView.h"
#include "ui/PlayView.h"
#include "ui/StartView.h"
#include "ui/WinView.h"

namespace {

// Creates a DebugView on the fixture's world and works it as a developer would: by key presses
// stepped through frames, by text put in its fields and by its own operations. What the panel did
// is then read back from UserData::current and from the GameFlow. The panel comes after
// BuildAndLoad because the fixture builds the game scene without one. One test needs no world at
// all: it feeds plain frame lengths to FrameTimes and checks the figures and the line of text made
// from them.
class DebugTest : public GameFlowTest {};

TEST_F(DebugTest, F1OpensThePanelWithTheLevelAndClosesItAgain) {
    BuildAndLoad();
    DebugView& debug = DebugView::Create(t.world);
    // The profile changes after level 1 was loaded, so the "4" read below has to come from the
    // profile as it stands when the panel opens.
    UserData::current->level = 4;
    auto& input = engine::input::Input::Of(t.world);
    input.KeyDown(engine::input::Key::F1);
    t.Step();
    input.KeyUp(engine::input::Key::F1);
    EXPECT_TRUE(debug.isOpen());
    EXPECT_EQ(debug.inputField->text(), "4");
    t.Step();
    EXPECT_TRUE(debug.isOpen()) << "held, not pressed again";
    input.KeyDown(engine::input::Key::F1);
    t.Step();
    EXPECT_FALSE(debug.isOpen());
}

// The cases share one scene and run in order, so a refused text is expected to keep the level of
// the case before it: "0" and "" both leave the 2 that the first case set.
TEST_F(DebugTest, LoadMapLoadsOnlyAWholeLevelNumberOfAtLeastOne) {
    struct Case {
        const char* text;
        int level;
        bool reloaded;
    };
    BuildAndLoad({{MakeTestLevel("Level_01", {}), 0.0f}, {MakeTestLevel("Level_02", {}), 0.0f}});
    DebugView& debug = DebugView::Create(t.world);
    debug.Open();
    for (Case c : {Case{"2", 2, true}, Case{"0", 2, false}, Case{"", 2, false}, Case{"5", 5, true}}) {
        SCOPED_TRACE(c.text);
        t.RunFor(2.0);  // any level change has finished
        // The old level is kept only as an address to compare with, never read through, since a
        // load may destroy it.
        const LevelController* before = flow->levelInstance.get();
        debug.inputField->SetText(c.text);
        debug.LoadMap();
        EXPECT_EQ(UserData::current->level, c.level);
        EXPECT_EQ(flow->levelInstance.get() != before, c.reloaded);
        if (c.reloaded) {
            // Two templates take turns, counted from level 1: level 2 gives (2 - 1) % 2 = 1, and
            // level 5 gives (5 - 1) % 2 = 0.
            EXPECT_EQ(flow->levelTemplateIndex(), (c.level - 1) % 2);
        }
    }
}

TEST_F(DebugTest, SetCoinSetsTheBalanceAndShowsIt) {
    BuildAndLoad();
    DebugView& debug = DebugView::Create(t.world);
    // A start value no balance here has, so 750 below proves that the callback ran.
    int shown = -1;
    debug.OnCashUpdated = [&](int coin) { shown = coin; };
    debug.Open();
    debug.inputCoin->SetText("750");
    debug.SetCoin();
    EXPECT_EQ(UserData::current->coin, 750);
    EXPECT_EQ(shown, 750);
}

// Frame lengths go in as seconds; the mean and the worst are compared in milliseconds.
TEST(DebugFrameTimes, KeepTheLastSecondOfFrames) {
    struct Case {
        const char* name;
        std::vector<float> frames;
        float fps, meanMs, worstMs;
    };
    std::vector<float> hitchThenSmooth{0.5f};
    // 70 frames of 1/60 s last about 1.17 s, which pushes the 0.5 s frame out of the kept second
    // and leaves an even 16.7 ms.
    hitchThenSmooth.insert(hitchThenSmooth.end(), 70, 1.0f / 60);  // the hitch is over a second ago
    // 30 frames of 1/60 s and one of 0.1 s make 31 frames in 0.6 s: about 51.7 frames per second,
    // a mean of 19.4 ms and a worst of 100 ms, all inside the kept second.
    std::vector<float> smoothThenHitch(30, 1.0f / 60);
    smoothThenHitch.push_back(0.1f);
    for (const Case& c : {Case{"none yet", {}, 0, 0, 0}, Case{"a paused clock adds nothing", {0.0f, 0.0f}, 0, 0, 0},
                          Case{"old frames drop out", hitchThenSmooth, 60, 16.7f, 16.7f},
                          Case{"a recent hitch is the worst", smoothThenHitch, 31 / 0.6f, 0.6f / 31 * 1000, 100}}) {
        FrameTimes times;
        for (float f : c.frames) times.Add(f);
        EXPECT_NEAR(times.framesPerSecond(), c.fps, 0.5f) << c.name;
        EXPECT_NEAR(times.mean() * 1000, c.meanMs, 0.1f) << c.name;
        EXPECT_NEAR(times.worst() * 1000, c.worstMs, 0.1f) << c.name;
    }
    FrameTimes steady;
    for (int i = 0; i < 60; ++i) steady.Add(0.02f);
    EXPECT_EQ(DebugView::StatsText(steady, 43), "50 FPS  20.0 ms (worst 20.0)  43 DRAWS");
}

TEST_F(DebugTest, TheOpenPanelShowsTheFrameStatistics) {
    BuildAndLoad();
    DebugView& debug = DebugView::Create(t.world);
    debug.Open();
    t.Step();
    t.Step();
    // Only the fixed word is looked for, because the numbers around it depend on the frames drawn.
    EXPECT_NE(debug.stats->text.find("DRAWS"), std::string::npos) << debug.stats->text;
}

// A jump from any moment of a match lands on a clean start screen: nothing of the match
// (countdown, clock, pending win screen, result screens) goes on over the new level.
TEST_F(DebugTest, LoadMapFromAnyMomentOfAMatchLeavesOnlyTheStartScreen) {
    enum class Moment { Countdown, Clock, WinPending, WinShown, LoseShown };
    BuildAndLoad({{MakeTestLevel("Level_01", {}), 0.0f}, {MakeTestLevel("Level_02", {}), 0.0f}});
    DebugView& debug = DebugView::Create(t.world);
    // Each round starts from the level that the jump of the round before left, so leftovers of one
    // match would also show in the next.
    for (Moment m : {Moment::Countdown, Moment::Clock, Moment::WinPending, Moment::WinShown, Moment::LoseShown}) {
        SCOPED_TRACE(static_cast<int>(m));
        ASSERT_TRUE(t.RunUntil([&] { return !flow->isLevelChanging(); }, 3.0));
        // With nobody caught, the end of the clock loses a Seek match and wins a Hide match, so
        // the mode alone picks the result screen.
        StartMatch(m == Moment::LoseShown ? GameMode::Seek : GameMode::Hide);
        if (m != Moment::Countdown) RunToClock();
        if (m == Moment::WinPending || m == Moment::WinShown || m == Moment::LoseShown) {
            // Cuts the clock to its last hundredth of a second, so the match ends by the normal
            // time-out without playing the full duration.
            flow->time = 0.01f;
            t.Step();
            t.Step();
            ASSERT_TRUE(flow->gameEnd);
        }
        // WinPending skips this wait, so its jump comes while the three seconds before the win
        // screen are still running.
        if (m == Moment::WinShown) {
            ASSERT_TRUE(t.RunUntil([&] { return flow->winView->isOpen(); }, 4.0));
        }
        debug.Open();
        debug.inputField->SetText("2");
        debug.LoadMap();
        t.RunFor(6.0);  // past any countdown or win-screen delay
        EXPECT_TRUE(flow->startView->isOpen());
        EXPECT_FALSE(flow->isPlaying);
        EXPECT_FALSE(flow->isCountdownPlayingTime);
        EXPECT_FALSE(flow->playView->topObject->activeSelf()) << "the clock bar";
        EXPECT_FALSE(flow->playView->textCountdown->rectTransform().parentRect()->gameObject().activeSelf());
        EXPECT_FALSE(flow->winView->isOpen());
        EXPECT_FALSE(flow->loseView->isOpen());
        EXPECT_FALSE(flow->blocker->activeSelf());
        // The roster is asked again here, after the load, so this is the seeker now in play and
        // not the one from the match.
        EXPECT_FALSE(seeker().isPlaying) << "the new level's seeker waits for a match";
    }
}

TEST_F(DebugTest, TheSpaceKeySwapsHiderZeroOnlyWhenThePanelsSwitchIsOn) {
    BuildAndLoad();
    DebugView& debug = DebugView::Create(t.world);
    auto& input = engine::input::Input::Of(t.world);
    // The key is let go and a frame is run after each press, so that the next call counts as a new
    // press.
    auto pressSpace = [&] {
        input.KeyDown(engine::input::Key::Space);
        t.Step();
        input.KeyUp(engine::input::Key::Space);
        t.Step();
    };
    StartMatch(GameMode::Hide);
    // Hiders are told apart by address: a swap puts another object at index 0.
    const Hider* before = &hider(0);
    pressSpace();
    EXPECT_EQ(&hider(0), before) << "off by default: the match keeps its player";
    debug.ToggleDeveloperKeys();
    EXPECT_TRUE(flow->developerKeys);
    pressSpace();
    EXPECT_NE(&hider(0), before);
    debug.ToggleDeveloperKeys();
    EXPECT_FALSE(flow->developerKeys);
}

}  // namespace
