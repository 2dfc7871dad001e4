// Whole matches on the game scene: every end condition of both modes in its order, the
// coins paid, the clock's timeline and the result screens.
#include <functional>

#include "GameFlowFixture.h"
#include "boosters/Boosters.h"
#include "engine/audio/audio.h"
#include "engine/ui/ui.h"
#include "sight/RadarVisualizer.h"
#include "ui/LoseView.h"
#include "ui/PlayView.h"
#include "ui/StartView.h"
#include "ui/WinView.h"

namespace {

// Plays whole matches through the fixture: load, StartMatch, RunToClock, then catches and releases
// made by direct calls, and last the reading of results, coins, states and screens. Each row of
// this table is one way for a match to end, and a single test body runs them all. The results list
// fills from OnMatchEnd, so its size shows that a match was decided exactly once. The tests after
// the table follow one thread each, such as the timeline, rescues, boosters or the buttons of the
// lose screen. Catches wait until the clock runs, and the drivers are off by then, so nothing but
// the test changes the score.
struct EndCase {
    const char* name;
    GameMode mode;
    // May have a fraction, which does not count: 3.9 is met by three catches.
    float minHiderSeekCount;
    // Catches and releases made once the clock runs.
    std::function<void(GameFlowTest&)> play;
    // When false, the play function has to decide the match itself, since only one more frame runs
    // before the checks.
    bool runToTimeOut;
    bool won;
    int caught;      // caughtHiderCount at the decision
    // In Seek each catch pays 5, so six pay 30, and the coins stay even when the match is lost. In
    // Hide, catches pay nothing.
    int coinsPaid;   // into the profile during the match
    // Does not simply mirror the result: when the player's hider is caught the match is lost, yet
    // the seeker is still in Seek.
    Seeker::State seekerState;
    // The default of -1 means that the count does not change after the decision.
    int caughtLater = -1;  // caughtHiderCount after the play, when later catches follow the decision
};

// The rows receive a plain GameFlowTest and cast it to this class to reach Catch. That holds
// because the test object passed to them is an EndConditions.
class EndConditions : public GameFlowTest, public ::testing::WithParamInterface<EndCase> {
public:
    void Catch(int i) { hider(i).GetCaught(); }
};

TEST_P(EndConditions, DecideTheMatchOnceWithItsCoinsAndResultScreen) {
    const EndCase& c = GetParam();
    BuildAndLoad({{MakeTestLevel("Level", {.minHiderSeekCount = c.minHiderSeekCount}), 0.0f}});
    StartMatch(c.mode);
    RunToClock();
    c.play(*this);
    // About 30 s are left on the clock here, so the limit of 40 is reached only if no time-out
    // comes.
    if (c.runToTimeOut) {
        ASSERT_TRUE(t.RunUntil([&] { return flow->gameEnd; }, 40.0));
    }
    t.Step();

    ASSERT_EQ(results.size(), 1u) << c.name;
    EXPECT_EQ(results[0].won, c.won) << c.name;
    EXPECT_EQ(results[0].caught, c.caught) << c.name;
    EXPECT_EQ(flow->caughtHiderCount, c.caughtLater < 0 ? c.caught : c.caughtLater) << c.name;
    EXPECT_EQ(coins(), c.coinsPaid) << c.name;
    EXPECT_EQ(results[0].coins, c.coinsPaid) << c.name;
    EXPECT_EQ(seeker().state, c.seekerState) << c.name;
    EXPECT_TRUE(flow->gameEnd);
    if (c.runToTimeOut) {
        // 5.4 s of countdown and 30.25 s of clock, counted from the start button.
        EXPECT_NEAR(results[0].seconds, 35.65, 0.02) << c.name;
    }

    // A lost match shows the lose screen at once; a won one the win screen after 3 s.
    EXPECT_EQ(flow->loseView->isOpen(), !c.won) << c.name;
    EXPECT_FALSE(flow->winView->isOpen()) << c.name;
    // The blocker is up only during the wait before the win screen; a lost match shows its screen
    // without one.
    EXPECT_EQ(flow->blocker->activeSelf(), c.won) << c.name;
    t.RunFor(3.0);
    EXPECT_EQ(flow->winView->isOpen(), c.won) << c.name;
    EXPECT_FALSE(flow->blocker->activeSelf());

    // Later triggers change nothing.
    flow->OnTimeOut();
    // Both endings are triggered again whatever the mode and result; neither may add a second
    // result or change the coins.
    flow->OnHiderPlayerCaught();
    t.RunFor(0.5);
    EXPECT_EQ(results.size(), 1u) << c.name;
    EXPECT_EQ(coins(), c.coinsPaid) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    BothModes, EndConditions,
    ::testing::Values(
        // The seeker is not stopped when the player is caught: it goes on seeking.
        EndCase{"hide_player_caught", GameMode::Hide, 6, [](GameFlowTest& f) { static_cast<EndConditions&>(f).Catch(0); },
                false, false, 1, 0, Seeker::State::Seek},
        EndCase{"hide_player_caught_after_five_others", GameMode::Hide, 6,
                [](GameFlowTest& f) {
                    auto& e = static_cast<EndConditions&>(f);
                    for (int i = 5; i >= 0; --i) e.Catch(i);  // the player's catch is the sixth
                },
                false, false, 6, 0, Seeker::State::Seek},
        EndCase{"hide_five_others_caught_after_the_player", GameMode::Hide, 6,
                [](GameFlowTest& f) {
                    auto& e = static_cast<EndConditions&>(f);
                    for (int i = 0; i < 6; ++i) e.Catch(i);  // lost at once; the seeker still wins its pose
                },
                false, false, 1, 0, Seeker::State::Win, 6},
        EndCase{"hide_clock_runs_out", GameMode::Hide, 6, [](GameFlowTest&) {}, true, true, 0, 0, Seeker::State::Lose},
        EndCase{"hide_clock_runs_out_with_others_caught", GameMode::Hide, 6,
                [](GameFlowTest& f) {
                    // Losing other hiders does not cost the player a Hide match: with hider 0 free
                    // at the end of the clock it is won, and the seeker ends in Lose.
                    auto& e = static_cast<EndConditions&>(f);
                    e.Catch(1);
                    e.Catch(2);
                },
                true, true, 2, 0, Seeker::State::Lose},
        EndCase{"seek_sixth_catch_wins_at_once", GameMode::Seek, 6,
                [](GameFlowTest& f) {
                    auto& e = static_cast<EndConditions&>(f);
                    // The catches follow each other with no frame between them, so the sixth has
                    // to decide the match inside its own call.
                    for (int i = 0; i < 6; ++i) e.Catch(i);
                },
                false, true, 6, 30, Seeker::State::Win},
        EndCase{"seek_minimum_met_wins_only_at_time_out", GameMode::Seek, 3.9f,
                [](GameFlowTest& f) {
                    auto& e = static_cast<EndConditions&>(f);
                    for (int i = 0; i < 3; ++i) e.Catch(i);
                    // Time for an early win to show itself. Meeting the minimum is not enough
                    // before the clock ends; only catching all six hiders is.
                    f.t.RunFor(1.0);
                    EXPECT_FALSE(f.flow->gameEnd) << "three of a minimum of 3 must wait for the clock";
                },
                true, true, 3, 15, Seeker::State::Win},
        EndCase{"seek_fewer_catches_lose_at_time_out", GameMode::Seek, 3.9f,
                [](GameFlowTest& f) {
                    auto& e = static_cast<EndConditions&>(f);
                    // Two catches stay under the minimum of three, so the time-out loses the
                    // match, but their 10 coins are kept.
                    e.Catch(0);
                    e.Catch(4);
                },
                true, false, 2, 10, Seeker::State::Lose}),
    [](const ::testing::TestParamInfo<EndCase>& test) { return std::string(test.param.name); });

TEST_F(GameFlowTest, HideTimeOutComes3565SecondsAfterTheStartButton) {
    BuildAndLoad();
    StartMatch(GameMode::Hide);
    // Hiders run from 0.5 s, the seeker from the countdown's end at 5.4 s.
    for (auto& h : *roster().hiders) EXPECT_TRUE(h->isPlaying);
    // In Hide the hiders get a head start: they already run while the seeker waits for the
    // countdown.
    EXPECT_FALSE(seeker().isPlaying);
    EXPECT_TRUE(hider(0).isPlayer);
    EXPECT_TRUE(flow->playView->joystick);
    ASSERT_TRUE(t.RunUntil([&] { return flow->isCountdownPlayingTime; }, 6.0));
    EXPECT_NEAR(SinceStart(), 5.4, 0.02);
    EXPECT_TRUE(seeker().isPlaying);
    EXPECT_TRUE(flow->radarForward->gameObject().activeSelf());
    // The player is a hider here, so the radar points at the seeker.
    EXPECT_EQ(flow->radarForward->target(), &seeker().gameObject());
    // The seeker has only just started to play, and with its drivers on it could catch someone and
    // end the match before the clock does.
    StopDrivers();
    // The clock starts with 0.25 s more than the level's 30 s, and 5.4 + 30.25 gives the 35.65
    // checked below.
    EXPECT_NEAR(flow->time, 30.25f, 0.02f);
    ASSERT_TRUE(t.RunUntil([&] { return flow->gameEnd; }, 31.0));
    EXPECT_NEAR(SinceStart(), 35.65, 0.02);
    EXPECT_FALSE(flow->isPlaying);
    for (auto& h : *roster().hiders) {
        EXPECT_EQ(h->state, Hider::State::Win);
        EXPECT_FALSE(h->isPlaying);
    }
    EXPECT_FALSE(seeker().isPlaying);
}

TEST_F(GameFlowTest, ATimeOutAfterThePlayersHiderWasCaughtDoesNothing) {
    BuildAndLoad();
    StartMatch(GameMode::Hide);
    RunToClock();
    // This catch decides the match as lost; the rest of the test tries to turn it into a win by
    // time.
    hider(0).GetCaught();
    EXPECT_FALSE(hider(0).canBeRescued);
    const float frozen = flow->time;
    t.RunFor(40.0);  // far past the end of the clock
    EXPECT_EQ(flow->time, frozen) << "the clock stops when the match is decided";
    flow->OnTimeOut();
    // Longer than the 3 s wait for a win screen, so one started by the late time-out would be open
    // by now.
    t.RunFor(4.0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].won);
    EXPECT_FALSE(flow->winView->isOpen());
    EXPECT_TRUE(flow->loseView->isOpen());
    // The computer's hiders were not stopped.
    EXPECT_TRUE(hider(1).isPlaying);
}

TEST_F(GameFlowTest, ReleasesPayOnlyWhenThePlayersHiderRescues) {
    BuildAndLoad();
    StartMatch(GameMode::Hide);
    RunToClock();
    PlayView& play = *flow->playView;
    hider(2).GetCaught();
    hider(3).GetCaught();
    EXPECT_EQ(flow->caughtHiderCount, 2);
    // Icons are lit by the number of catches and not by hider: index 1 is the second catch,
    // whoever it was.
    EXPECT_EQ(play.imagesCount[1]->color, PlayView::kCaughtHide);

    hider(3).GetReleased(hider(0));  // by the player's hider: 5 coins at once
    EXPECT_EQ(flow->caughtHiderCount, 1);
    EXPECT_EQ(flow->rescuedHiderCount, 1);
    EXPECT_EQ(coins(), 5);
    EXPECT_EQ(play.imagesCount[1]->color, play.colorCountDefault()) << "the latest catch's icon goes dark";

    hider(2).GetReleased(hider(4));  // between computer hiders: no coins
    // The count falls from 1 to 0, so the icon at index 0 goes dark, while the rescue count keeps
    // only the player's own rescue.
    EXPECT_EQ(flow->caughtHiderCount, 0);
    EXPECT_EQ(flow->rescuedHiderCount, 1);
    EXPECT_EQ(coins(), 5);
    EXPECT_EQ(play.imagesCount[0]->color, play.colorCountDefault());

    ASSERT_TRUE(t.RunUntil([&] { return flow->gameEnd; }, 31.0));
    t.RunFor(3.1);
    ASSERT_TRUE(flow->winView->isOpen());
    EXPECT_EQ(flow->winView->textRescue->text, "Rescued 1");
    // One rescue by the player at 5 coins; the release made by hider 4 adds nothing.
    EXPECT_EQ(flow->winView->totalReward(), 5);
}

TEST_F(GameFlowTest, SeekCatchesShowHidersAndPayAndTheWinScreenReportsThem) {
    BuildAndLoad();
    StartMatch(GameMode::Seek);
    EXPECT_TRUE(seeker().isPlayer);
    EXPECT_FALSE(seeker().isPlaying) << "the player's seeker waits for the countdown";
    for (auto& h : *roster().hiders) {
        EXPECT_TRUE(h->isPlaying);
        // In Seek the hiders cannot free each other by themselves; the release further down is a
        // direct call.
        EXPECT_FALSE(h->canRescueOthers);
    }
    RunToClock();
    EXPECT_TRUE(seeker().isPlaying);
    flow->OnCoinCollected(seeker(), 2);   // the player's character
    flow->OnCoinCollected(hider(1), 7);   // not the player's: pays nothing
    EXPECT_EQ(flow->collectedCoin, 2);
    hider(1).GetCaught();
    hider(1).GetReleased(hider(2));        // a release pays nothing and takes nothing back
    // 2 collected coins and 5 for the one catch.
    EXPECT_EQ(coins(), 7);
    // Hider 1 is caught a second time here and pays again.
    for (int i = 0; i < 6; ++i) hider(i).GetCaught();
    // Seven paid catches in all, the repeated one included: 2 + 35 = 37.
    EXPECT_EQ(coins(), 2 + 7 * 5);
    t.RunFor(3.1);
    ASSERT_TRUE(flow->winView->isOpen());
    EXPECT_EQ(flow->winView->textRescue->text, "Found 6");
    // The screen counts hiders found and not catches paid, so it shows 2 + 30 = 32 while the
    // balance above is 37.
    EXPECT_EQ(flow->winView->totalReward(), 2 + 6 * 5);
    for (auto& h : *roster().hiders) EXPECT_FALSE(h->isPlaying);
}

TEST_F(GameFlowTest, OwedBoostersApplyToTheSeekerInSeekAndInvisibilityWaitsForHide) {
    BuildAndLoad();
    // Sets all three as owed before the match. Each flag is cleared once its booster has been
    // applied to a character.
    flow->useSpeedBoost = flow->useIgnoreWall = flow->useInvisibility = true;
    StartMatch(GameMode::Seek);
    RunToClock();
    EXPECT_FALSE(flow->useSpeedBoost);
    EXPECT_FALSE(flow->useIgnoreWall);
    EXPECT_TRUE(flow->useInvisibility) << "invisibility applies to hiders only";
    // One run of each, because the seeker is the only character in Seek that receives them.
    EXPECT_EQ(SpeedBooster::Instance().runningCount(), 1);
    EXPECT_EQ(IgnoreWall::Instance().runningCount(), 1);
    EXPECT_EQ(Invisibility::Instance().runningCount(), 0);

    // The next Hide match applies it; clearing the level stops every booster.
    flow->OnGameEnd();
    // The steps of a replay are made by hand, so that the boosters can be checked after the old
    // level is cleared and before the new one loads.
    flow->isReplay = true;
    flow->ClearLevel();
    EXPECT_EQ(SpeedBooster::Instance().runningCount(), 0);
    EXPECT_EQ(IgnoreWall::Instance().runningCount(), 0);
    flow->LoadLevel();
    t.Step();
    StartMatch(GameMode::Hide);
    EXPECT_FALSE(flow->useInvisibility);
    // The flag outlived both the Seek match and the cleared level, and is used up only now.
    EXPECT_EQ(Invisibility::Instance().runningCount(), 1);
}

TEST_F(GameFlowTest, TheLoseScreenOffersNextOnlyOnAReplayedLevel1) {
    BuildAndLoad();
    // The first round plays level 1 fresh. The second reloads it as a replay in the same scene, so
    // only the replay mark differs when the screen opens.
    for (bool replayed : {false, true}) {
        if (replayed) {
            flow->OnGameEnd();
            flow->isReplay = true;
            flow->ClearLevel();
            flow->LoadLevel();
            t.Step();
        }
        StartMatch(GameMode::Hide);
        RunToClock();
        // Loses the match at once, which opens the lose screen inside this call, so its buttons
        // can be read without running a frame.
        hider(0).GetCaught();
        EXPECT_EQ(flow->loseView->nextButton->activeSelf(), replayed);
        EXPECT_EQ(flow->loseView->skipButton->activeSelf(), !replayed);
        // Closed by hand, because the next round reloads the level without going through the
        // screen's own buttons.
        flow->loseView->Close();
    }
}

}  // namespace
