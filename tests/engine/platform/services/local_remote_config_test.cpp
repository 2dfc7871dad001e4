/*
 * Drives a file-backed remote config service through fetching, activation and typed reads. The
 * fixture prepares a content folder, an empty data folder and a definition; a test may change
 * these before Make builds the service. Fetch and Activate turn the asynchronous calls into
 * blocking ones by running the test world until the callback has fired. Fetched values stay hidden
 * behind the defaults until an activation, so tests that look at values call Fetch, then Activate,
 * then GetValue. The tests near the end work without the fixture and cover the definition built
 * from settings, the conversions of a single value and the shipped remote_config.json.
 */
#include "engine/platform/services/LocalRemoteConfig.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ServicesTestSupport.h"
#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

using namespace engine::platform;
using namespace std::chrono_literals;

namespace {

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both values differ from the defaults set in Make (45 against 30, "4|8" against
        // "3|10|20"), so a read shows which source answered.
        content.Write("remote_config.json", R"({"interstitialAds_Interval": 45, "levelRateData": "4|8"})");
        def.dataDirectory = data.str();
        def.contentDirectory = content.str();
        def.fetchLatencySeconds = 0.5;
        def.throttleSeconds = 600.0;
    }

    // Builds the service from def as it stands, so a test changes def first. Fetch and Activate
    // dereference rc and need this call before them.
    LocalRemoteConfig& Make() {
        rc = std::make_unique<LocalRemoteConfig>(t.world, def);
        // The types are spelled out because a bare 30 is an int and a bare literal a const char
        // pointer, neither of which is the type meant for the default.
        rc->SetDefaults({{"interstitialAds_Interval", int64_t{30}}, {"levelRateData", std::string("3|10|20")},
                         {"taichi_Threshold", 0.01}});
        return *rc;
    }

    // Fetches and waits for the completion; the result.
    FetchResult Fetch(double cacheExpiration = 0.0) {
        // Stays empty until the callback runs, which tells "not called yet" from any real result.
        std::optional<FetchResult> result;
        rc->FetchAsync(cacheExpiration, [&](const FetchResult& r) { result = r; });
        EXPECT_TRUE(t.RunUntil([&] { return result.has_value(); }, 5.0));
        // After a timeout the caller still gets something to compare. No test here expects
        // Canceled, so a check of the status fails as well.
        return result.value_or(FetchResult{FetchTaskStatus::Canceled, "never completed"});
    }

    // The callback's flag is ignored because activations with nothing new to apply pass through
    // here too, and they must still complete.
    void Activate() {
        bool done = false;
        rc->ActivateAsync([&](bool) { done = true; });
        EXPECT_TRUE(t.RunUntil([&] { return done; }, 5.0));
    }

    TestWorld t;
    TempDir data, content;
    RemoteConfigDef def;
    std::unique_ptr<LocalRemoteConfig> rc;
};

TEST_F(RemoteConfigTest, TheCompletionArrivesOnTheMainLoopAfterTheLatency) {
    Make();
    bool done = false;
    rc->FetchAsync(0.0, [&](const FetchResult&) { done = true; });
    // The callback may not run inside FetchAsync itself, even before any time has passed.
    EXPECT_FALSE(done);
    // The latency is 0.5 s: 0.45 s falls just short of it, and the further 0.1 s makes 0.55 s,
    // just past it.
    t.RunFor(0.45);
    EXPECT_FALSE(done);
    t.RunFor(0.1);
    EXPECT_TRUE(done);
}

// Every outcome, what the request and the service's info say about it.
struct OutcomeCase {
    // Becomes the end of the gtest name, so it must be unique within the suite and hold just
    // letters, digits and underscores.
    const char* name;
    FetchOutcome outcome;
    // What the fetch callback reports; status and reason are read from info() afterwards and can
    // differ from it.
    FetchTaskStatus task;
    LastFetchStatus status;
    FetchFailureReason reason;
    bool newValues;  // activation then reads the file's values
};

class FetchOutcomes : public RemoteConfigTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(FetchOutcomes, AreReportedByTheRequestAndTheInfo) {
    const OutcomeCase& c = GetParam();
    Make();
    // Holds for one fetch: in the throttle test below, a later fetch succeeds without being
    // scripted.
    rc->ScriptNextFetch(c.outcome);
    // Wall times on either side of the fetch bracket its completion, whose exact moment the test
    // does not know.
    const auto started = t.clock->WallNow();
    const FetchResult r = Fetch();
    const auto completed = t.clock->WallNow();
    EXPECT_EQ(r.status, c.task);
    const ConfigInfo info = rc->info();
    EXPECT_EQ(info.lastFetchStatus, c.status);
    EXPECT_EQ(info.lastFetchFailureReason, c.reason);
    if (c.status == LastFetchStatus::Success) {
        // Strictly greater, because a time stamped at the request would equal started; the latency
        // lies between the two.
        EXPECT_GT(info.fetchTime, started) << "the fetch time is when the fetch completed";
        EXPECT_LE(info.fetchTime, completed);
    } else {
        // A default-built WallTime stands for "no successful fetch yet". Pending lands here too,
        // although its request counts as Completed.
        EXPECT_EQ(info.fetchTime, engine::Clock::WallTime{});
    }
    if (c.reason == FetchFailureReason::Throttled) {
        // The 600 s are def.throttleSeconds. They count from a moment between started and
        // completed, so the end must lie between the two sums.
        EXPECT_GE(info.throttledEndTime, started + 600s);
        EXPECT_LE(info.throttledEndTime, completed + 600s);
    } else {
        EXPECT_EQ(info.throttledEndTime, engine::Clock::WallTime{});
    }
    Activate();
    EXPECT_EQ(rc->GetValue("interstitialAds_Interval").LongValue(), c.newValues ? 45 : 30);
    EXPECT_EQ(rc->GetValue("levelRateData").StringValue(), c.newValues ? "4|8" : "3|10|20");
}

// Pending is the case where the two reports part: the request is Completed while the info says
// Pending, and no new value arrives.
INSTANTIATE_TEST_SUITE_P(
    Cases, FetchOutcomes,
    ::testing::Values(
        OutcomeCase{"Success", FetchOutcome::Success, FetchTaskStatus::Completed, LastFetchStatus::Success,
                    FetchFailureReason::None, true},
        OutcomeCase{"Failure", FetchOutcome::Failure, FetchTaskStatus::Failed, LastFetchStatus::Failure,
                    FetchFailureReason::Error, false},
        OutcomeCase{"Pending", FetchOutcome::Pending, FetchTaskStatus::Completed, LastFetchStatus::Pending,
                    FetchFailureReason::None, false},
        OutcomeCase{"Throttled", FetchOutcome::Throttled, FetchTaskStatus::Failed, LastFetchStatus::Failure,
                    FetchFailureReason::Throttled, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(RemoteConfigTest, AThrottledServiceRefusesEveryFetchUntilTheThrottleEnds) {
    def.throttleSeconds = 30.0;
    Make();
    rc->ScriptNextFetch(FetchOutcome::Throttled);
    Fetch();
    // Kept for the comparison below. Were the refused fetch at about 20 s to start the 30 s again,
    // the throttle would last until about 50 s and the third fetch would be refused too.
    const auto end = rc->info().throttledEndTime;
    t.RunFor(20.0);
    EXPECT_EQ(Fetch().status, FetchTaskStatus::Failed);
    EXPECT_EQ(rc->info().lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(rc->info().throttledEndTime, end) << "a refused fetch does not extend the throttle";
    // The 20 s and these 10 s, together with the time the fetches take, bring the third fetch past
    // the 30 s throttle.
    t.RunFor(10.0);
    EXPECT_EQ(Fetch().status, FetchTaskStatus::Completed);
    EXPECT_EQ(rc->info().lastFetchStatus, LastFetchStatus::Success);
}

TEST_F(RemoteConfigTest, TheDataFolderFileIsPreferredOverTheContentFile) {
    // The content file from SetUp is still there and holds levelRateData as "4|8". Getting the
    // default "3|10|20" below shows that one file is chosen and the two are not merged.
    data.Write("remote_config.json", R"({"interstitialAds_Interval": 12})");
    Make();
    Fetch();
    Activate();
    EXPECT_EQ(rc->lastSource(), data.File("remote_config.json"));
    EXPECT_EQ(rc->GetValue("interstitialAds_Interval").LongValue(), 12);
    EXPECT_EQ(rc->GetValue("levelRateData").StringValue(), "3|10|20") << "keys the file lacks keep their default";
}

TEST_F(RemoteConfigTest, TheContentFileServesWhenTheDataFolderHasNone) {
    Make();
    Fetch();
    EXPECT_EQ(rc->lastSource(), content.File("remote_config.json"));
}

// Files that make a fetch fail, with what the log must name.
struct BadFileCase {
    const char* name;
    const char* contentText;  // null: no content file
    const char* logged;
};

class BadFiles : public RemoteConfigTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadFiles, FailTheFetchAndNameTheProblem) {
    // SetUp has already written a valid file, which would let the fetch succeed. In the NoFile
    // case nothing is put back.
    std::filesystem::remove(content.File("remote_config.json"));
    if (GetParam().contentText) content.Write("remote_config.json", GetParam().contentText);
    Make();
    engine::LogCapture log;
    EXPECT_EQ(Fetch().status, FetchTaskStatus::Failed);
    EXPECT_EQ(rc->info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(rc->info().lastFetchFailureReason, FetchFailureReason::Error);
    EXPECT_TRUE(log.Contains(GetParam().logged));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadFiles,
                         ::testing::Values(BadFileCase{"NoFile", nullptr, "no remote_config.json"},
                                           BadFileCase{"NotJson", "{ oops", "expected one JSON object"},
                                           BadFileCase{"NotAnObject", "[1, 2]", "expected one JSON object"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(RemoteConfigTest, AFreshCacheAnswersWithoutReadingAgainAndZeroExpiryAlwaysReads) {
    Make();
    Fetch();
    const auto first = rc->info().fetchTime;
    // Written after the first fetch, so a value of 99 can come from nothing but a second read of
    // the file.
    content.Write("remote_config.json", R"({"interstitialAds_Interval": 99})");
    t.RunFor(1.0);
    // The values are about 1 s old, far below 3600 s, so the request completes from what was
    // fetched before: fetchTime stays and 45 is activated.
    Fetch(3600.0);
    Activate();
    EXPECT_EQ(rc->info().fetchTime, first);
    EXPECT_EQ(rc->GetValue("interstitialAds_Interval").LongValue(), 45);
    // With an expiry of 0 no earlier fetch is fresh enough, so the file is read again and 99
    // arrives.
    Fetch(0.0);
    Activate();
    EXPECT_GT(rc->info().fetchTime, first);
    EXPECT_EQ(rc->GetValue("interstitialAds_Interval").LongValue(), 99);
}

TEST_F(RemoteConfigTest, FetchedValuesWaitForActivation) {
    Make();
    Fetch();
    EXPECT_EQ(rc->GetValue("interstitialAds_Interval").LongValue(), 30);
    EXPECT_EQ(rc->GetValue("interstitialAds_Interval").source(), ConfigValueSource::Default);
    bool changed = false;
    rc->ActivateAsync([&](bool c) { changed = c; });
    t.RunFor(0.2);
    EXPECT_TRUE(changed);
    EXPECT_EQ(rc->GetValue("interstitialAds_Interval").source(), ConfigValueSource::Remote);
    // A key found neither in the fetched values nor in the defaults still gets an answer, marked
    // Static.
    EXPECT_EQ(rc->GetValue("unknown").source(), ConfigValueSource::Static);
}

TEST(RemoteConfigDefinition, TheStandingOutcomeComesFromTheSettings) {
    Settings s;
    s.Set("remoteConfigOutcome", "Throttled");
    s.Set("remoteConfigThrottleSeconds", "90");
    const RemoteConfigDef d = RemoteConfigDef::FromSettings(s, "data", "content");
    EXPECT_EQ(d.outcome, FetchOutcome::Throttled);
    EXPECT_DOUBLE_EQ(d.throttleSeconds, 90.0);
    EXPECT_EQ(d.dataDirectory, "data");
}

// Typed reads of a text value.
struct ValueCase {
    const char* text;
    bool asBool;
    int64_t asLong;
    double asDouble;
};

class ConfigValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ConfigValues, ConvertByTheServiceRules) {
    const ConfigValue v(GetParam().text, ConfigValueSource::Remote);
    EXPECT_EQ(v.BooleanValue(), GetParam().asBool);
    EXPECT_EQ(v.LongValue(), GetParam().asLong);
    EXPECT_DOUBLE_EQ(v.DoubleValue(), GetParam().asDouble);
    EXPECT_EQ(v.StringValue(), GetParam().text);
}

// A number must fill the whole text: "3|10|20" and " 5" read as 0, not as 3 and 5. LongValue cuts
// towards zero, so "-7.9" gives -7. "30" is not true although it is non-zero. The last case has no
// exact double: the nearest is 2^63, one past the int64_t range, so a plain cast from the double
// would overflow. Tests are named by index because texts such as "3|10|20" are not valid gtest
// names.
INSTANTIATE_TEST_SUITE_P(Cases, ConfigValues,
                         ::testing::Values(ValueCase{"30", false, 30, 30.0}, ValueCase{"1", true, 1, 1.0},
                                           ValueCase{"0.01", false, 0, 0.01}, ValueCase{"-7.9", false, -7, -7.9},
                                           ValueCase{"true", true, 0, 0.0}, ValueCase{"Yes", true, 0, 0.0},
                                           ValueCase{"3|10|20", false, 0, 0.0}, ValueCase{"", false, 0, 0.0},
                                           ValueCase{" 5", false, 0, 0.0},
                                           ValueCase{"9223372036854775807", false, INT64_MAX, 9223372036854775807.0}),
                         [](const auto& test) { return "Case" + std::to_string(test.index); });

TEST(RemoteConfigContent, TheShippedFileHasTheFourTuningKeysWithUsableValues) {
    std::string error;
    const std::string dir = FindContentDirectory(&error);
    ASSERT_FALSE(dir.empty()) << error;
    std::ifstream in(dir + "/remote_config.json");
    // The false turns exceptions off: text that does not parse gives a discarded value, which is
    // not an object, so the next assertion stops the test.
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(doc.is_object());
    // On a const document operator[] needs the key to exist, so contains comes first, and ASSERT
    // keeps the reads below from running without it.
    ASSERT_TRUE(doc.contains("interstitialAds_Interval") && doc["interstitialAds_Interval"].is_number_integer());
    ASSERT_TRUE(doc.contains("interstitialAds_MinLevel") && doc["interstitialAds_MinLevel"].is_number_integer());
    ASSERT_TRUE(doc.contains("taichi_Threshold") && doc["taichi_Threshold"].is_number());
    ASSERT_TRUE(doc.contains("levelRateData") && doc["levelRateData"].is_string());
    EXPECT_GT(doc["interstitialAds_Interval"].get<int>(), 0);
    EXPECT_GE(doc["interstitialAds_MinLevel"].get<int>(), 1);
    EXPECT_GT(doc["taichi_Threshold"].get<double>(), 0.0);
    const std::string levels = doc["levelRateData"];
    // back() needs a non-empty string, hence the order of the conditions. "3|10|20" passes; "3|"
    // and "3, 10" do not.
    EXPECT_TRUE(!levels.empty() && levels.back() != '|' &&
                levels.find_first_not_of("0123456789|") == std::string::npos)
        << "the rating levels are whole numbers separated by '|'";
}

}  // namespace
