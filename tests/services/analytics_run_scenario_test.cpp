// A headless run of the game scene playing several levels as the hideseek command does
// (BuildGameScene with a start mode, a player that takes the next level after a win and
// replays after a loss), read back from the analytics.jsonl the services write: every event
// the run sends, with its parameters in order and its place among levels, advertisements and
// revenue.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "TestWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/platform/services/Services.h"
#include "profile/UserData.h"
#include "scene/GameScene.h"
#include "services/RemoteConfigControl.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Both the point where Play stops and the number of matches, starts and finishes the tests expect,
// so raising it lengthens the run and its time limit together.
constexpr int kMatches = 8;
constexpr double kResultPause = 3.5;  // game seconds a player looks at the result

// The file's Json is ordered_json, which keeps members in the order they were parsed, so comparing
// this list also checks the order of parameters. Plain nlohmann::json would return the names
// sorted and hide a change of order.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

// One run shared by the checks below.
class AnalyticsRun : public ::testing::Test {
protected:
    // The folder and its remote_config.json must exist before Play, which points the services at
    // them. The log is read only after Play has returned and its world is gone.
    static void SetUpTestSuite() {
        // One folder per process: ctest runs each of these tests in its own process, side by side.
        // A failed run's folder is kept to look at.
        folder = new TempFolder(TempFolder::Keep::OnFailure);
        dataDir = folder->path();
        // A short interval and no minimum level so the run shows interstitials; rating
        // levels out of reach (nobody answers the rating dialog in a headless run).
        std::ofstream(dataDir / "remote_config.json")
            << R"({"interstitialAds_Interval": 5, "interstitialAds_MinLevel": 1, "taichi_Threshold": 0.01,
                  "levelRateData": "99"})";
        Play();
        std::ifstream in(dataDir / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line)) lines_.push_back(Json::parse(line));
        // Tests look at neighbours by index in events_. Records of other types, such as
        // user_property, are left out so that they cannot come between an event and its twin.
        for (const Json& l : lines_)
            if (l.at("type") == "event") events_.push_back(l);
    }

    // The ASSERT checks here leave only this function, and SetUpTestSuite carries on. The count of
    // played matches then stays short of kMatches, which is what SetUp tests.
    static void Play() {
        // HIDESEEK_CONTENT names the content folder; without it the path is relative to the
        // working directory.
        const char* env = std::getenv("HIDESEEK_CONTENT");
        const std::string content = env ? env : "content";
        std::string error;
        auto settings = engine::platform::Settings::Load(content + "/settings.json", &error);
        ASSERT_TRUE(settings) << error;
        TestWorld t(3);
        engine::platform::Application::Of(t.world).SetSettings(*settings);
        engine::platform::Services::Of(t.world).Configure({.contentDirectory = content, .dataDirectory = dataDir.string()});
        // The tuning values are static and outlive any world, so the run starts from a reset and
        // ends with another, keeping the values it fetched away from later tests in the same
        // process.
        RemoteConfigControl::ResetSharedValues();
        UserData::Load(true);  // first launch on a fresh store
        std::vector<std::string> errors;
        GameSceneOptions options;
        options.contentDir = content;
        options.autoStartMode = GameMode::Hide;
        GameFlow* flow = BuildGameScene(t.world, options, &errors);
        ASSERT_NE(flow, nullptr) << (errors.empty() ? "" : errors.front());
        bool pending = false, won = false;
        double decidedAt = 0;
        // The handler only records the result and its time; the choice is made later in the
        // RunUntil check. It captures locals of Play by reference, so the flow must not raise it
        // after Play returns.
        flow->OnMatchEnd.Attach([&](const MatchResult& r) {
            ++played;
            pending = true;
            won = r.won;
            decidedAt = t.world.time().time;
        });
        t.RunUntil([&] {
            // A match decided at 20.0 is answered by the first check at 23.5 or later. Clearing
            // pending makes sure each result is answered once, however many checks follow.
            if (pending && t.world.time().time - decidedAt >= kResultPause) {
                pending = false;
                // The eighth result stops the run before OnNext or OnReplay, so no ninth level
                // starts and starts equal finishes.
                if (played >= kMatches) return true;
                if (won) flow->OnNext();
                else flow->OnReplay();
            }
            return false;
        }, kMatches * 60.0);
        RemoteConfigControl::ResetSharedValues();
    }

    static void TearDownTestSuite() {
        // The folder is held by pointer so that it is removed here, with the suite, and not during
        // static destruction at exit.
        delete folder;
        folder = nullptr;
    }

    // Runs before each test. A fatal failure here skips the test body, so the bodies may rely on a
    // complete run and at least one event.
    void SetUp() override {
        ASSERT_EQ(played, kMatches) << "the run played its matches";
        ASSERT_FALSE(events_.empty());
    }

    // Returns copies in the order sent, or an empty list when the name never occurs.
    static std::vector<Json> Named(const std::string& name) {
        std::vector<Json> out;
        for (const Json& e : events_)
            if (e.at("name") == name) out.push_back(e);
        return out;
    }

    static inline TempFolder* folder = nullptr;
    static inline fs::path dataDir;
    static inline int played = 0;
    // Read-only after the run (const, so a lookup can never add a member by mistake).
    static inline std::vector<Json> lines_;   // every record
    static inline std::vector<Json> events_;  // the events, in order
};

TEST_F(AnalyticsRun, TheRunIdentifiesTheUserThenSetsTheLevelPropertyOnceServicesAreReady) {
    const std::vector<Json>& lines = lines_;
    // front() is valid because SetUp has already required an event, and each event is also one of
    // these lines.
    EXPECT_EQ(lines.front().at("type"), "user_id");
    EXPECT_FALSE(lines.front().at("value").get<std::string>().empty());
    // The list's size stands for "not found yet", so each index is set once, at the first match.
    size_t property = lines.size(), firstLevel = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (property == lines.size() && lines[i].at("type") == "user_property") property = i;
        // value() gives an empty string for a record without a name, where at() would throw.
        if (firstLevel == lines.size() && lines[i].value("name", "") == "level_status") firstLevel = i;
    }
    ASSERT_LT(property, lines.size());
    EXPECT_EQ(lines[property].at("name"), "unlock_level");
    // The property's value is compared as text, not as a number.
    EXPECT_EQ(lines[property].at("value"), "1");
    EXPECT_LT(property, firstLevel);
}

TEST_F(AnalyticsRun, EveryLevelStartsAndEveryDecidedMatchFinishesWithItsDay0Twin) {
    const std::vector<Json>& events = events_;
    // First launch (dayActive 1): a start is followed by its day-0 twin, a finish preceded by it.
    int level = 1, starts = 0, finishes = 0;
    bool open = false;
    std::string lastResult;
    for (size_t i = 0; i < events.size(); ++i) {
        const Json& e = events[i];
        if (e.at("name") != "level_status") continue;
        const Json& p = e.at("params");
        ASSERT_EQ(Keys(p), (std::vector<std::string>{"action_name", "level"})) << e.dump();
        const bool start = p.at("action_name") == "_start";
        // For a finish at index 0 this subtraction wraps around, so the next line must check i > 0
        // before the index is used.
        const size_t twin = start ? i + 1 : i - 1;
        ASSERT_TRUE(start ? twin < events.size() : i > 0);  // a start may be the very first event
        const Json& day0 = events[twin];
        ASSERT_EQ(day0.at("name"), "level_status_day0") << "the day-0 twin of " << e.dump();
        const Json& d = day0.at("params");
        ASSERT_EQ(Keys(d), (std::vector<std::string>{"level", "result", "mode"}));
        // The twin carries the level as an integer, while level_status carries it as text; hence
        // the std::to_string in the comparisons with p below.
        EXPECT_TRUE(d.at("level").is_number_integer());
        EXPECT_EQ(d.at("mode"), "hide");
        if (start) {
            // lastResult is empty before the first start, so the run is expected to begin on level
            // 1.
            if (lastResult == "win") ++level;
            EXPECT_FALSE(open) << "a start follows the previous match's finish";
            EXPECT_EQ(p.at("level"), std::to_string(level)) << "a win moves on, a loss replays";
            EXPECT_EQ(d.at("result"), "start");
            EXPECT_EQ(d.at("level"), level);
            open = true;
            ++starts;
        } else {
            EXPECT_EQ(p.at("action_name"), "_finish") << e.dump();
            EXPECT_TRUE(open);
            EXPECT_EQ(p.at("level"), std::to_string(level));
            // The outcome is read from the twin, since level_status says only that the level
            // finished. The next start uses it to work out its level.
            lastResult = d.at("result");
            EXPECT_TRUE(lastResult == "win" || lastResult == "lose") << lastResult;
            EXPECT_EQ(d.at("level"), level);
            open = false;
            ++finishes;
        }
    }
    EXPECT_EQ(finishes, kMatches);
    EXPECT_EQ(starts, kMatches) << "the run stops at the last result, before choosing again";
}

TEST_F(AnalyticsRun, ShownInterstitialsReportTheirPositionCountUpAndPay) {
    const std::vector<Json>& events = events_;
    // After each level finish the player's choice asks for an interstitial: "next" after a
    // win, "replay" after a loss.
    int counted = 0;
    // Stays empty until the first finish, so an interstitial reported before any level has ended
    // fails the position check.
    std::string expectedPosition;
    std::set<std::string> networks;
    for (size_t i = 0; i < events.size(); ++i) {
        const Json& e = events[i];
        if (e.at("name") == "level_status" && e.at("params").at("action_name") == "_finish")
            expectedPosition = events[i - 1].at("params").at("result") == "win" ? "next" : "replay";
        if (e.at("name") == "ad_status") {
            const Json& p = e.at("params");
            ASSERT_EQ(Keys(p), (std::vector<std::string>{"action_name", "status_Ad_position", "status_result",
                                                          "status_internet"}));
            EXPECT_EQ(p.at("action_name"), "_force_ads");
            EXPECT_EQ(p.at("status_Ad_position"), expectedPosition);
            EXPECT_TRUE(p.at("status_result") == "_succeed" || p.at("status_result") == "_fail") << p.dump();
            EXPECT_EQ(p.at("status_internet"), "_yes");
        }
        // Searching only for the next number makes the order matter: after two counted ads just
        // session1_fullads_3 is accepted, followed at once by day1_fullads_3 and then
        // fs_force_ad_3.
        if (e.at("name") == "session1_fullads_" + std::to_string(counted + 1)) {
            ++counted;
            ASSERT_LT(i + 1, events.size());
            EXPECT_EQ(events[i + 1].at("name"), "day1_fullads_" + std::to_string(counted));
            if (counted == 3 || counted == 5) {
                EXPECT_EQ(events[i + 2].at("name"), "fs_force_ad_" + std::to_string(counted));
            }
        }
    }
    const auto shown = Named("ad_status");
    int succeeded = 0;
    for (const auto& e : shown) succeeded += e.at("params").at("status_result") == "_succeed";
    EXPECT_GE(succeeded, 2) << "interstitials were shown between levels";
    // Failed ads are not counted, and the numbering stops at ten: 4 successes give 4 counting
    // events, 12 would give 10.
    EXPECT_EQ(counted, std::min(succeeded, 10)) << "each shown interstitial is counted when it closes";
    EXPECT_EQ(Named("fs_force_ad_3").size(), succeeded >= 3 ? 1u : 0u);
}

TEST_F(AnalyticsRun, EveryImpressionIsReportedAndTheThresholdEventFollowsTheAccumulatedRevenue) {
    const std::vector<Json>& events = events_;
    const auto impressions = Named("paid_ad_impression");
    ASSERT_FALSE(impressions.empty());
    std::set<std::string> formats;
    // A float, like the 0.01f it is compared with, so that rounding near the threshold is done in
    // single precision.
    float acc = 0.0f;
    int expectedThresholds = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        const Json& e = events[i];
        if (e.at("name") == "ad_revenue_with_threshold") {
            // Here only the position is checked; the amount is checked when the loop reaches the
            // impression that follows.
            EXPECT_TRUE(i + 1 < events.size() && events[i + 1].at("name") == "paid_ad_impression")
                << "a threshold event comes just before the impression that crossed it: " << e.dump();
            continue;
        }
        if (e.at("name") != "paid_ad_impression") continue;
        const Json& p = e.at("params");
        ASSERT_EQ(Keys(p), (std::vector<std::string>{"ad_platform", "ad_unit", "ad_format", "ad_network", "currency",
                                                      "value"}));
        EXPECT_EQ(p.at("ad_platform"), "Applovin");
        EXPECT_EQ(p.at("currency"), "usd");
        EXPECT_TRUE(p.at("value").is_number_float());
        const std::string format = p.at("ad_format");
        formats.insert(format);
        const std::string unit = format == "INTER" ? "0000000000000001" : format == "REWARDED" ? "0000000000000002"
                                                                                               : "0000000000000003";
        EXPECT_EQ(p.at("ad_unit"), unit);
        EXPECT_FALSE(p.at("ad_network").get<std::string>().empty());

        // The threshold event comes with the same impression, just before it.
        acc += static_cast<float>(p.at("value").get<double>());
        // Reaching the threshold exactly counts as crossing. Impressions of 0.004, 0.005 and 0.003
        // add up to 0.004, 0.009 and 0.012, so the third one brings the event, with the value
        // 0.012.
        const bool crossed = 0.01f <= acc;
        const bool sent = i > 0 && events[i - 1].at("name") == "ad_revenue_with_threshold";
        EXPECT_EQ(sent, crossed) << "impression " << e.dump() << " accumulated " << acc;
        if (sent) {
            const Json& t = events[i - 1].at("params");
            EXPECT_EQ(Keys(t), (std::vector<std::string>{"currency", "value"}));
            EXPECT_EQ(t.at("currency"), "usd");
            EXPECT_NEAR(t.at("value").get<double>(), acc, 1e-6);
        }
        if (crossed) {
            // The sum restarts from zero and the excess is not carried over: after 0.012 the 0.002
            // above the threshold is dropped.
            acc = 0.0f;
            ++expectedThresholds;
        }
    }
    EXPECT_TRUE(formats.count("INTER")) << "interstitial impressions";
    EXPECT_TRUE(formats.count("BANNER")) << "the banner refreshes while shown";
    // The totals must agree as well, so an extra threshold event that precedes no crossing
    // impression is noticed.
    EXPECT_EQ(static_cast<int>(Named("ad_revenue_with_threshold").size()), expectedThresholds);
    EXPECT_GE(expectedThresholds, 1);
}

TEST_F(AnalyticsRun, OnlyTheEventsOfTheGameAreSent) {
    const std::vector<Json>& events = events_;
    // Names without a running number, apart from the two milestones at 3 and 5. An event added to
    // the game must be listed here or match the numbered pattern below.
    const std::set<std::string> fixed{"level_status", "level_status_day0", "ad_status", "paid_ad_impression",
                                      "ad_revenue_with_threshold", "fs_force_ad_3", "fs_force_ad_5"};
    for (const auto& e : events) {
        const std::string name = e.at("name");
        if (fixed.count(name)) continue;
        bool counting = false;
        // Accepts session1_ and day1_ names for both kinds with numbers 1 to 10, so
        // session1_fullads_10 passes and session1_fullads_11 is reported as unexpected.
        for (int n = 1; n <= 10; ++n)
            for (const char* kind : {"fullads_", "rewardads_"})
                counting |= name == "session1_" + std::string(kind) + std::to_string(n) ||
                            name == "day1_" + std::string(kind) + std::to_string(n);
        EXPECT_TRUE(counting) << "unexpected event " << name;
    }
}

}  // namespace
