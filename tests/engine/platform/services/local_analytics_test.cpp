/*
 * Checks the local analytics and attribution recorders that write calls to files on disk. An
 * accepted call becomes one JSON line in a file in the data folder and one record in memory, and
 * the tests compare both. A malformed call is logged and leaves neither. The file tests share a
 * world and a temporary folder, while the dependency check is timed by stepping a world of its
 * own.
 */
#include "engine/platform/services/LocalAnalytics.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ServicesTestSupport.h"
#include "TestWorld.h"
#include "engine/core/Log.h"

using namespace engine::platform;
using nlohmann::json;

namespace {

class DependencyCheck : public ::testing::TestWithParam<DependencyStatus> {};

TEST_P(DependencyCheck, AnswersWithTheConfiguredStatusOnALaterFrame) {
    TestWorld t;
    // With a latency of 0.2 seconds, the check at 0.15 must find no answer and the one at 0.25
    // must find it.
    LocalAnalytics analytics(t.world, {.checkLatencySeconds = 0.2});
    analytics.SetDependencyStatus(GetParam());
    // Stays empty until the callback runs, so "no answer yet" cannot be mistaken for one of the
    // statuses.
    std::optional<DependencyStatus> got;
    analytics.CheckAndFixDependenciesAsync([&](DependencyStatus s) { got = s; });
    t.RunFor(0.15);
    EXPECT_FALSE(got.has_value());
    t.RunFor(0.1);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, DependencyCheck,
                         ::testing::Values(DependencyStatus::Available, DependencyStatus::UnavailableMissing,
                                           DependencyStatus::UnavailableUpdateRequired),
                         [](const auto& test) { return std::string(DependencyStatusName(test.param)); });

TEST(AnalyticsDefinition, TheFailureModeComesFromTheSettings) {
    // The setting accepts a short word as well as the full name of the status.
    for (const char* text : {"missing", "UnavailableMissing"}) {
        Settings s;
        s.Set("analyticsDependencyStatus", text);
        EXPECT_EQ(AnalyticsDef::FromSettings(s, "").dependencyStatus, DependencyStatus::UnavailableMissing) << text;
    }
    Settings bad;
    bad.Set("analyticsDependencyStatus", "broken");
    engine::LogCapture log;
    // An unknown word falls back to Available, and the log names the setting so that the mistake
    // is noticed.
    EXPECT_EQ(AnalyticsDef::FromSettings(bad, "").dependencyStatus, DependencyStatus::Available);
    EXPECT_TRUE(log.Contains("analyticsDependencyStatus"));
}

class AnalyticsFiles : public ::testing::Test {
protected:
    // Returns one value per line of the file. A line that does not parse fails the test but keeps
    // its place in the result, so later indices still match their calls.
    std::vector<json> Read(const std::string& name) {
        std::vector<json> out;
        for (const std::string& line : dir.Lines(name)) {
            // The last argument turns exceptions off: bad input gives a discarded value, which the
            // next check reports together with the line.
            out.push_back(json::parse(line, nullptr, false));
            EXPECT_FALSE(out.back().is_discarded()) << "not one JSON object: " << line;
        }
        return out;
    }
    TestWorld t;
    TempDir dir;
};

TEST_F(AnalyticsFiles, EventsPropertiesAndTheUserIdAreJsonLinesAndKeptInMemory) {
    LocalAnalytics analytics(t.world, {.dataDirectory = dir.str()});
    // Moves the clock to 1 second, so the time written with the event can be told from a zero.
    t.RunFor(1.0);
    analytics.SetUserId("device-1");
    analytics.LogEvent("paid_ad_impression", {{"ad_unit", "0123456789abcdef"}, {"count", 3}, {"value", 0.004}});
    analytics.SetUserProperty("unlock_level", "7");
    analytics.LogEvent("fs_force_ad_3");

    // The recorder is still alive when the file is read, so the lines must reach the disk as the
    // calls are made and not when it is destroyed.
    const auto lines = Read("analytics.jsonl");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["type"], "user_id");
    EXPECT_EQ(lines[0]["value"], "device-1");
    EXPECT_EQ(lines[1]["type"], "event");
    EXPECT_EQ(lines[1]["name"], "paid_ad_impression");
    EXPECT_EQ(lines[1]["params"]["ad_unit"], "0123456789abcdef");
    // The kind of number must survive: 3 stays an integer and 0.004 a floating-point value,
    // neither turned into text.
    EXPECT_TRUE(lines[1]["params"]["count"].is_number_integer());
    EXPECT_EQ(lines[1]["params"]["count"], 3);
    EXPECT_TRUE(lines[1]["params"]["value"].is_number_float());
    EXPECT_DOUBLE_EQ(lines[1]["params"]["value"].get<double>(), 0.004);
    EXPECT_EQ(lines[1]["params"].begin().key(), "ad_unit") << "parameters keep their order";
    EXPECT_NEAR(lines[1]["time"].get<double>(), 1.0, 0.02);
    EXPECT_EQ(lines[2]["type"], "user_property");
    EXPECT_EQ(lines[2]["name"], "unlock_level");
    EXPECT_EQ(lines[2]["value"], "7");
    // An event without parameters still gets an empty object, so a reader of the file can rely on
    // the field.
    EXPECT_TRUE(lines[3]["params"].is_object() && lines[3]["params"].empty());

    ASSERT_EQ(analytics.records().size(), 4u);
    EXPECT_EQ(analytics.CountEvents("paid_ad_impression"), 1);
    // The record in memory hands parameters back as text, whatever type they were logged with.
    EXPECT_EQ(analytics.LastEvent("paid_ad_impression")->Parameter("value"), "0.004");
    EXPECT_EQ(analytics.LastEvent("paid_ad_impression")->Parameter("count"), "3");
    EXPECT_EQ(analytics.UserProperty("unlock_level"), "7");
    EXPECT_EQ(analytics.userId(), "device-1");
}

// Each block destroys its recorder before the next one opens the same folder, as two runs of a
// game would. Two lines at the end mean that the second did not overwrite the first.
TEST_F(AnalyticsFiles, ASecondRunAppendsToTheFile) {
    { LocalAnalytics(t.world, {.dataDirectory = dir.str()}).LogEvent("first"); }
    { LocalAnalytics(t.world, {.dataDirectory = dir.str()}).LogEvent("second"); }
    const auto lines = Read("analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["name"], "second");
}

// Calls the real service would refuse.
struct RefusedCase {
    const char* name;
    std::string eventName;
    std::string parameterName;
};

class RefusedEvents : public AnalyticsFiles, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedEvents, AreLoggedAndDropped) {
    LocalAnalytics analytics(t.world, {.dataDirectory = dir.str()});
    engine::LogCapture log;
    // A bad parameter name drops the whole event, not just the parameter.
    analytics.LogEvent(GetParam().eventName, {{GetParam().parameterName, "x"}});
    EXPECT_TRUE(analytics.records().empty());
    EXPECT_TRUE(dir.Lines("analytics.jsonl").empty());
    EXPECT_TRUE(log.Contains("letters, digits or '_'"));
}

// "1st" holds allowed characters but starts with a digit, and the 41 letters are refused for their
// number alone.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedEvents,
                         ::testing::Values(RefusedCase{"EmptyName", "", "p"}, RefusedCase{"Space", "level status", "p"},
                                           RefusedCase{"DigitFirst", "1st", "p"},
                                           RefusedCase{"TooLong", std::string(41, 'a'), "p"},
                                           RefusedCase{"BadParameter", "level_status", "+100"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(AnalyticsFiles, AttributionEventsAndAdRevenueAreJsonLinesAndKeptInMemory) {
    LocalAttribution attribution(t.world, dir.str());
    attribution.TrackEvent({.token = "lvl005"});
    attribution.TrackEvent({.token = "revthr", .revenue = 0.012, .currency = "USD"});
    attribution.TrackAdRevenue({.source = "applovin_max_sdk", .revenue = 0.004, .currency = "USD",
                                .network = "Sim Network B", .adUnit = "0123456789abcdef", .placement = "spin"});
    const auto lines = Read("attribution.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["token"], "lvl005");
    // The field is left out, not written as zero, so an event without revenue differs from one
    // that earned nothing.
    EXPECT_FALSE(lines[0].contains("revenue")) << "no revenue, no revenue field";
    EXPECT_DOUBLE_EQ(lines[1]["revenue"].get<double>(), 0.012);
    EXPECT_EQ(lines[1]["currency"], "USD");
    EXPECT_EQ(lines[2]["type"], "ad_revenue");
    EXPECT_EQ(lines[2]["source"], "applovin_max_sdk");
    EXPECT_EQ(lines[2]["network"], "Sim Network B");
    EXPECT_EQ(lines[2]["ad_unit"], "0123456789abcdef");
    EXPECT_EQ(lines[2]["placement"], "spin");
    EXPECT_EQ(attribution.CountEvents("lvl005"), 1);
    ASSERT_EQ(attribution.records().size(), 3u);
    // Both kinds of call share one list in call order, so the advertisement revenue is the third
    // record.
    EXPECT_EQ(attribution.records()[2].adRevenue.network, "Sim Network B");
}

TEST_F(AnalyticsFiles, AttributionCallsMissingTheirTokenOrCurrencyAreDropped) {
    LocalAttribution attribution(t.world, dir.str());
    engine::LogCapture log;
    // One call lacks its token and the next two give revenue without a currency. Each is dropped
    // with a log line of its own, hence the count of 3.
    attribution.TrackEvent({.token = ""});
    attribution.TrackEvent({.token = "revthr", .revenue = 0.5});
    attribution.TrackAdRevenue({.source = "applovin_max_sdk", .revenue = 0.004});
    EXPECT_TRUE(attribution.records().empty());
    EXPECT_TRUE(dir.Lines("attribution.jsonl").empty());
    EXPECT_EQ(log.Count("dropped"), 3);
}

TEST_F(AnalyticsFiles, WithoutADataFolderRecordsStayInMemory) {
    // Built without a definition, so it has no folder to write to; counting events works from the
    // records in memory.
    LocalAnalytics analytics(t.world);
    analytics.LogEvent("level_status", {{"level", "1"}});
    EXPECT_EQ(analytics.CountEvents("level_status"), 1);
    EXPECT_EQ(analytics.filePath(), "");
}

}  // namespace
