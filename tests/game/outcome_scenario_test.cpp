// What the player's choices between matches do on the game scene: every route out of the
// win, lose and start screens with its advertisement step, saved level and placement of the
// next level; the interstitial minimum level, the rating level, the attribution milestones
// and the start-screen booster.
#include <functional>
#include <string>

#include "GameFlowFixture.h"
#include "boosters/Boosters.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/platform/services/Services.h"
#include "engine/ui/ui.h"
#include "services/AdManager.h"
#include "services/RemoteConfigControl.h"
#include "ui/LoseView.h"
#include "ui/RateView.h"
#include "ui/StartView.h"
#include "ui/ToastMessage.h"
#include "ui/WinView.h"

namespace {

using engine::platform::AdSimulator;
using engine::platform::Services;

// The game scene with the phone-service stand-ins from the game's settings: the ad simulator
// scripted (every load fills), short advertisements, and no interstitial interval, so every
// interstitial request that is made finds one ready.
class OutcomeTest : public GameFlowTest {
public:
    // The order matters: the settings go into the application before Services is configured from
    // them, the simulator is tuned before the scene is built, and the remote values are replaced
    // after the first fetch has brought its own.
    void SetUp() override {
        std::string error;
        const char* content = std::getenv("HIDESEEK_CONTENT");
        auto loaded = engine::platform::Settings::Load(std::string(content ? content : "content") + "/settings.json", &error);
        ASSERT_TRUE(loaded) << error;
        settings = *loaded;
        engine::platform::Application::Of(t.world).SetSettings(settings);
        Services::Of(t.world).Configure({.settings = settings, .contentDirectory = {}, .dataDirectory = {}});
        sim().SetScripted(true);
        sim().def().interstitialSeconds = 0.5;
        sim().def().rewardedSeconds = 0.5;
        sim().def().headlessCloseDelaySeconds = 0.1;
        RemoteConfigControl::ResetSharedValues();
        RemoteConfigControl::interstitialAds_Interval = 0;  // the start delay
        // These handlers are static, so one left by an earlier test would otherwise still be
        // attached here.
        AdManager::rewardedAdSucceededEvent = nullptr;
        AdManager::interstitialAdClosedEvent = nullptr;
        BuildAndLoad();
        // A fatal assertion inside a helper returns from that helper alone, so the caller has to
        // ask before it goes on with a scene that may not exist.
        if (HasFatalFailure()) return;
        // The remote values arrive with the first fetch; then the test's own take over.
        t.RunUntil([] { return RemoteConfigControl::Instance().isDataFetched; }, 3.0);
        RemoteConfigControl::interstitialAds_Interval = 0;
        RemoteConfigControl::interstitialAds_MinLevel = 1;
        // With no rating levels a move to the next level cannot stop at the rating dialog; the
        // rating tests fill the list themselves.
        RemoteConfigControl::rateLevels.clear();
        ASSERT_TRUE(t.RunUntil([&] { return AdsReady(); }, 5.0));
        ASSERT_TRUE(t.RunUntil([&] { return !flow->isLevelChanging(); }, 3.0));
        // Attached last, so the list holds what a test causes and nothing from building the scene.
        flow->OnAttributionSent.Attach([this](int level, const std::string& token) {
            attributions.push_back({level, token});
        });
    }
    // The shared values are static and outlive the fixture; without the reset the next test would
    // inherit the zero interval and the minimum level of 1.
    void TearDown() override { RemoteConfigControl::ResetSharedValues(); }

    AdSimulator& sim() { return Services::Of(t.world).adSimulator(); }
    // Ready means that the interval gate is open and that both kinds of advertisement are loaded.
    bool AdsReady() {
        AdManager& ads = AdManager::Instance();
        return ads.doneAdsInterval && sim().IsInterstitialReady(ads.InterstitialAdUnitId) &&
               sim().IsRewardedAdReady(ads.RewardedAdUnitId);
    }
    // Both counters come from the saved user data, so the tests compare them before and after a
    // step and do not expect absolute values.
    int interstitials() const { return UserData::current->fullAdsCount; }
    int rewards() const { return UserData::current->rewardAdsCount; }
    // A level has been placed and framed, and no advertisement is up.
    bool Settled() {
        return flow->levelInstance && flow->startView->isOpen() && !flow->isLevelChanging() && !sim().presentation() &&
               AdsReady();
    }
    // The message prints the conditions of Settled one by one, so a timeout shows which of them
    // was missing. Being an assertion in a helper, it does not end the calling test.
    void WaitSettled() {
        ASSERT_TRUE(t.RunUntil([&] { return Settled(); }, 8.0))
            << "level " << static_cast<bool>(flow->levelInstance) << " start " << flow->startView->isOpen() << " changing "
            << flow->isLevelChanging() << " ad up " << (sim().presentation() != nullptr) << " ads ready " << AdsReady()
            << " gate " << AdManager::Instance().doneAdsInterval;
    }

    // Cuts the match short instead of playing it out: after RunToClock a hundredth of a second is
    // left, and the timeout then opens the win screen.
    void WinMatch() {
        StartMatch(GameMode::Hide);
        RunToClock();
        flow->time = 0.01f;  // a Hide match that times out is won
        ASSERT_TRUE(t.RunUntil([&] { return flow->winView->isOpen(); }, 5.0));
    }
    // The modes are lost in different ways: in Hide by the first hider being caught, in Seek by
    // the time running out.
    void LoseMatch(GameMode mode = GameMode::Hide) {
        StartMatch(mode);
        RunToClock();
        if (mode == GameMode::Hide) hider(0).GetCaught();
        else flow->time = 0.01f;  // too few caught
        ASSERT_TRUE(t.RunUntil([&] { return flow->loseView->isOpen(); }, 2.0));
    }
    // Clicks whichever booster the screen offers, so a route does not depend on which one was
    // picked. The numbers here are the lose screen's own: 1 is the wall booster, while
    // OnPlayWithBooster(1) gives invisibility.
    void ClickOfferedLoseBooster() {
        LoseView& lose = *flow->loseView;
        switch (lose.offeredBooster()) {
            case 0: lose.SpeedUpButtonClicked(); break;
            case 1: lose.IgnoreWallButtonClicked(); break;
            default: lose.InvisibleButtonClicked(); break;
        }
    }

    // Kept after SetUp because the attribution tests look up the expected tokens in it.
    engine::platform::Settings settings;
    // Level and token of each attribution, in the order they were sent.
    std::vector<std::pair<int, std::string>> attributions;
};

// ---- Every route between matches ----------------------------------------------------------

enum class From { Win, Lose, LoseAfterReplay, Start };
// The advertisement a route must show. None is checked as strictly as the others: a rise of either
// counter fails the case.
enum class Ad { None, Interstitial, Rewarded };
// InPlace is a new level instance at the old position, Further a new instance one level spacing
// on, and Unchanged the very same instance where it was.
enum class Placed { InPlace, Further, Unchanged };

// One row of the table below: how the screen is reached, what the player picks there, and what
// must have changed afterwards.
struct RouteCase {
    const char* name;
    From from;
    // Takes the fixture as an argument because the table is built before any fixture exists. The
    // functions are not members, so what they use of the fixture has to be public.
    std::function<void(OutcomeTest&)> choose;
    Ad ad;
    int levelDelta;
    Placed placed;
    bool matchStarts;  // a match runs afterwards (on the same or the reloaded level)
};

class Routes : public OutcomeTest, public ::testing::WithParamInterface<RouteCase> {};

// Reaches the screen, notes the state, makes the choice, waits for the state the route should end
// in, and then compares.
TEST_P(Routes, LeaveTheScreenWithTheirAdStepLevelAndPlacement) {
    const RouteCase& c = GetParam();
    if (c.from == From::Win) WinMatch();
    if (c.from == From::Lose) LoseMatch();
    if (c.from == From::LoseAfterReplay) {
        // Lost, replayed and lost again: the level now stands where a replay put it, which is what
        // separates this start from From::Lose.
        LoseMatch();
        flow->loseView->ReplayButtonClicked();
        WaitSettled();
        LoseMatch();
        ASSERT_TRUE(flow->loseView->nextButton->activeSelf()) << "level 1 lost after a replay offers next";
    }
    if (HasFatalFailure()) return;
    // Without a loaded advertisement a route could miss its step for a reason that has nothing to
    // do with the route.
    ASSERT_TRUE(t.RunUntil([&] { return AdsReady(); }, 3.0));

    // Noted after the screen is reached, since a replay on the way there shows an interstitial and
    // replaces the level, and neither may count for the route under test.
    const int level0 = flow->level();
    const float z0 = flow->levelPosition.z;
    const int inter0 = interstitials(), rewards0 = rewards();
    engine::Ref<LevelController> before = flow->levelInstance;
    c.choose(*this);
    if (c.matchStarts) {
        // A route that reloads must also be seen with a new instance, or the wait could end on the
        // old level. For Unchanged that condition would never come true, so it is left out.
        const bool reloads = c.placed != Placed::Unchanged;
        ASSERT_TRUE(t.RunUntil([&] {
            return flow->isPlaying && !flow->gameEnd && !sim().presentation() &&
                   (!reloads || (flow->levelInstance && flow->levelInstance.get() != before.get()));
        }, 8.0)) << c.name;
    } else {
        // Settled cannot tell the old level from the new one, so the instance is compared as well.
        ASSERT_TRUE(t.RunUntil([&] { return Settled() && flow->levelInstance.get() != before.get(); }, 8.0)) << c.name;
    }

    EXPECT_EQ(flow->level(), level0 + c.levelDelta) << c.name;
    // For interstitials it is enough that the count rose or did not; rewarded advertisements must
    // have grown by exactly one or not at all.
    EXPECT_EQ(interstitials() > inter0, c.ad == Ad::Interstitial) << c.name;
    EXPECT_EQ(rewards() - rewards0, c.ad == Ad::Rewarded ? 1 : 0) << c.name;
    switch (c.placed) {
        case Placed::InPlace: {
            EXPECT_NEAR(flow->levelPosition.z, z0, 1e-4) << c.name;
            break;
        }
        case Placed::Further: {
            // With a spacing of 40, a level that stood at z = 40 is followed by one at z = 80.
            EXPECT_NEAR(flow->levelPosition.z, z0 + GameFlow::kLevelSpacing, 1e-4) << c.name;
            break;
        }
        case Placed::Unchanged: {
            EXPECT_EQ(flow->levelInstance.get(), before.get()) << c.name;
            EXPECT_NEAR(flow->levelPosition.z, z0, 1e-4) << c.name;
            break;
        }
    }
    EXPECT_FALSE(flow->winView->isOpen()) << c.name;
    EXPECT_FALSE(flow->loseView->isOpen()) << c.name;
    // The other routes need no check here, because Settled has already required the start screen
    // to be open.
    if (c.matchStarts) {
        EXPECT_FALSE(flow->startView->isOpen()) << c.name;
    }
}

// The name becomes the end of the test's name, so it has to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    BetweenMatches, Routes,
    ::testing::Values(
        RouteCase{"win_replay", From::Win, [](OutcomeTest& f) { f.flow->winView->ReplayButtonClicked(); }, Ad::Interstitial, 0,
                  Placed::InPlace, false},
        RouteCase{"win_next", From::Win, [](OutcomeTest& f) { f.flow->winView->NextButtonClicked(); }, Ad::Interstitial, 1,
                  Placed::Further, false},
        RouteCase{"lose_replay", From::Lose, [](OutcomeTest& f) { f.flow->loseView->ReplayButtonClicked(); },
                  Ad::Interstitial, 0, Placed::InPlace, false},
        RouteCase{"lose_skip", From::Lose, [](OutcomeTest& f) { f.flow->loseView->SkipButtonClicked(); }, Ad::Rewarded, 1,
                  Placed::Further, false},
        RouteCase{"lose_next_after_a_replay", From::LoseAfterReplay,
                  [](OutcomeTest& f) { f.flow->loseView->NextButtonClicked(); }, Ad::Interstitial, 1, Placed::Further, false},
        // A freshly placed level lost: the copy goes 40 units on; a replayed one: in place.
        RouteCase{"lose_booster_fresh_level", From::Lose, [](OutcomeTest& f) { f.ClickOfferedLoseBooster(); }, Ad::Rewarded,
                  0, Placed::Further, true},
        RouteCase{"lose_booster_replayed_level", From::LoseAfterReplay, [](OutcomeTest& f) { f.ClickOfferedLoseBooster(); },
                  Ad::Rewarded, 0, Placed::InPlace, true},
        RouteCase{"start_hide", From::Start, [](OutcomeTest& f) { f.flow->startView->buttonHide->onClick.Invoke(); }, Ad::None,
                  0, Placed::Unchanged, true},
        RouteCase{"start_seek", From::Start, [](OutcomeTest& f) { f.flow->startView->buttonSeek->onClick.Invoke(); }, Ad::None,
                  0, Placed::Unchanged, true},
        RouteCase{"start_booster", From::Start,
                  [](OutcomeTest& f) {
                      // Goes through the button's click event and not the view's method, so the
                      // wiring of the offered button is tested too.
                      StartView& s = *f.flow->startView;
                      s.boosterButtons[s.offeredBooster()]->GetComponent<engine::ui::Button>()->onClick.Invoke();
                  },
                  Ad::Rewarded, 0, Placed::Unchanged, true}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- Interstitials and the minimum level --------------------------------------------------

TEST_F(OutcomeTest, BelowMinimumLevelThreeReplaysAndMovesShowNoInterstitial) {
    RemoteConfigControl::interstitialAds_MinLevel = 3;
    struct Step {
        const char* what;
        int level;     // saved level before the step
        bool next;     // OnNext, else OnReplay
        bool asks;
    };
    // The level being left decides: 2 -> 3 shows nothing although it arrives at the minimum level,
    // while 3 -> 4 shows one.
    const Step steps[] = {
        {"replay 1", 1, false, false}, {"1 -> 2", 1, true, false}, {"replay 2", 2, false, false},
        {"2 -> 3", 2, true, false},    {"replay 3", 3, false, true}, {"3 -> 4", 3, true, true},
    };
    for (const Step& s : steps) {
        // Written directly, so a row does not depend on where the row before it ended.
        UserData::current->level = s.level;
        const int before = interstitials();
        if (s.next) flow->OnNext();
        else flow->OnReplay();
        // Also waits for the next interstitial to load, so a row without one is due to the level
        // rule.
        WaitSettled();
        EXPECT_EQ(interstitials() > before, s.asks) << s.what;
        EXPECT_EQ(flow->level(), s.level + (s.next ? 1 : 0)) << s.what;
    }
}

// ---- Rating level -------------------------------------------------------------------------

TEST_F(OutcomeTest, CompletingLevelTwoOpensTheRatingDialogBeforeLevelThree) {
    // Level 3 is on the list, so the move from 2 to 3 has to ask.
    RemoteConfigControl::rateLevels = {3, 10, 20};
    UserData::current->level = 2;
    UserData::current->rated = false;
    engine::Ref<LevelController> before = flow->levelInstance;
    // Nothing is stepped between this call and the checks: the dialog, the saved level and the
    // attribution must all be there when it returns.
    flow->OnNext();
    EXPECT_TRUE(flow->rateView->isOpen());
    EXPECT_EQ(flow->level(), 3);
    ASSERT_EQ(attributions.size(), 1u);
    EXPECT_EQ(attributions[0].first, 2) << "sent at once, not when the dialog closes";
    EXPECT_EQ(attributions[0].second, settings.GetString("attributionTokenLevel2"));
    t.RunFor(1.0);
    EXPECT_EQ(flow->levelInstance.get(), before.get()) << "the next level waits for the dialog";
    flow->rateView->Close();
    ASSERT_TRUE(t.RunUntil([&] { return Settled(); }, 8.0));
    EXPECT_NE(flow->levelInstance.get(), before.get());
}

TEST_F(OutcomeTest, BeforeAnyRemoteFetchNoRatingDialogComes) {
    // An empty list stands for the state before a fetch, since SetUp has already waited for one.
    RemoteConfigControl::rateLevels.clear();
    UserData::current->level = 2;
    flow->OnNext();
    EXPECT_FALSE(flow->rateView->isOpen());
    WaitSettled();
    EXPECT_EQ(flow->level(), 3);
}

TEST_F(OutcomeTest, ARatedGameNeverAsksAgain) {
    RemoteConfigControl::rateLevels = {3, 10, 20};
    UserData::current->rated = true;
    UserData::current->level = 3;
    // Two conditions count: the level is on the list and the game is not yet rated. Level 3 fails
    // the second here, and level 4 below fails the first.
    EXPECT_FALSE(flow->IsLevelRate());
    UserData::current->rated = false;
    EXPECT_TRUE(flow->IsLevelRate());
    UserData::current->level = 4;
    EXPECT_FALSE(flow->IsLevelRate());
}

// ---- Attribution milestones ---------------------------------------------------------------

TEST_F(OutcomeTest, SkippingMilestoneLevelsSendsTheirAttributionTokens) {
    struct Row {
        int skipped;
        bool sends;
    };
    for (Row r : {Row{7, true}, Row{8, false}, Row{2, true}, Row{4, false}, Row{20, true}}) {
        // Emptied per row, so the size below counts this skip alone.
        attributions.clear();
        UserData::current->level = r.skipped;
        flow->OnSkip();
        WaitSettled();
        EXPECT_EQ(flow->level(), r.skipped + 1);
        ASSERT_EQ(attributions.size(), r.sends ? 1u : 0u) << r.skipped;
        if (r.sends) {
            EXPECT_EQ(attributions[0].first, r.skipped);
            EXPECT_EQ(attributions[0].second, settings.GetString("attributionTokenLevel" + std::to_string(r.skipped)));
            // The comparison above would also hold for two empty strings; the length rules that
            // out.
            EXPECT_EQ(attributions[0].second.size(), 6u);
        }
    }
}

TEST_F(OutcomeTest, ATokenSetOnTheDriverWinsOverTheSetting) {
    flow->attributionTokens[5] = "abc123";
    UserData::current->level = 5;
    flow->OnSkip();
    // Checked without a step in between: the token is sent while OnSkip runs.
    ASSERT_EQ(attributions.size(), 1u);
    EXPECT_EQ(attributions[0].second, "abc123");
}

// ---- Start-screen booster -----------------------------------------------------------------

TEST_F(OutcomeTest, ABoosterNumberOutsideTheTableStartsAPlainHideMatch) {
    // Starts from Seek, so that Hide afterwards proves the call set the mode.
    flow->mode = GameMode::Seek;
    flow->OnPlayWithBooster(5);
    ASSERT_TRUE(t.RunUntil([&] { return flow->isPlaying; }, 5.0));
    EXPECT_EQ(flow->mode, GameMode::Hide);
    EXPECT_FALSE(flow->useSpeedBoost || flow->useInvisibility || flow->useIgnoreWall);
    // Long enough for the character start, when a booster wrongly handed out would begin to run.
    t.RunFor(0.6);
    EXPECT_FALSE((SpeedBooster::Instance().runningCount() > 0));
    EXPECT_FALSE((Invisibility::Instance().runningCount() > 0));
    EXPECT_FALSE((IgnoreWall::Instance().runningCount() > 0));
}

TEST_F(OutcomeTest, TheStartBoosterIsAppliedToThePlayersHider) {
    flow->OnPlayWithBooster(1);
    ASSERT_TRUE(t.RunUntil([&] { return flow->isPlaying; }, 5.0));
    EXPECT_EQ(flow->mode, GameMode::Hide);
    t.RunFor(0.6);  // the character start
    EXPECT_TRUE((Invisibility::Instance().runningCount() > 0));
    EXPECT_FALSE(flow->useInvisibility) << "consumed by the match start";
}

TEST_F(OutcomeTest, NoRewardedAdKeepsTheStartScreenWithAToast) {
    // The loaded rewarded advertisement is taken by someone else (on screen now).
    sim().ShowRewardedAd(AdManager::Instance().RewardedAdUnitId);
    ASSERT_FALSE(sim().IsRewardedAdReady(AdManager::Instance().RewardedAdUnitId));
    // The count is shared by all toasts, so the difference is what tells.
    const int toasts = ToastMessage::count();
    flow->OnPlayWithBooster(0);
    EXPECT_EQ(ToastMessage::count(), toasts + 1);
    EXPECT_EQ(ToastMessage::lastMessage(), "Rewarded video is not ready");
    // The other advertisement lasts 0.5 s and closes about 0.1 s later, so two seconds also cover
    // its end, which must not start a match here.
    t.RunFor(2.0);
    EXPECT_TRUE(flow->startView->isOpen());
    EXPECT_FALSE(flow->isPlaying);
    EXPECT_FALSE(flow->useSpeedBoost);
}

TEST_F(OutcomeTest, ABoosterReplayOfASeekMatchRestartsSeekWithTheSeekersBoosters) {
    LoseMatch(GameMode::Seek);
    if (HasFatalFailure()) return;
    // Set by hand in place of a watched advertisement, all three at once, to show which ones a
    // Seek match takes up.
    flow->useInvisibility = true;
    flow->useSpeedBoost = true;
    flow->useIgnoreWall = true;
    flow->OnReplayLevelWithBooster();
    EXPECT_FALSE(flow->isPlaying);
    t.RunFor(0.9);
    EXPECT_FALSE(flow->isPlaying) << "the match starts 1 s after the reload";
    // Together with the 0.9 s above this places the start between 0.9 and 1.2 s after the reload.
    ASSERT_TRUE(t.RunUntil([&] { return flow->isPlaying; }, 0.3));
    EXPECT_EQ(flow->mode, GameMode::Seek);
    // The boosters are looked for once the playing countdown runs, plus one step, and not at the
    // start of the match.
    ASSERT_TRUE(t.RunUntil([&] { return flow->isCountdownPlayingTime; }, 6.0));
    t.Step();
    EXPECT_TRUE((SpeedBooster::Instance().runningCount() > 0));
    EXPECT_TRUE((IgnoreWall::Instance().runningCount() > 0));
    EXPECT_FALSE((Invisibility::Instance().runningCount() > 0));
    EXPECT_TRUE(flow->useInvisibility) << "invisibility stays owed in Seek mode";
}

}  // namespace
