/*
 * Drives the advertisement simulator through a headless world and checks what it reports and when.
 * Most tests share a fixture that starts a scripted simulator with short, fixed timings and
 * collects its notifications in a journal and its payments in a separate list. A test scripts the
 * next load or display, makes the call, then steps the world, because answers arrive in later
 * frames. A script has to be set before the call that uses it, and a load needs an initialised
 * SDK. The last tests build their own world to check key handling, random fill rates and the
 * reading of settings.
 */
#include "engine/platform/services/AdSimulator.h"

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/platform/services/Services.h"

using namespace engine::platform;

namespace {

const std::string kUnit = "0123456789abcdef";
// The shape of an issued key: 86 letters, digits, '-' and '_'.
const std::string kKey = "Zk3_" + std::string(40, 'q') + "-" + std::string(41, '7');

// A scripted simulator, initialised, with every notification written to a journal.
class AdSimulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::Of(t.world).Configure({.settings = Settings{}, .contentDirectory = "/nonexistent"});
        sim = &Services::Of(t.world).adSimulator();
        sim->SetScripted(true);
        sim->def().interstitialSeconds = 5.0;
        sim->def().rewardedSeconds = 15.0;
        sim->def().headlessCloseDelaySeconds = 0.5;
        // A load without a scripted latency answers after this minimum: the first test finds
        // nothing after 0.4 seconds and a loaded advertisement by 0.6.
        sim->def().loadLatencyMinSeconds = 0.5;
        // Builds a handler that writes a fixed text. The trailing parameter pack lets the same
        // handler fit notifications with different arguments after the unit name, and the text is
        // captured by copy because the handler outlives this call.
        auto note = [this](std::string what) { return [this, what](const std::string&, auto&&...) { journal.push_back(what); }; };
        sim->onInterstitialLoaded.Add(note("inter loaded"));
        // Failures carry their code into the journal, so a comparison tells one cause from
        // another, as in "inter load failed 204".
        sim->onInterstitialLoadFailed.Add([this](const std::string&, const AdError& e) {
            journal.push_back("inter load failed " + std::to_string(e.code));
        });
        sim->onInterstitialDisplayFailed.Add([this](const std::string&, const AdError& e, const AdInfo&) {
            journal.push_back("inter display failed " + std::to_string(e.code));
        });
        sim->onInterstitialDisplayed.Add(note("inter displayed"));
        sim->onInterstitialHidden.Add(note("inter hidden"));
        sim->onInterstitialClicked.Add(note("inter clicked"));
        // Payments go to their own list, so the exact journal comparisons are not disturbed by
        // them.
        sim->onInterstitialRevenuePaid.Add([this](const std::string&, const AdInfo& i) { revenue.push_back(i); });
        sim->onRewardedLoaded.Add(note("rewarded loaded"));
        sim->onRewardedLoadFailed.Add([this](const std::string&, const AdError& e) {
            journal.push_back("rewarded load failed " + std::to_string(e.code));
        });
        sim->onRewardedDisplayFailed.Add([this](const std::string&, const AdError& e, const AdInfo&) {
            journal.push_back("rewarded display failed " + std::to_string(e.code));
        });
        sim->onRewardedDisplayed.Add(note("rewarded displayed"));
        sim->onRewardedHidden.Add(note("rewarded hidden"));
        sim->onRewardedReceivedReward.Add(note("reward"));
        sim->onRewardedRevenuePaid.Add([this](const std::string&, const AdInfo& i) { revenue.push_back(i); });
        sim->onBannerRevenuePaid.Add([this](const std::string&, const AdInfo& i) { revenue.push_back(i); });
        sim->SetSdkKey(kKey);
        sim->InitializeSdk();
        // Initialisation takes some frames, and a load made before it is over fails with
        // kNotInitialized, so SetUp waits here.
        ASSERT_TRUE(t.RunUntil([&] { return sim->IsInitialized(); }, 2.0));
    }

    // Ignores order and repeats; tests that depend on those compare the journal itself or count
    // its entries.
    bool Has(const std::string& what) const { return std::find(journal.begin(), journal.end(), what) != journal.end(); }

    // A failed assertion in here returns from this helper alone; the calling test goes on to its
    // own checks.
    void LoadRewarded() {
        sim->LoadRewardedAd(kUnit);
        ASSERT_TRUE(t.RunUntil([&] { return sim->IsRewardedAdReady(kUnit); }, 5.0));
    }

    TestWorld t;
    AdSimulator* sim = nullptr;
    std::vector<std::string> journal;
    std::vector<AdInfo> revenue;
};

TEST_F(AdSimulatorTest, ALoadAnswersAfterItsLatencyAndAFailedLoadIsFollowedByASuccessfulOne) {
    // The script covers one load. Checks at 1.9 and 2.1 seconds bracket its 2 second latency, and
    // kNoFill shows up in the journal as 204.
    sim->ScriptNextLoad(AdFormat::Interstitial, {.fail = true, .errorCode = AdErrorCode::kNoFill, .latencySeconds = 2.0});
    sim->LoadInterstitial(kUnit);
    t.RunFor(1.9);
    EXPECT_TRUE(journal.empty()) << "the answer came before the latency was over";
    t.RunFor(0.2);
    ASSERT_EQ(journal, std::vector<std::string>{"inter load failed 204"});
    EXPECT_FALSE(sim->IsInterstitialReady(kUnit));

    // The script is used up, so this load takes the 0.5 seconds from SetUp, bracketed by the
    // checks at 0.4 and 0.6.
    sim->LoadInterstitial(kUnit);
    t.RunFor(0.4);
    EXPECT_FALSE(sim->IsInterstitialReady(kUnit));
    t.RunFor(0.2);
    EXPECT_TRUE(sim->IsInterstitialReady(kUnit));
    EXPECT_EQ(journal.back(), "inter loaded");
    // The failed load counts as a request too.
    EXPECT_EQ(sim->loadRequests(AdFormat::Interstitial), 2);
}

TEST_F(AdSimulatorTest, LoadingAUnitThatIsAlreadyLoadingOrLoadedAsksTheNetworkOnce) {
    sim->LoadInterstitial(kUnit);
    // The second call falls within the 0.5 second latency of the first, and the third comes when
    // the advertisement is already loaded, so both kinds of repeat are covered.
    sim->LoadInterstitial(kUnit);
    t.RunFor(1.0);
    sim->LoadInterstitial(kUnit);
    t.RunFor(1.0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "inter loaded"), 1);
}

TEST_F(AdSimulatorTest, NotificationsArriveInALaterFrameNeverInsideTheCall) {
    // Even with no latency the answer waits for the next step. Callers can therefore finish their
    // own work after the call before a handler runs.
    sim->ScriptNextLoad(AdFormat::Rewarded, {.latencySeconds = 0.0});
    sim->LoadRewardedAd(kUnit);
    EXPECT_TRUE(journal.empty());
    t.Step();
    EXPECT_EQ(journal, std::vector<std::string>{"rewarded loaded"});
    sim->ShowRewardedAd(kUnit);
    EXPECT_EQ(journal.size(), 1u);
    t.Step();
    EXPECT_EQ(journal.back(), "rewarded displayed");
}

TEST_F(AdSimulatorTest, LoadsBeforeTheServiceIsInitialisedFail) {
    // The fixture's simulator is already initialised, so this test needs a second world whose
    // simulator gets neither a key nor an InitializeSdk call.
    TestWorld other;
    Services::Of(other.world).Configure({.settings = Settings{}, .contentDirectory = "/nonexistent"});
    AdSimulator& cold = Services::Of(other.world).adSimulator();
    int code = 0;
    cold.onRewardedLoadFailed.Add([&](const std::string&, const AdError& e) { code = e.code; });
    cold.LoadRewardedAd(kUnit);
    other.RunFor(0.1);
    EXPECT_EQ(code, AdErrorCode::kNotInitialized);
}

// How a rewarded advertisement ends decides whether it pays.
struct RewardCase {
    // Used as the suffix of the test's name, so it must be unique in the list and hold nothing but
    // letters and digits.
    const char* name;
    double closeAfterSeconds;  // < 0: nobody closes it (headless, it closes itself)
    bool pays;
};

// Joins the fixture with a parameter, so SetUp runs afresh for each case.
class RewardedEnding : public AdSimulatorTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardedEnding, PaysOnlyWhenWatchedToTheEnd) {
    const RewardCase& c = GetParam();
    LoadRewarded();
    sim->ShowRewardedAd(kUnit, "spin");
    ASSERT_NE(sim->presentation(), nullptr);
    if (c.closeAfterSeconds >= 0.0) {
        // The countdown is 15 seconds. Closing at 14.0 leaves a second to go and pays nothing,
        // while 15.1 is past the end and pays. 15.1 is also before 15.5, when the 0.5 second
        // headless delay would have closed the advertisement and CloseAd would find nothing to
        // close.
        t.RunFor(c.closeAfterSeconds);
        ASSERT_TRUE(sim->CloseAd()) << "a rewarded advertisement can be closed at any time";
        // The hidden notification arrives a frame after CloseAd, so the world has to move on
        // before the journal is read.
        t.RunFor(0.1);
    } else {
        // Left alone it should end at about 15.5 seconds, well within the limit of 20.
        ASSERT_TRUE(t.RunUntil([&] { return Has("rewarded hidden"); }, 20.0)) << "it never closed itself";
        EXPECT_GE(t.world.time().unscaledTime, 15.0);
    }
    EXPECT_EQ(sim->presentation(), nullptr);
    EXPECT_EQ(Has("reward"), c.pays);
    ASSERT_TRUE(Has("rewarded hidden"));
    if (c.pays) {
        auto reward = std::find(journal.begin(), journal.end(), "reward");
        auto hidden = std::find(journal.begin(), journal.end(), "rewarded hidden");
        // Both iterators point into the same journal, so the smaller one is the earlier entry. A
        // game can thus settle the reward before it reacts to the closing.
        EXPECT_LT(reward, hidden) << "the reward comes before the advertisement is hidden";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardedEnding,
                         ::testing::Values(RewardCase{"ClosedAtOnce", 0.0, false},
                                           RewardCase{"ClosedOneSecondEarly", 14.0, false},
                                           RewardCase{"ClosedAfterTheCountdown", 15.1, true},
                                           RewardCase{"LeftAloneClosesItselfAndPays", -1.0, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(AdSimulatorTest, AnInterstitialCanBeClosedOnlyOnceItsCountdownIsOver) {
    sim->LoadInterstitial(kUnit);
    ASSERT_TRUE(t.RunUntil([&] { return sim->IsInterstitialReady(kUnit); }, 5.0));
    sim->ShowInterstitial(kUnit);
    t.RunFor(1.0);
    // About 4 of the 5 seconds remain; 3.9 leaves room for a frame's difference.
    EXPECT_GT(sim->remainingSeconds(), 3.9);
    // The refused call must leave the advertisement running, which the single "inter hidden" at
    // the end confirms.
    EXPECT_FALSE(sim->CloseAd());
    sim->ClickAd();
    // 5.1 seconds in all: past the countdown of 5, yet before the simulator would close it by
    // itself at 5.5, so the close that succeeds is the test's own.
    t.RunFor(4.1);
    EXPECT_TRUE(sim->CloseAd());
    t.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"inter loaded", "inter displayed", "inter clicked", "inter hidden"}));
    EXPECT_FALSE(sim->IsInterstitialReady(kUnit)) << "a shown advertisement is used up";
}

// Ways a show fails, for both full-screen formats.
struct DisplayFailureCase {
    const char* name;
    AdFormat format;
    bool loadFirst;  // false: shown with nothing loaded
    int code;
};

class DisplayFailure : public AdSimulatorTest, public ::testing::WithParamInterface<DisplayFailureCase> {};

// With loadFirst the display is made to fail although an advertisement is ready; without it there
// is nothing to show. The two paths must end alike, apart from the code.
TEST_P(DisplayFailure, IsReportedWithoutDisplayOrRevenue) {
    const DisplayFailureCase& c = GetParam();
    const bool inter = c.format == AdFormat::Interstitial;
    if (c.loadFirst) {
        if (inter) sim->LoadInterstitial(kUnit);
        else sim->LoadRewardedAd(kUnit);
        // One second is enough for the 0.5 second load, so the failure forced next meets a loaded
        // advertisement.
        t.RunFor(1.0);
        sim->ForceNextDisplayToFail(c.format);
    }
    // Removes the "loaded" entry, so that the display failure has to be the sole entry left.
    journal.clear();
    if (inter) sim->ShowInterstitial(kUnit);
    else sim->ShowRewardedAd(kUnit);
    // Longer than the 15 second countdown and the close delay together, so an advertisement
    // displayed by mistake would also have left its displayed and hidden entries.
    t.RunFor(20.0);
    EXPECT_EQ(journal, std::vector<std::string>{std::string(inter ? "inter" : "rewarded") + " display failed " +
                                                std::to_string(c.code)});
    EXPECT_TRUE(revenue.empty());
    EXPECT_EQ(sim->presentation(), nullptr);
    // A failed display uses up the loaded advertisement as well, so the game has to load again.
    EXPECT_FALSE(inter ? sim->IsInterstitialReady(kUnit) : sim->IsRewardedAdReady(kUnit));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayFailure,
    ::testing::Values(DisplayFailureCase{"InterstitialScripted", AdFormat::Interstitial, true, AdErrorCode::kDisplayFailed},
                      DisplayFailureCase{"InterstitialNotLoaded", AdFormat::Interstitial, false, AdErrorCode::kNotReady},
                      DisplayFailureCase{"RewardedScripted", AdFormat::Rewarded, true, AdErrorCode::kDisplayFailed},
                      DisplayFailureCase{"RewardedNotLoaded", AdFormat::Rewarded, false, AdErrorCode::kNotReady}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(AdSimulatorTest, RevenueNotificationsCarryTheAdvertisementInfo) {
    sim->ScriptNextLoad(AdFormat::Rewarded, {.networkName = "Sim Network B", .revenue = 0.0123});
    LoadRewarded();
    sim->ShowRewardedAd(kUnit, "spin");
    // A single frame is enough: the payment comes when the advertisement is displayed, not when it
    // ends.
    t.Step();
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_DOUBLE_EQ(revenue[0].revenue, 0.0123);
    EXPECT_EQ(revenue[0].adUnitIdentifier, kUnit);
    EXPECT_EQ(revenue[0].adFormat, "REWARDED");
    EXPECT_EQ(revenue[0].networkName, "Sim Network B");
    // The placement is the one passed to ShowRewardedAd; the network and the revenue come from the
    // scripted load.
    EXPECT_EQ(revenue[0].placement, "spin");
}

TEST_F(AdSimulatorTest, AShownBannerPaysAtEveryRefreshUntilHidden) {
    const std::string banner = "fedcba9876543210";
    sim->def().bannerRefreshSeconds = 10.0;
    // Scripted before the banner is created, because a banner loads without a load call from the
    // test.
    sim->ScriptNextLoad(AdFormat::Banner, {.networkName = "Sim Network C", .revenue = 0.0005});
    sim->CreateBanner(banner, BannerPosition::BottomCenter);
    sim->SetBannerBackgroundColor(banner, {0, 0, 0, 1});
    sim->ShowBanner(banner);
    // Visibility changes within the call, unlike the notifications, which need a frame.
    EXPECT_TRUE(sim->bannerVisible());
    t.RunFor(1.0);
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0].adFormat, "BANNER");
    EXPECT_EQ(revenue[0].networkName, "Sim Network C");
    EXPECT_EQ(revenue[0].adUnitIdentifier, banner);
    EXPECT_DOUBLE_EQ(revenue[0].revenue, 0.0005);
    // The first payment came within the first second. At 11 seconds one refresh of 10 seconds has
    // gone by, which makes two.
    t.RunFor(10.0);
    EXPECT_EQ(revenue.size(), 2u);
    sim->HideBanner(banner);
    EXPECT_FALSE(sim->bannerVisible());
    // Long enough for three more refreshes, none of which may pay while the banner is hidden.
    t.RunFor(30.0);
    EXPECT_EQ(revenue.size(), 2u);
}

TEST_F(AdSimulatorTest, ABannerThatWasNeverCreatedIsNotShown) {
    // Captures from before the call, as the refusal is reported through the log and not by a
    // return value.
    engine::LogCapture log;
    sim->ShowBanner("fedcba9876543210");
    EXPECT_FALSE(sim->bannerVisible());
    EXPECT_TRUE(log.Contains("call CreateBanner first"));
}

TEST(AdSimulatorKey, TheSdkKeyNeverAppearsWholeInTheLog) {
    // Declared before the world, so lines written while the services are configured are searched
    // too.
    engine::LogCapture log;
    TestWorld t;
    Services::Of(t.world).Configure({.settings = Settings{}, .contentDirectory = "/nonexistent"});
    AdSimulator& sim = Services::Of(t.world).adSimulator();
    const std::string oddKey = "short-key-that-is-not-issued-but-secret";
    // The malformed key goes first, so one log holds the output for both: the complaint about its
    // length and the redacted form of the well-formed key.
    for (const std::string& key : {oddKey, kKey}) {
        sim.SetSdkKey(key);
        sim.InitializeSdk();
    }
    t.RunFor(1.0);
    ASSERT_TRUE(sim.IsInitialized());
    EXPECT_TRUE(log.Contains(Redacted(kKey)));
    EXPECT_TRUE(log.Contains("not 86 letters")) << "an odd key is pointed out";
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find(kKey), std::string::npos) << line;
        EXPECT_EQ(line.find(oddKey), std::string::npos) << line;
        // A long prefix counts as a leak too, so the first 20 characters may not appear either.
        EXPECT_EQ(line.find(kKey.substr(0, 20)), std::string::npos) << line;
    }
}

TEST(AdSimulatorKey, InitialisingWithoutAKeyLogsTheFixAndNeverInitialises) {
    engine::LogCapture log;
    TestWorld t;
    Services::Of(t.world).Configure({.settings = Settings{}, .contentDirectory = "/nonexistent"});
    AdSimulator& sim = Services::Of(t.world).adSimulator();
    int initialised = 0;
    sim.onSdkInitialized.Add([&] { ++initialised; });
    sim.InitializeSdk();
    t.RunFor(2.0);
    EXPECT_EQ(initialised, 0);
    // The message names the setting to fill in, so the cause can be found from the log alone.
    EXPECT_TRUE(log.Contains("adServiceKey"));
}

// The dice honour the configured fill and error rates.
struct RateCase {
    // Shares from 0 to 1: how often a load is filled, and how often it ends in an error.
    double fill, error;
    int minLoaded, maxLoaded;  // of 400 loads
};

// Needs no fixture: the test builds its simulator from a definition of its own, and leaves it
// unscripted so that chance decides each load.
class LoadRates : public ::testing::TestWithParam<RateCase> {};

TEST_P(LoadRates, SetTheShareOfLoadsThatFill) {
    const RateCase& c = GetParam();
    TestWorld t;
    AdSimulationDef def;
    def.fillRate = c.fill;
    def.loadErrorRate = c.error;
    def.initializeSeconds = 0.0;
    // With no waiting for initialisation or loads, one step delivers the answers to all 400
    // requests.
    def.loadLatencyMinSeconds = def.loadLatencyMaxSeconds = 0.0;
    AdSimulator sim(t.world, def);
    int loaded = 0, failed = 0;
    sim.onInterstitialLoaded.Add([&](const std::string&, const AdInfo&) { ++loaded; });
    sim.onInterstitialLoadFailed.Add([&](const std::string&, const AdError&) { ++failed; });
    sim.SetSdkKey(kKey);
    sim.InitializeSdk();
    t.Step();
    for (int i = 0; i < 400; ++i) {
        // Each request needs its own unit, since a repeated load of a unit that is still loading
        // is ignored.
        sim.LoadInterstitial("unit" + std::to_string(i));
    }
    t.Step();
    // Each load gets exactly one answer, whichever way the dice fall.
    EXPECT_EQ(loaded + failed, 400);
    EXPECT_GE(loaded, c.minLoaded);
    EXPECT_LE(loaded, c.maxLoaded);
}

// At a rate of one half, 200 of 400 loads should succeed with a standard deviation of 10, so 160
// to 240 allows four deviations either way. The extremes must be exact, and an error rate of 1
// wins over a fill rate of 1.
INSTANTIATE_TEST_SUITE_P(Cases, LoadRates,
                         ::testing::Values(RateCase{1.0, 0.0, 400, 400}, RateCase{0.0, 0.0, 0, 0},
                                           RateCase{1.0, 1.0, 0, 0}, RateCase{0.5, 0.0, 160, 240},
                                           RateCase{1.0, 0.5, 160, 240}),
                         [](const auto& test) {
                             // Test names may not contain a point, so the shares are written as
                             // percentages: 0.5 and 0.0 give "Fill50Error0".
                             return "Fill" + std::to_string(int(test.param.fill * 100)) + "Error" +
                                    std::to_string(int(test.param.error * 100));
                         });

TEST(AdSimulationDef, ReadsItsSettingsAndKeepsTheDefaultForBadValues) {
    Settings s;
    s.Set("adSimFillRate", "0.25");
    s.Set("adSimLoadErrorRate", "1.5");  // outside [0, 1]
    s.Set("adSimRewardedSeconds", "3");
    s.Set("adSimInterstitialRevenue", "lots");
    s.Set("adSimNetworks", "Alpha, Beta");
    engine::LogCapture log;
    const AdSimulationDef d = AdSimulationDef::FromSettings(s);
    // Rejected values are compared with a default-built definition, not with numbers, so a changed
    // default does not break the test.
    const AdSimulationDef defaults;
    EXPECT_DOUBLE_EQ(d.fillRate, 0.25);
    EXPECT_DOUBLE_EQ(d.loadErrorRate, defaults.loadErrorRate);
    EXPECT_DOUBLE_EQ(d.rewardedSeconds, 3.0);
    EXPECT_DOUBLE_EQ(d.interstitialRevenue, defaults.interstitialRevenue);
    // The list is split at the comma and the space after it is dropped.
    EXPECT_EQ(d.networkNames, (std::vector<std::string>{"Alpha", "Beta"}));
    // A rejected value is reported under the name of its setting, both when it is out of range and
    // when it is not a number.
    EXPECT_TRUE(log.Contains("adSimLoadErrorRate"));
    EXPECT_TRUE(log.Contains("adSimInterstitialRevenue"));
}

}  // namespace
