// What the bot and the match runner do between matches: the bot closes advertisements and
// picks the roles in turn as a player would; the runner closes a rating dialog once, even
// when its close waits for an interstitial.
#include <gtest/gtest.h>

#include <vector>

#include "../game/GameFlowFixture.h"
#include "../services/ServicesFixture.h"
#include "bot/AutoplayBot.h"
#include "bot/MatchPlayer.h"
#include "engine/platform/services/AdScreen.h"
#include "replay/ReplayView.h"
#include "services/AdManager.h"
#include "ui/LoseView.h"
#include "ui/RateView.h"
#include "ui/StartView.h"

namespace {

using engine::platform::AdScreen;

class AroundMatchesTest : public GameFlowTest {
public:
    // The game scene with the ad screen and the scripted ad service; a shown advertisement
    // stays up until someone taps its close control.
    void BuildWithAds() {
        UseGameServices(t.world);
        sim().def().interstitialSeconds = 1.0;
        sim().def().headlessCloseDelaySeconds = 1e6;
        screen = &AdScreen::Install(t.world);
        FailFirstRemoteFetch();  // no rating levels, minimum ad level 1
        BuildAndLoad();
    }
    // The ad manager up with an interstitial loaded and its gate open.
    AdManager& ReadyInterstitial() {
        AdManager& ads = AdManager::Instance();
        EXPECT_TRUE(t.RunUntil([&] { return sim().IsInterstitialReady(ads.InterstitialAdUnitId); }, 5.0));
        ads.doneAdsInterval = true;
        return ads;
    }
    engine::platform::Services& services() { return engine::platform::Services::Of(t.world); }
    engine::platform::AdSimulator& sim() { return services().adSimulator(); }

    AdScreen* screen = nullptr;
};

TEST_F(AroundMatchesTest, TheBotClosesAnInterstitialOnceItsCloseControlShows) {
    BuildWithAds();
    AttachAutoplayBot(*flow);
    int closed = 0;
    ReadyInterstitial().ShowInterstitialAd([&] { ++closed; });
    ASSERT_TRUE(screen->adVisible());
    t.RunFor(0.5);
    EXPECT_TRUE(screen->adVisible()) << "no close control during the countdown";
    ASSERT_TRUE(t.RunUntil([&] { return !screen->adVisible(); }, 3.0)) << "the bot never closed it";
    t.RunFor(0.1);  // the service reports the close on a later frame
    EXPECT_EQ(closed, 1);
}

TEST_F(AroundMatchesTest, WithoutAGivenModeTheBotPicksHideAndSeekInTurn) {
    BuildWithAds();
    AttachAutoplayBot(*flow);
    std::vector<GameMode> modes;
    flow->OnMatchEnd.Attach([&](const MatchResult& r) { modes.push_back(r.mode); });
    for (int match = 0; match < 3; ++match) {
        ASSERT_TRUE(t.RunUntil([&] { return flow->isPlaying; }, 4.0)) << "the bot picks a role";
        flow->OnTimeOut();
        t.Step();
        flow->OnReplay();
    }
    EXPECT_EQ(modes, (std::vector<GameMode>{GameMode::Hide, GameMode::Seek, GameMode::Hide}));
}

TEST_F(AroundMatchesTest, TheRunnerClosesARatingDialogOnceWhileItsInterstitialShows) {
    BuildWithAds();
    MatchPlayer runner(flow, 0);
    auto step = [&](double seconds) {
        const double until = t.world.time().time + seconds;
        while (t.world.time().time < until) {
            t.Step();
            runner.AfterFrame(t.world);
        }
    };
    ReadyInterstitial();
    int closeActions = 0;
    flow->rateView->Open();
    flow->rateView->CloseAction = [&] { ++closeActions; };
    step(MatchPlayer::kDialogPause + 0.2);
    ASSERT_TRUE(screen->adVisible()) << "the dialog's close asked for the interstitial";
    step(3.0);
    EXPECT_EQ(closeActions, 0) << "closed a second time behind the advertisement";
    EXPECT_TRUE(flow->rateView->isOpen());
    sim().CloseAd();
    step(1.0);
    EXPECT_EQ(closeActions, 1);
    EXPECT_FALSE(flow->rateView->isOpen());
}

TEST_F(AroundMatchesTest, TheBotWatchesTheReplayOfItsFirstLossOnlyAndTheRunnerGoesOn) {
    BuildWithAds();
    AttachAutoplayBot(*flow);
    MatchPlayer runner(flow, 0);
    auto step = [&] {
        t.Step();
        runner.AfterFrame(t.world);
    };
    auto until = [&](const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) step();
        return done();
    };
    auto lose = [&] {
        flow->OnPlayModeHide();
        ASSERT_TRUE(until([&] { return flow->isCountdownPlayingTime; }, 600));
        for (auto& h : *roster().hiders)
            if (h->isPlayer) h->GetCaught();
        ASSERT_TRUE(flow->loseView->isOpen());
    };
    lose();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(until([&] { return flow->replayView->isOpen(); }, 120)) << "the bot never tapped SEE HOW";
    ASSERT_TRUE(until([&] { return flow->loseView->isOpen(); }, 60 * 15)) << "the bot never left the replay";
    EXPECT_FALSE(flow->replayView->isOpen());
    // The runner replays the level; the bot lets the next loss's replay be.
    ASSERT_TRUE(until([&] { return !flow->loseView->isOpen() && flow->startView && !flow->gameEnd; }, 600));
    ASSERT_TRUE(until([&] { return !flow->isPlaying; }, 600));
    lose();
    if (HasFatalFailure()) return;
    EXPECT_FALSE(until([&] { return flow->replayView->isOpen(); }, 120));
}

}  // namespace
