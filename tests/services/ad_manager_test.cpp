// The advertising gateway against the scripted ad simulator: the interstitial gate and its
// waits, the outcome callbacks of both full-screen formats, load back-off, the banner, the
// counting events and the revenue reports.
#include <cmath>
#include <vector>

#include "ServicesFixture.h"
#include "engine/store/KeyValueStore.h"
#include "profile/StoreKeys.h"

namespace {

using engine::platform::AdFormat;
using engine::platform::AdInfo;

// The tests run the manager in simulated time and judge it by the simulator's state, the profile's
// counters, the local analytics and attribution records, and the order in which the callbacks ran.
// A test usually sets its remote values, starts the manager, steps the world until the gate is
// open and an ad is loaded, then shows an ad and reads the results. SetUp resets the shared remote
// values, so an interval shortened by one test does not reach the next. A new interval has to be
// set before the manager's first frame for its first wait to use it.
class AdManagerTest : public ServicesTest {
protected:
    std::vector<std::string> calls;
    // The label is captured by value because the parameter is gone when the action runs, perhaps
    // many frames later. The action writes to this fixture's list, so it must not outlive the
    // test.
    AdManager::Action Note(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
    // Shows an interstitial through the manager and waits until its closed action ran.
    void ShowAndClose(AdManager& ads) {
        // Both conditions are checked first because a closed gate also runs the closed action;
        // without them the wait below could pass with no ad shown. A failed ASSERT leaves only
        // this helper, not the calling test.
        ASSERT_TRUE(ads.doneAdsInterval);
        ASSERT_TRUE(sim().IsInterstitialReady(ads.InterstitialAdUnitId));
        bool closed = false;
        ads.ShowInterstitialAd([&] { closed = true; });
        ASSERT_TRUE(t.RunUntil([&] { return closed; }, 10.0));
    }
    // Waits until the gate is open and an interstitial is loaded.
    void WaitForInterstitial(AdManager& ads, double timeout = 40.0) {
        // The gate and the load become ready independently, so one predicate has to see both true
        // on the same frame. The default timeout leaves ten seconds beyond the built-in 30 s
        // interval.
        ASSERT_TRUE(t.RunUntil([&] { return ads.doneAdsInterval && sim().IsInterstitialReady(ads.InterstitialAdUnitId); },
                               timeout));
    }
};

TEST_F(AdManagerTest, TheGateStaysClosedForTheIntervalAfterTheFirstFrame) {
    AdManager& ads = StartAds();  // its first frame was the world's first
    EXPECT_FALSE(ads.doneAdsInterval);
    // Subtracting now() lands on 29.5 s of world time however long the loads took. One more second
    // gives 30.5 s, so the 30 s opening is bracketed by half a second on either side.
    t.RunFor(29.5 - now());
    EXPECT_FALSE(ads.doneAdsInterval);
    t.RunFor(1.0);
    EXPECT_TRUE(ads.doneAdsInterval);
}

TEST_F(AdManagerTest, ARequestTenSecondsAfterStartRunsOnlyTheClosedAction) {
    AdManager& ads = StartAds();
    t.RunFor(10.0);
    ads.ShowInterstitialAd(Note("closed"), Note("succeeded"), Note("failed"));
    // No frame has run since the request, so the closed action ran inside the call. A caller that
    // continues its flow from that action is therefore not held up by a closed gate.
    EXPECT_EQ(calls, std::vector<std::string>{"closed"});
    // Three more seconds would expose an ad or a callback that arrives late.
    t.RunFor(3.0);
    EXPECT_EQ(sim().presentation(), nullptr);
    EXPECT_EQ(calls, std::vector<std::string>{"closed"});
    EXPECT_EQ(profile().fullAdsCount, 0);
}

TEST_F(AdManagerTest, AShownInterstitialReportsDisplayedThenClosedAndClosesTheGateAgain) {
    RemoteConfigControl::interstitialAds_Interval = 2;
    AdManager& ads = StartAds();
    WaitForInterstitial(ads);
    ads.ShowInterstitialAd(Note("closed"), Note("succeeded"), Note("failed"));
    EXPECT_FALSE(ads.doneAdsInterval) << "showing closes the gate before the ad is displayed";
    ASSERT_TRUE(t.RunUntil([&] { return calls.size() == 2; }, 5.0));
    EXPECT_EQ(calls, (std::vector<std::string>{"succeeded", "closed"}));
    EXPECT_FALSE(ads.doneAdsInterval);
    EXPECT_EQ(profile().fullAdsCount, 1);
    EXPECT_TRUE(t.RunUntil([&] { return sim().IsInterstitialReady(ads.InterstitialAdUnitId); }, 2.0))
        << "the next one is loaded as soon as this one closed";
    // At least 2.1 s have now passed since the close, more than the 2 s interval set above.
    t.RunFor(2.1);
    EXPECT_TRUE(ads.doneAdsInterval);
}

TEST_F(AdManagerTest, WithTheGateOpenAndNothingLoadedFailedThenClosedRunAndTheGateStaysOpen) {
    RemoteConfigControl::interstitialAds_Interval = 1;
    AdManager& ads = AdManager::Instance();
    // The manager requests its first load while the world steps, not inside Instance(), so the
    // failure can still be armed here.
    sim().ForceNextLoadToFail(AdFormat::Interstitial);
    // 1.5 s is past the 1 s interval but short of the first retry, which comes 2 s after the
    // failed load. This leaves the gate open with nothing loaded.
    t.RunFor(1.5);
    ASSERT_TRUE(ads.doneAdsInterval);
    ASSERT_FALSE(sim().IsInterstitialReady(ads.InterstitialAdUnitId));
    ads.ShowInterstitialAd(Note("closed"), Note("succeeded"), Note("failed"));
    EXPECT_EQ(calls, (std::vector<std::string>{"failed", "closed"}));
    // No ad was attempted, so no new interval starts and the next request may try at once. A
    // display failure, tested next, does close the gate.
    EXPECT_TRUE(ads.doneAdsInterval);
}

TEST_F(AdManagerTest, ADisplayFailureRunsFailedThenClosedRestartsTheIntervalAndReloads) {
    RemoteConfigControl::interstitialAds_Interval = 1;
    AdManager& ads = StartAds();
    WaitForInterstitial(ads);
    // The ad about to be shown is already in this count, so the one extra request expected below
    // is the reload after the failure.
    const int loads = sim().loadRequests(AdFormat::Interstitial);
    sim().ForceNextDisplayToFail(AdFormat::Interstitial);
    ads.ShowInterstitialAd(Note("closed"), Note("succeeded"), Note("failed"));
    ASSERT_TRUE(t.RunUntil([&] { return calls.size() == 2; }, 3.0));
    EXPECT_EQ(calls, (std::vector<std::string>{"failed", "closed"}));
    EXPECT_FALSE(ads.doneAdsInterval);
    EXPECT_EQ(sim().loadRequests(AdFormat::Interstitial), loads + 1);
    EXPECT_EQ(profile().fullAdsCount, 0) << "only closed interstitials are counted";
}

TEST_F(AdManagerTest, AClosedActionIsRequired) {
    engine::LogCapture log;
    AdManager& ads = StartAds();
    // After 31 s the gate is open, so the missing closed action is the only reason left for the
    // request to be refused.
    t.RunFor(31.0);
    ads.ShowInterstitialAd({}, Note("succeeded"), Note("failed"));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(ads.doneAdsInterval);
    EXPECT_TRUE(log.Contains("give a closed action"));
}

TEST_F(AdManagerTest, IntervalWaitsAreNeitherCancelledNorMerged) {
    RemoteConfigControl::interstitialAds_Interval = 30;
    AdManager& ads = StartAds();
    t.RunFor(31.0);
    ASSERT_TRUE(ads.doneAdsInterval);

    // Two rewards 20 s apart; each one closes the gate for 30 s.
    std::vector<double> rewardAt;
    sim().onRewardedReceivedReward.Add(
        [&](const std::string&, const engine::platform::AdReward&, const AdInfo&) { rewardAt.push_back(now()); });
    ads.ShowRewardedAd(Note("reward"), {});
    ASSERT_TRUE(t.RunUntil([&] { return rewardAt.size() == 1; }, 5.0));
    EXPECT_FALSE(ads.doneAdsInterval);
    // The second ad is requested 2.5 s early because its 2 s countdown and its start come before
    // the reward. That puts the second reward close to 20 s after the first, as checked below.
    ASSERT_TRUE(t.RunUntil([&] { return now() >= rewardAt[0] + 20.0 - 2.5; }, 25.0));
    ASSERT_TRUE(sim().IsRewardedAdReady(ads.RewardedAdUnitId));
    ads.ShowRewardedAd(Note("reward"), {});
    ASSERT_TRUE(t.RunUntil([&] { return rewardAt.size() == 2; }, 5.0));
    EXPECT_NEAR(rewardAt[1] - rewardAt[0], 20.0, 0.1);

    // The first wait ends 30 s after the first reward, the second about 50 s after it. The gate is
    // checked at 29.9 s and 30.1 s; if the second reward had restarted or replaced the first wait,
    // it would still be closed at 30.1 s.
    ASSERT_TRUE(t.RunUntil([&] { return now() >= rewardAt[0] + 29.9; }, 15.0));
    EXPECT_FALSE(ads.doneAdsInterval);
    t.RunFor(0.2);
    EXPECT_TRUE(ads.doneAdsInterval) << "the first wait opens the gate although the second still runs";
    // This reaches about 45 s after the first reward, with the second wait still running, and
    // shows that it does not close the gate again.
    t.RunFor(15.0);
    EXPECT_TRUE(ads.doneAdsInterval);
    EXPECT_EQ(calls, (std::vector<std::string>{"reward", "reward"}));
}

TEST_F(AdManagerTest, ARewardArrivesAQuarterSecondLaterIsCountedAndAnEarlyClosePaysNothing) {
    AddTracker();
    AdManager& ads = StartAds();
    double rewardAt = -1, deliveredAt = -1;
    sim().onRewardedReceivedReward.Add(
        [&](const std::string&, const engine::platform::AdReward&, const AdInfo&) { rewardAt = now(); });
    ads.ShowRewardedAd([&] { deliveredAt = now(); }, Note("failed"));
    ASSERT_TRUE(t.RunUntil([&] { return deliveredAt >= 0; }, 5.0));
    // The simulator's event marks when the reward was earned, the action when the game receives
    // it. Actions run on frames, so the quarter second may be off by up to one 60 Hz frame.
    EXPECT_NEAR(deliveredAt - rewardAt, 0.25, 1.0 / 60 + 1e-6);
    EXPECT_EQ(profile().rewardAdsCount, 1);
    EXPECT_EQ(analytics().CountEvents("session1_rewardads_1"), 1);
    EXPECT_EQ(analytics().CountEvents("day1_rewardads_1"), 1);

    // Closed before the end of its countdown: neither action runs.
    ASSERT_TRUE(t.RunUntil([&] { return sim().IsRewardedAdReady(ads.RewardedAdUnitId); }, 3.0));
    bool succeeded = false;
    ads.ShowRewardedAd([&] { succeeded = true; }, Note("failed"));
    ASSERT_TRUE(t.RunUntil([&] { return sim().presentation() != nullptr; }, 1.0));
    EXPECT_TRUE(sim().CloseAd());
    // One second is well beyond the quarter-second delivery delay, so a reward wrongly granted
    // would have arrived by now.
    t.RunFor(1.0);
    EXPECT_FALSE(succeeded);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(profile().rewardAdsCount, 1);
    EXPECT_TRUE(t.RunUntil([&] { return sim().IsRewardedAdReady(ads.RewardedAdUnitId); }, 3.0))
        << "a closed rewarded ad is replaced";
}

TEST_F(AdManagerTest, NoRewardedAdReadyRunsTheFailedActionAtOnce) {
    AdManager& ads = AdManager::Instance();
    sim().ForceNextLoadToFail(AdFormat::Rewarded);
    t.RunFor(1.0);
    ads.ShowRewardedAd(Note("succeeded"), Note("failed"));
    EXPECT_EQ(calls, std::vector<std::string>{"failed"});
}

TEST_F(AdManagerTest, FailedLoadsAreRetriedAfter248163264And64Seconds) {
    // Each call arms one more failure, so loads one to seven fail and the eighth succeeds.
    for (int i = 0; i < 7; ++i) sim().ForceNextLoadToFail(AdFormat::Interstitial);
    AdManager& ads = AdManager::Instance();
    std::vector<double> failedAt, requestedAt;
    sim().onInterstitialLoadFailed.Add([&](const std::string&, const engine::platform::AdError&) {
        failedAt.push_back(now());
    });
    int requests = sim().loadRequests(AdFormat::Interstitial);
    bool loaded = false;
    sim().onInterstitialLoaded.Add([&](const std::string&, const AdInfo&) { loaded = true; });
    // The predicate also samples: whenever the request counter has changed, it notes the time. The
    // waits add up to 2+4+8+16+32+64+64 = 190 s, and the timeout leaves room for the load
    // latencies.
    ASSERT_TRUE(t.RunUntil([&] {
        if (sim().loadRequests(AdFormat::Interstitial) != requests) {
            requests = sim().loadRequests(AdFormat::Interstitial);
            requestedAt.push_back(now());
        }
        return loaded;
    }, 260.0));
    ASSERT_EQ(failedAt.size(), 7u);
    ASSERT_EQ(requestedAt.size(), 8u);  // the first load and seven retries
    // The wait doubles with each failure and stops growing at 64 s, so the seventh retry waits 64
    // s, not 128 s.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    // requestedAt[0] is the first load, so the retry that answers failure i is at i + 1.
    for (size_t i = 0; i < 7; ++i)
        EXPECT_NEAR(requestedAt[i + 1] - failedAt[i], expected[i], 1.0 / 60 + 1e-6) << "retry " << i + 1;
    EXPECT_EQ(ads.interstitialRetryAttempt, 0) << "a good load resets the count";
    EXPECT_EQ(ads.rewardedRetryAttempt, 0);
}

// fullAdsCount before the close, session, dayActive -> counting events sent by the close.
struct CountCase {
    // The count before the close; the ad under test has number before + 1, which is the number in
    // the event names.
    int before;
    int session;
    int dayActive;
    std::vector<std::string> events;
};
class InterstitialCount : public AdManagerTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(InterstitialCount, AClosedInterstitialSendsTheCountingEventsOfItsNumber) {
    const CountCase& c = GetParam();
    RemoteConfigControl::interstitialAds_Interval = 1;
    AddTracker();
    AdManager& ads = StartAds();
    profile().fullAdsCount = c.before;
    profile().session = c.session;
    profile().dayActive = c.dayActive;
    WaitForInterstitial(ads);
    // Cleared just before the show, so events from the start-up are not taken for those of the
    // close.
    analytics().ClearRecords();
    ShowAndClose(ads);
    t.RunFor(0.1);
    std::vector<std::string> sent;
    // The two revenue events belong to the paid impression, not to the counting, so they are left
    // out. The rest keep their order, which the comparison checks too.
    for (const auto& r : analytics().records())
        if (r.kind == engine::platform::AnalyticsRecord::Kind::Event && r.name != "paid_ad_impression" &&
            r.name != "ad_revenue_with_threshold")
            sent.push_back(r.name);
    EXPECT_EQ(sent, c.events);
    EXPECT_EQ(profile().fullAdsCount, c.before + 1);
}

// With before = 2 the ad is the third: session 1 gives session1_fullads_3, day 1 gives
// day1_fullads_3, and fs_force_ad_3 comes whatever the session or day. Session 2 drops the first
// name and dayActive 2 the second. In these cases fs_force_ad appears for numbers 3 and 5, and the
// eleventh ad sends nothing.
INSTANTIATE_TEST_SUITE_P(
    Numbers, InterstitialCount,
    ::testing::Values(CountCase{0, 1, 1, {"session1_fullads_1", "day1_fullads_1"}},
                      CountCase{2, 1, 1, {"session1_fullads_3", "day1_fullads_3", "fs_force_ad_3"}},
                      CountCase{3, 1, 1, {"session1_fullads_4", "day1_fullads_4"}},
                      CountCase{4, 1, 1, {"session1_fullads_5", "day1_fullads_5", "fs_force_ad_5"}},
                      CountCase{9, 1, 1, {"session1_fullads_10", "day1_fullads_10"}},
                      CountCase{10, 1, 1, {}},
                      CountCase{2, 2, 1, {"day1_fullads_3", "fs_force_ad_3"}},
                      CountCase{4, 3, 2, {"fs_force_ad_5"}}));

AdInfo Impression(double revenue) {
    return {.revenue = revenue, .adUnitIdentifier = "0000000000000001", .adFormat = "INTER",
            .networkName = "Sim Network B", .placement = ""};
}

TEST_F(AdManagerTest, RevenueAccumulatesToTheThresholdThenStartsAgainFromZero) {
    AdManager& ads = AdManager::Instance();
    auto& store = engine::store::DefaultStore();
    // Two impressions add up to 0.008, still below the built-in threshold; the third brings 0.012
    // and crosses it. The handler is called directly, so no ad has to be shown.
    for (int i = 0; i < 2; ++i) ads.OnAdRevenuePaidEvent(Impression(0.004));
    EXPECT_EQ(analytics().CountEvents("ad_revenue_with_threshold"), 0);
    EXPECT_NEAR(store.GetFloat(StoreKeys::TaichiTroasCache), 0.008f, 1e-6);
    ads.OnAdRevenuePaidEvent(Impression(0.004));
    ASSERT_EQ(analytics().CountEvents("ad_revenue_with_threshold"), 1);
    const auto* threshold = analytics().LastEvent("ad_revenue_with_threshold");
    ASSERT_EQ(threshold->parameters.size(), 2u);
    EXPECT_EQ(threshold->parameters[0].name, "currency");
    EXPECT_EQ(threshold->Parameter("currency"), "usd");
    EXPECT_EQ(threshold->parameters[1].name, "value");
    EXPECT_NEAR(std::get<double>(threshold->parameters[1].value), 0.012, 1e-6);
    // The default of -1 tells a stored zero from a missing key. The running total on the next line
    // is not reset with the cache.
    EXPECT_EQ(store.GetFloat(StoreKeys::TaichiTroasCache, -1.0f), 0.0f);
    EXPECT_NEAR(store.GetFloat(StoreKeys::Total_Revenue), 0.012f, 1e-6);
    ASSERT_EQ(attribution().CountEvents("revthr"), 1);
    // The threshold record is second from the end because the impression's own ad revenue record
    // follows it.
    EXPECT_NEAR(*attribution().records()[attribution().records().size() - 2].event.revenue, 0.012, 1e-6);
    EXPECT_EQ(attribution().records()[attribution().records().size() - 2].event.currency, "USD");
    EXPECT_EQ(analytics().CountEvents("paid_ad_impression"), 3);
}

TEST_F(AdManagerTest, AThresholdOfZeroOrBelowReportsEveryImpressionWithItsOwnRevenue) {
    AdManager& ads = AdManager::Instance();
    for (float threshold : {0.0f, -1.0f}) {
        RemoteConfigControl::Instance().taichi_Threshold = threshold;
        analytics().ClearRecords();
        // Two different amounts show that nothing is carried over: with a leftover sum the second
        // event would report 0.0165 instead of 0.0125.
        for (double revenue : {0.004, 0.0125}) {
            ads.OnAdRevenuePaidEvent(Impression(revenue));
            const auto* e = analytics().LastEvent("ad_revenue_with_threshold");
            ASSERT_NE(e, nullptr);
            EXPECT_NEAR(std::get<double>(e->parameters[1].value), revenue, 1e-6);
        }
        EXPECT_EQ(analytics().CountEvents("ad_revenue_with_threshold"), 2);
    }
}

TEST_F(AdManagerTest, APaidImpressionSendsItsSixParametersAndTheAttributionRecord) {
    AdManager& ads = StartAds();
    double paid = -1;
    // The simulator sets the amount, so it is taken from its event and compared exactly with both
    // reports below.
    sim().onInterstitialRevenuePaid.Add([&](const std::string&, const AdInfo& info) { paid = info.revenue; });
    t.RunFor(31.0);
    ShowAndClose(ads);
    ASSERT_GT(paid, 0.0);
    const auto* e = analytics().LastEvent("paid_ad_impression");
    ASSERT_NE(e, nullptr) << "the shown interstitial paid";
    std::vector<std::string> names;
    for (const auto& p : e->parameters) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_unit", "ad_format", "ad_network", "currency", "value"}));
    EXPECT_EQ(e->Parameter("ad_platform"), "Applovin");
    EXPECT_EQ(e->Parameter("ad_unit"), "0000000000000001");
    EXPECT_EQ(e->Parameter("ad_format"), "INTER");
    EXPECT_EQ(e->Parameter("ad_network"), sim().def().networkNames.front());
    EXPECT_EQ(e->Parameter("currency"), "usd");
    EXPECT_EQ(std::get<double>(e->parameters[5].value), paid) << "the impression's revenue as a double";

    const auto& last = attribution().records().back();
    ASSERT_EQ(last.kind, engine::platform::AttributionRecord::Kind::AdRevenue);
    EXPECT_EQ(last.adRevenue.source, "applovin_max_sdk");
    EXPECT_EQ(last.adRevenue.currency, "USD");
    EXPECT_EQ(last.adRevenue.network, sim().def().networkNames.front());
    EXPECT_EQ(last.adRevenue.adUnit, "0000000000000001");
    EXPECT_EQ(last.adRevenue.revenue, paid);
}

class Banner : public AdManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Banner, ComesASecondAfterTheServiceUnlessAdsWereRemoved) {
    const bool removed = GetParam();
    // Set before the manager exists, so the flag is already there when it decides about the
    // banner.
    profile().removedAds = removed;
    AdManager& ads = AdManager::Instance();
    ASSERT_TRUE(t.RunUntil([&] { return sim().IsInitialized(); }, 2.0));
    // Checks at 0.9 s and 1.1 s after the service came up bracket the one-second delay.
    t.RunFor(0.9);
    EXPECT_FALSE(sim().bannerVisible());
    t.RunFor(0.2);
    EXPECT_EQ(sim().bannerVisible(), !removed);
    ads.HideBanner();
    EXPECT_FALSE(sim().bannerVisible());
    ads.ShowBanner();
    // An explicit ShowBanner() obeys the removed-ads flag as well, so callers need not check it
    // themselves.
    EXPECT_EQ(sim().bannerVisible(), !removed);
    if (!removed) {
        EXPECT_EQ(sim().banner().position, engine::platform::BannerPosition::BottomCenter);
        EXPECT_EQ(sim().banner().background, engine::render::Color(0, 0, 0, 1));
    }
}

INSTANTIATE_TEST_SUITE_P(RemovedAds, Banner, ::testing::Bool());

TEST_F(AdManagerTest, TheSdkKeyReachesTheServiceButNeverTheLogWhole) {
    // The capture starts before the manager, so the lines written while the service receives its
    // key are included.
    engine::LogCapture log;
    StartAds();
    const std::string key = settings.GetString("adServiceKey");
    EXPECT_EQ(sim().sdkKey(), key);
    for (const auto& line : log.lines()) EXPECT_EQ(line.find(key), std::string::npos) << line;
}

}  // namespace
