// The usage examples in the top comments of engine/platform/services' headers, as code that
// runs on the stand-ins (ad simulator, local analytics and remote config) in a headless world.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ServicesTestSupport.h"
#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/platform/services/AdScreen.h"
#include "engine/platform/services/MainLoopQueue.h"
#include "engine/platform/services/services.h"
#include "engine/ui/Button.h"

using namespace engine;
using namespace engine::platform;

namespace {

// A world whose services are configured on a data folder of their own.
struct ServicesHeaderExamples : testing::Test {
    // The order of the members matters: world refers into t, and dataDir is read from data, so
    // each has to follow its source.
    TestWorld t;
    World& world = t.world;
    TempDir data;
    const std::string dataDir = data.str();
    Settings settings;

    // For the examples that do not show this step themselves. It must come before a service is
    // used.
    void Configure() { Services::Of(world).Configure({.dataDirectory = dataDir}); }
};

TEST_F(ServicesHeaderExamples, UmbrellaAndServices) {
    auto& services = engine::platform::Services::Of(world);
    services.Configure({.dataDirectory = dataDir});                 // at start-up
    services.ads().SetSdkKey(settings.GetString("adServiceKey"));  services.ads().InitializeSdk();
    bool fetched = false;
    services.remoteConfig().FetchAsync(0, [&](const FetchResult&) { fetched = true; });
    services.adSimulator().ForceNextLoadToFail(AdFormat::Rewarded);   // tests
    services.analytics().LogEvent("level_status", {{"level", "3"}});
    // Checked before a frame has run, so an answer given inside FetchAsync would be caught here.
    EXPECT_FALSE(fetched) << "answers come on the main loop";
    t.RunFor(5.0);
    EXPECT_TRUE(fetched);
    EXPECT_EQ(services.localAnalytics().CountEvents("level_status"), 1);
}

TEST_F(ServicesHeaderExamples, AdsSimulatorAndScreen) {
    Configure();
    const std::string unit = "interstitial-unit";
    int loaded = 0, hidden = 0;
    auto& ads = Services::Of(world).ads();
    // Loading from this handler means the first request cannot come too early, as a load before
    // initialisation fails.
    ads.onSdkInitialized.Add([&] { ads.LoadInterstitial(unit); });
    // A shown advertisement is used up, so the handler asks for the next one as soon as this one
    // is hidden. It uses the unit name it is given, not the captured one.
    ads.onInterstitialHidden.Add([&](const std::string& u, const AdInfo&) { ++hidden; ads.LoadInterstitial(u); });
    // Add returns an id, which is kept so that this handler can be removed later.
    int id = ads.onInterstitialLoaded.Add([&](const std::string&, const AdInfo&) { ++loaded; });
    auto& sim = Services::Of(world).adSimulator();
    sim.SetScripted(true);
    sim.ForceNextLoadToFail(AdFormat::Interstitial);   // the next one fails, the one after fills
    ads.SetSdkKey(settings.GetString("adServiceKey", "test-key"));
    ads.InitializeSdk();
    t.RunFor(5.0);
    EXPECT_FALSE(ads.IsInterstitialReady(unit)) << "the first load failed";
    // The failed load is the one started by onSdkInitialized. No handler here reacts to a failure,
    // so the example has to ask again.
    ads.LoadInterstitial(unit);
    t.RunFor(5.0);
    ASSERT_TRUE(ads.IsInterstitialReady(unit));
    EXPECT_EQ(loaded, 1);

    AdScreen& screen = AdScreen::Install(world);   // once, after Services::Configure
    if (ads.IsInterstitialReady(unit)) ads.ShowInterstitial(unit);
    t.RunFor(1.0);
    ASSERT_NE(screen.closeButton(), nullptr);
    // Fires the button's click signal directly, which needs neither pointer input nor a layout.
    screen.closeButton()->onClick.Invoke();         // what a tap on the close control does
    // Leaves time for the closing, the hidden notification and the load that its handler starts.
    t.RunFor(5.0);
    EXPECT_EQ(hidden, 1);
    ads.onInterstitialLoaded.Remove(id);
    EXPECT_TRUE(ads.IsInterstitialReady(unit)) << "reloaded after it was hidden";
    EXPECT_FALSE(sim.CloseAd()) << "no ad is showing any more";
}

TEST_F(ServicesHeaderExamples, AnalyticsAndAttribution) {
    Configure();
    const std::string unit = "banner-unit";
    bool ready = false;
    // The events below are logged through analytics() and counted through this reference, so both
    // lead to the same records. The local type adds what a test needs: setting the status and
    // counting events.
    auto& a = Services::Of(world).localAnalytics();
    // Set before the check is made, so that it is the status the check reports.
    a.SetDependencyStatus(DependencyStatus::Available);
    auto& analytics = Services::Of(world).analytics();
    analytics.CheckAndFixDependenciesAsync([&](DependencyStatus s) { ready = s == DependencyStatus::Available; });
    analytics.LogEvent("paid_ad_impression", {{"ad_unit", unit}, {"value", 0.004}});
    // The currency goes with the revenue: an event with revenue but no currency is dropped.
    Services::Of(world).attribution().TrackEvent({.token = "abc123", .revenue = 0.012, .currency = "USD"});
    t.RunFor(5.0);
    EXPECT_TRUE(ready);
    EXPECT_EQ(a.CountEvents("paid_ad_impression"), 1);
    EXPECT_EQ(Services::Of(world).localAttribution().CountEvents("abc123"), 1);
}

TEST_F(ServicesHeaderExamples, RemoteConfigDefaultsFetchActivateAndThrottle) {
    Configure();
    int n = 0;
    auto& rc = Services::Of(world).remoteConfig();
    // The types are spelled out because a default keeps the kind of value it is given; the
    // interval is read back as a whole number.
    rc.SetDefaults({{"interstitialAds_Interval", int64_t{30}}, {"levelRateData", std::string("3|10|20")}});
    // The calls are nested because each step depends on the last: activation waits for a
    // successful fetch, and the value is read once activation has answered.
    rc.FetchAsync(0.0, [&](const FetchResult&) {
        if (rc.info().lastFetchStatus == LastFetchStatus::Success)
            rc.ActivateAsync([&](bool) { n = int(rc.GetValue("interstitialAds_Interval").LongValue()); });
    });
    t.RunFor(5.0);
    EXPECT_EQ(n, 30) << "no remote file: the default";

    // The default-built time stands for "not set", so any other value shows that the throttled
    // fetch supplied an end time.
    Clock::WallTime end{};
    auto& local = Services::Of(world).localRemoteConfig();
    // Applies to the next fetch, so it has to be set before FetchAsync.
    local.ScriptNextFetch(FetchOutcome::Throttled);
    local.FetchAsync(0, [&](const FetchResult&) { end = local.info().throttledEndTime; });
    t.RunFor(5.0);
    EXPECT_NE(end, Clock::WallTime{}) << "a throttled fetch names when the next may be made";
}

TEST(ServicesHeaderExamplesQueue, PostAndCancel) {
    TestWorld t;
    int ran = 0;
    auto& queue = MainLoopQueue::Of(t.world);
    queue.Post([&] { Log::Info("next frame"); ++ran; });
    // Adds 10 where the first job adds 1, so the total tells which of them ran: 1 if the cancel
    // worked, 11 if it did not.
    MainLoopQueue::Id id = queue.Post(2.0, [&] { Log::Info("two seconds of real time later"); ran += 10; });
    queue.Cancel(id);
    // Runs past the 2 second delay, so a job that was not cancelled would have had its chance.
    t.RunFor(3.0);
    EXPECT_EQ(ran, 1);
}

}  // namespace
