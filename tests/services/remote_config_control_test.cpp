// The four remote tuning values: their built-in values, the rating-level parsing, and what
// each fetch outcome of the configuration stand-in leaves behind (values, cache, log).
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "ServicesFixture.h"
#include "TempFolder.h"
#include "engine/store/KeyValueStore.h"
#include "profile/StoreKeys.h"

namespace {

using engine::platform::FetchOutcome;

// A raw levelRateData text and the list that parsing it must leave in rateLevels.
struct RateCase {
    std::string text;
    std::vector<int> levels;
};
class RateLevels : public ::testing::TestWithParam<RateCase> {};

TEST_P(RateLevels, ParseIntoTheListOrFallBackTo31020) {
    RemoteConfigControl::levelRateData = GetParam().text;
    // The 99 appears in none of the expected lists, so a parse that leaves the old list alone or
    // appends to it fails.
    RemoteConfigControl::rateLevels = {99};
    RemoteConfigControl::ParseRateLevelData();
    EXPECT_EQ(RemoteConfigControl::rateLevels, GetParam().levels) << '"' << GetParam().text << '"';
    // These are static values, so without the reset the last case's text and list would reach the
    // next test.
    RemoteConfigControl::ResetSharedValues();
}

// One bad piece rejects the whole text: "5|x|9" gives 3, 10, 20 and not 5, 9. An empty piece is
// bad too, as in "2|7|" or "|4", and so is a number with anything after it, such as "12a" or
// "1.5".
INSTANTIATE_TEST_SUITE_P(Texts, RateLevels,
                         ::testing::Values(RateCase{"3|10|20", {3, 10, 20}}, RateCase{"5|x|9", {3, 10, 20}},
                                           RateCase{"", {3, 10, 20}}, RateCase{"4", {4}},
                                           RateCase{"2|7|", {3, 10, 20}}, RateCase{"|4", {3, 10, 20}},
                                           RateCase{"6|15|40|41", {6, 15, 40, 41}}, RateCase{"1.5", {3, 10, 20}},
                                           RateCase{"12a", {3, 10, 20}}));

class RemoteConfigTest : public ServicesTest {
protected:
    TempFolder temp;
    // Initialised from temp, so it must stay declared after it; members are initialised in
    // declaration order.
    std::filesystem::path dataDir = temp.path();
    void SetUp() override {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before Configure runs.
        std::ofstream(dataDir / "remote_config.json")
            << R"({"interstitialAds_Interval": 45, "interstitialAds_MinLevel": 4, "taichi_Threshold": 0.05,
                  "levelRateData": "2|6|9"})";
        Configure(dataDir.string());
    }

    // Starts the control and waits for its fetch (and, on success, its activation).
    RemoteConfigControl& Fetch(int& done) {
        RemoteConfigControl& rc = RemoteConfigControl::Instance();
        // Set before InitializeServices so that the end of the fetch cannot be missed. It holds a
        // reference to the caller's done, which must live as long as the callback can run.
        rc.OnFetchDone = [&done] { ++done; };
        rc.InitializeServices();
        // EXPECT rather than ASSERT, because a fatal check cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(t.RunUntil([&] { return done > 0; }, 3.0));
        // The extra half second leaves time for activation after the fetch, and lets a second
        // OnFetchDone call show up as done being 2.
        t.RunFor(0.5);
        return rc;
    }
    // Used before any fetch and after failed ones. The text "3|10|20" is already set while
    // rateLevels is still empty, because the text is parsed only after a successful fetch. The
    // store check shows that nothing was cached.
    void ExpectBuiltInValues(RemoteConfigControl& rc) {
        EXPECT_EQ(RemoteConfigControl::interstitialAds_Interval, 30);
        EXPECT_EQ(RemoteConfigControl::interstitialAds_MinLevel, 1);
        EXPECT_FLOAT_EQ(rc.taichi_Threshold, 0.01f);
        EXPECT_EQ(RemoteConfigControl::levelRateData, "3|10|20");
        EXPECT_TRUE(RemoteConfigControl::rateLevels.empty()) << "no rating dialog before a successful fetch";
        EXPECT_FALSE(rc.isDataFetched);
        EXPECT_FALSE(engine::store::DefaultStore().HasKey(StoreKeys::interstitialAds_Interval));
    }
};

TEST_F(RemoteConfigTest, BeforeTheFirstFetchTheBuiltInValuesHold) {
    RemoteConfigControl& rc = RemoteConfigControl::Instance();
    ExpectBuiltInValues(rc);
    // The world is not stepped after this call, so the checks below see the state between
    // registering the defaults and the end of the fetch.
    rc.InitializeServices();
    ExpectBuiltInValues(rc);
    EXPECT_EQ(remote().GetValue(StoreKeys::interstitialAds_Interval).LongValue(), 30) << "registered as defaults";
    EXPECT_EQ(remote().GetValue(StoreKeys::levelRateData).StringValue(), "3|10|20");
    EXPECT_FLOAT_EQ(static_cast<float>(remote().GetValue(StoreKeys::taichi_Threshold).DoubleValue()), 0.01f);
}

TEST_F(RemoteConfigTest, ASuccessfulFetchReplacesAllFourValuesAndWritesThreeToTheStore) {
    // Must exist before Fetch, which produces the lines checked at the end.
    engine::LogCapture log;
    int done = 0;
    RemoteConfigControl& rc = Fetch(done);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(rc.isDataFetched);
    EXPECT_EQ(RemoteConfigControl::interstitialAds_Interval, 45);
    EXPECT_EQ(RemoteConfigControl::interstitialAds_MinLevel, 4);
    EXPECT_FLOAT_EQ(rc.taichi_Threshold, 0.05f);
    EXPECT_EQ(RemoteConfigControl::levelRateData, "2|6|9");
    EXPECT_EQ(RemoteConfigControl::rateLevels, (std::vector<int>{2, 6, 9}));

    auto& store = engine::store::DefaultStore();
    EXPECT_EQ(store.GetInt(StoreKeys::interstitialAds_Interval), 45);
    EXPECT_FLOAT_EQ(store.GetFloat(StoreKeys::taichi_Threshold), 0.05f);
    EXPECT_EQ(store.GetString(StoreKeys::levelRateData), "2|6|9");
    EXPECT_FALSE(store.HasKey(StoreKeys::interstitialAds_MinLevel)) << "the minimum level is not cached";

    for (const char* line : {"RemoteConfig configured and ready!", "Fetching data...", "Fetch completed successfully!",
                             "Fetch Values: ", "interstitialAds_Interval: 45", "interstitialAds_MinLevel: 4",
                             "taichi_Threshold: 0.05", "levelRateData: 2|6|9"})
        EXPECT_TRUE(log.Contains(line)) << line;
    // The expected time is built from the fetch time the service itself reports, so the check does
    // not depend on the clock.
    EXPECT_TRUE(log.Contains("Remote data loaded and ready (last fetch time " +
                             engine::platform::FormatWallTime(remote().info().fetchTime) + ")."));
}

TEST_F(RemoteConfigTest, AFetchedValueOutsideItsRangeFallsBackToItsDefaultWithAWarning) {
    // Replaces the file after SetUp has configured the services, so this test relies on the file
    // being read when the fetch runs. The minimum level is the largest 64-bit integer, which does
    // not fit an int, and 1e300 does not fit a float.
    std::ofstream(dataDir / "remote_config.json")
        << R"({"interstitialAds_Interval": -5, "interstitialAds_MinLevel": 9223372036854775807, "taichi_Threshold": 1e300})";
    engine::LogCapture log;
    int done = 0;
    RemoteConfigControl& rc = Fetch(done);
    ASSERT_TRUE(rc.isDataFetched);
    EXPECT_EQ(RemoteConfigControl::interstitialAds_Interval, 30);
    EXPECT_EQ(RemoteConfigControl::interstitialAds_MinLevel, 1);
    EXPECT_FLOAT_EQ(rc.taichi_Threshold, 0.01f);
    // One warning for each of the three values, so each is judged on its own.
    EXPECT_EQ(log.Count("is outside"), 3);
}

TEST(RemoteValueRanges, EachValueKeepsToItsRangeOrGivesItsDefault) {
    // Both ends belong to the range: 0 and 86400 are kept, while -5 and 86401 give 30. A bad value
    // is replaced by the default, not moved to the nearest limit. The values past INT32_MAX need
    // the check to happen before narrowing to int.
    const std::pair<int64_t, int> intervals[] = {{-5, 30}, {0, 0}, {45, 45}, {86400, 86400}, {86401, 30},
                                                 {INT64_MAX, 30}, {int64_t{INT32_MAX} + 1, 30}};
    for (auto [value, expected] : intervals) EXPECT_EQ(RemoteConfigControl::CheckedInterval(value), expected) << value;
    // The range here is 1 to 1000000, so 0 gives the default of 1.
    const std::pair<int64_t, int> levels[] = {{0, 1}, {1, 1}, {7, 7}, {1000000, 1000000}, {1000001, 1}, {INT64_MIN, 1}};
    for (auto [value, expected] : levels) EXPECT_EQ(RemoteConfigControl::CheckedMinLevel(value), expected) << value;
    // NaN compares false with every limit, so a check that only looks for values below or above
    // the range would let it through; it has to give 0.01.
    const std::pair<double, float> thresholds[] = {{-0.5, 0.01f}, {0.0, 0.0f}, {0.05, 0.05f}, {1000.0, 1000.0f},
                                                   {1e300, 0.01f}, {std::nan(""), 0.01f}, {HUGE_VAL, 0.01f}};
    for (auto [value, expected] : thresholds) EXPECT_FLOAT_EQ(RemoteConfigControl::CheckedThreshold(value), expected) << value;
}

// Outcome -> the line it logs; none of them changes a value, and OnFetchDone still runs.
struct FailedFetchCase {
    FetchOutcome outcome;
    std::string line;
};
// Adds a test parameter to RemoteConfigTest, so each outcome runs with the same file and helpers
// as the successful fetch.
class FailedFetch : public RemoteConfigTest, public ::testing::WithParamInterface<FailedFetchCase> {};

TEST_P(FailedFetch, LogsItsOutcomeChangesNothingAndStillRunsOnFetchDone) {
    engine::LogCapture log;
    // The outcome must be scripted before Fetch, which starts the request.
    remote().ScriptNextFetch(GetParam().outcome);
    int done = 0;
    RemoteConfigControl& rc = Fetch(done);
    EXPECT_EQ(done, 1);
    ExpectBuiltInValues(rc);
    EXPECT_TRUE(log.Contains(GetParam().line)) << GetParam().line;
    // This heading belongs to a successful fetch, so its absence shows that no values were read
    // out.
    EXPECT_FALSE(log.Contains("Fetch Values: "));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, FailedFetch,
                         ::testing::Values(FailedFetchCase{FetchOutcome::Failure, "Fetch failed for unknown reason"},
                                           FailedFetchCase{FetchOutcome::Pending, "Latest Fetch call still pending."}));

// Kept apart from the FailedFetch cases because the expected line contains the end time, which is
// known only after the fetch.
TEST_F(RemoteConfigTest, AThrottledFetchLogsWhenTheThrottleEnds) {
    engine::LogCapture log;
    remote().ScriptNextFetch(FetchOutcome::Throttled);
    int done = 0;
    RemoteConfigControl& rc = Fetch(done);
    EXPECT_EQ(done, 1);
    ExpectBuiltInValues(rc);
    const auto end = remote().info().throttledEndTime;
    EXPECT_GT(end, t.clock->WallNow());
    EXPECT_TRUE(log.Contains("Fetch throttled until " + engine::platform::FormatWallTime(end)));
}

TEST_F(RemoteConfigTest, CachedValuesAreRestoredOnlyByLoadCachedData) {
    auto& store = engine::store::DefaultStore();
    store.SetInt(StoreKeys::interstitialAds_Interval, 12);
    // A fetch does not write this key, but LoadCachedData still reads it when it is present.
    store.SetInt(StoreKeys::interstitialAds_MinLevel, 5);
    store.SetFloat(StoreKeys::taichi_Threshold, 0.5f);
    store.SetString(StoreKeys::levelRateData, "8|9");
    RemoteConfigControl& rc = RemoteConfigControl::Instance();
    // Obtaining the instance leaves the values alone: the interval is still 30 although the store
    // holds 12.
    EXPECT_EQ(RemoteConfigControl::interstitialAds_Interval, 30);
    rc.LoadCachedData();
    EXPECT_EQ(RemoteConfigControl::interstitialAds_Interval, 12);
    EXPECT_EQ(RemoteConfigControl::interstitialAds_MinLevel, 5);
    EXPECT_FLOAT_EQ(rc.taichi_Threshold, 0.5f);
    // LoadCachedData also parses the cached text, so the rating levels are available without a
    // fetch.
    EXPECT_EQ(RemoteConfigControl::rateLevels, (std::vector<int>{8, 9}));
}

}  // namespace
