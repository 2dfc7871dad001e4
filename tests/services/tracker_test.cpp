// The analytics controller and the game's event functions: readiness and its gate, the
// records turned into events with their parameters in field order, user properties and the
// attribution milestones.
#include <vector>

#include "ServicesFixture.h"

namespace {

using engine::platform::AnalyticsRecord;
using engine::platform::DependencyStatus;

// Keeps the record's own order, so comparing the result with a literal list checks the order of
// the parameters as well as which ones are there.
std::vector<std::string> ParameterNames(const AnalyticsRecord& r) {
    std::vector<std::string> names;
    for (const auto& p : r.parameters) names.push_back(p.name);
    return names;
}

// Reads each value back by name as text, so numbers and strings compare alike: a level of 7 comes
// out as "7".
std::vector<std::string> ParameterTexts(const AnalyticsRecord& r) {
    std::vector<std::string> texts;
    for (const auto& p : r.parameters) texts.push_back(r.Parameter(p.name));
    return texts;
}

// Adds one for each record of kind Event. Records of other kinds share the same list and must not
// be counted.
int EventCount(engine::platform::LocalAnalytics& a) {
    int n = 0;
    for (const auto& r : a.records()) n += r.kind == AnalyticsRecord::Kind::Event;
    return n;
}

using TrackerTest = ServicesTest;

// Every gated function once.
void SendEveryGatedEvent() {
    // Eight of these nine calls log an event and the last sets a user property. The tests below
    // expect 8 or 0 events, so a call added here changes the first number.
    AppEventTracker::PushEvent_Level(4, true, false);
    AppEventTracker::PushEvent_Force_Ads("next", 4, true);
    AppEventTracker::PushEvent_Rewarded_Ads("spin", false);
    AppEventTracker::PushEvent_FullAds_Session(1, 2);
    AppEventTracker::PushEvent_FullAds_DayActive(1, 2);
    AppEventTracker::PushEvent_RewardedAds_Session(1, 2);
    AppEventTracker::PushEvent_RewardedAds_DayActive(1, 2);
    AppEventTracker::PushEvent("fs_force_ad_3");
    AppEventTracker::SetUserPropertyLevel(4);
}

TEST_F(TrackerTest, BecomesReadyAfterTheDependencyCheckAndTellsEachSubscriberOnce) {
    int told = 0;
    Tracker::SubscribeServicesReady([&] { ++told; });
    // Adds 100 rather than 1, so a call after unsubscribing would show in the total: 101 instead
    // of 1.
    const int dropped = Tracker::SubscribeServicesReady([&] { told += 100; });
    Tracker::UnsubscribeServicesReady(dropped);
    // With false the controller is not ready yet on return, which lets the test watch the frames
    // in between.
    TrackerController& c = AddTracker(false);
    EXPECT_FALSE(Tracker::IsReady());
    t.Step();
    EXPECT_FALSE(Tracker::IsReady()) << "the check answers in a later frame";
    ASSERT_TRUE(t.RunUntil([] { return Tracker::IsReady(); }, 1.0));
    EXPECT_TRUE(c.servicesReady);
    EXPECT_EQ(told, 1);
    // A second notification must not reach a subscriber that was already told, so the count stays
    // at 1.
    Tracker::NotifyServicesReady();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(analytics().userId(), "device-under-test");
}

TEST_F(TrackerTest, ASecondControllerDestroysItself) {
    TrackerController& first = AddTracker();
    auto& second = t.world.CreateObject("Other").AddComponent<TrackerController>();
    // The plain reference would dangle once the component is destroyed. The Ref can still be
    // tested after the step and then reads as false.
    engine::Ref<TrackerController> secondRef(&second);
    t.Step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(TrackerController::Instance(), &first);
}

TEST_F(TrackerTest, AFailedCheckIsLoggedAndNothingGatedIsEverSent) {
    engine::LogCapture log;
    // Set before the controller exists, so that its dependency check finds this status.
    analytics().SetDependencyStatus(DependencyStatus::UnavailableMissing);
    int told = 0;
    const int id = Tracker::SubscribeServicesReady([&] { ++told; });
    AddTracker(false);
    // As long as the successful check is given in the first test, so not being ready here means a
    // refusal and not a late answer.
    t.RunFor(1.0);
    EXPECT_FALSE(Tracker::IsReady());
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(log.Contains("UnavailableMissing"));
    SendEveryGatedEvent();
    EXPECT_EQ(EventCount(analytics()), 0);
    // The event count cannot show a user property, so the gate on SetUserPropertyLevel is checked
    // separately.
    EXPECT_EQ(analytics().UserProperty("unlock_level"), "");
    // The subscriber was never told, so it is still registered, and it captures the local variable
    // told by reference. A later notification would write to a variable that no longer exists.
    Tracker::UnsubscribeServicesReady(id);  // leave nothing behind for later tests
}

TEST_F(TrackerTest, OnceReadyEveryGatedFunctionSends) {
    AddTracker();
    SendEveryGatedEvent();
    // Nine calls were made, but SetUserPropertyLevel logs no event, which leaves 8.
    EXPECT_EQ(EventCount(analytics()), 8);
    // The counts are part of the event name: PushEvent_FullAds_Session(1, 2) gives
    // "session1_fullads_2". That is why these events carry no parameters.
    for (const char* name : {"session1_fullads_2", "day1_fullads_2", "session1_rewardads_2", "day1_rewardads_2",
                             "fs_force_ad_3"}) {
        // Has to be an ASSERT, because the next line dereferences the event it finds.
        ASSERT_EQ(analytics().CountEvents(name), 1) << name;
        EXPECT_TRUE(analytics().LastEvent(name)->parameters.empty()) << name;
    }
    EXPECT_EQ(analytics().UserProperty("unlock_level"), "4");
}

TEST_F(TrackerTest, LevelStatusCarriesActionAndLevelInThatOrder) {
    AddTracker();
    AppEventTracker::PushEvent_Level(7, true, true);
    AppEventTracker::PushEvent_Level(7, false, false);
    ASSERT_EQ(analytics().CountEvents("level_status"), 2);
    const auto& records = analytics().records();
    // LastEvent would show only the second call, so the texts are gathered from all records, in
    // the order they were sent.
    std::vector<std::vector<std::string>> texts;
    for (const auto& r : records)
        if (r.name == "level_status") {
            EXPECT_EQ(ParameterNames(r), (std::vector<std::string>{"action_name", "level"}));
            texts.push_back(ParameterTexts(r));
        }
    EXPECT_EQ(texts, (std::vector<std::vector<std::string>>{{"_start", "7"}, {"_finish", "7"}}));
}

struct AdStatusCase {
    bool rewarded;
    bool succeeded;
    bool offline;
    // Expected values in the order of the parameter names: action, position, result, internet.
    std::vector<std::string> texts;
};
class AdStatus : public TrackerTest, public ::testing::WithParamInterface<AdStatusCase> {};

TEST_P(AdStatus, CarriesActionPositionResultAndInternetInThatOrder) {
    const AdStatusCase& c = GetParam();
    AddTracker();
    // Forced after the controller is set up and still expected in the event, so reachability has
    // to be read when the event is sent.
    if (c.offline)
        engine::platform::Application::Of(t.world).ForceInternetReachability(
            engine::platform::NetworkReachability::NotReachable);
    // The level 9 goes only to the forced-ad call and appears in none of the expected parameters.
    if (c.rewarded) AppEventTracker::PushEvent_Rewarded_Ads("reward_coin_btn", c.succeeded);
    else AppEventTracker::PushEvent_Force_Ads("reward_coin_btn", 9, c.succeeded);
    const auto* e = analytics().LastEvent("ad_status");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(ParameterNames(*e),
              (std::vector<std::string>{"action_name", "status_Ad_position", "status_result", "status_internet"}));
    EXPECT_EQ(ParameterTexts(*e), c.texts);
}

// Four of the eight combinations are enough for every pair of flags to occur with all four of its
// values.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdStatus,
    ::testing::Values(AdStatusCase{false, true, false, {"_force_ads", "reward_coin_btn", "_succeed", "_yes"}},
                      AdStatusCase{false, false, true, {"_force_ads", "reward_coin_btn", "_fail", "_no"}},
                      AdStatusCase{true, true, true, {"_ads_reward", "reward_coin_btn", "_succeed", "_no"}},
                      AdStatusCase{true, false, false, {"_ads_reward", "reward_coin_btn", "_fail", "_yes"}}));

TEST_F(TrackerTest, AFieldWhoseTextIsNONEOrThatHasNoValueIsLeftOut) {
    AddTracker();
    Feature_AD_STATUS r;
    r.action_name = Feature_AD_STATUS::ActionName::_force_ads;
    r.status_Ad_position = "next";
    r.status_internet = Feature_AD_STATUS::StatusInternet::_yes;  // status_result stays NONE
    Tracker::LogEvent(r);
    const auto* e = analytics().LastEvent("ad_status");
    ASSERT_NE(e, nullptr);
    // The unset result leaves no gap or placeholder; the remaining parameters keep their order.
    EXPECT_EQ(ParameterNames(*e), (std::vector<std::string>{"action_name", "status_Ad_position", "status_internet"}));

    Feature_LEVEL_STATUS bare;  // action NONE, no level
    Tracker::LogEvent(bare);
    // Leaving out every field does not suppress the event: it is still sent once, with no
    // parameters.
    ASSERT_EQ(analytics().CountEvents("level_status"), 1);
    EXPECT_TRUE(analytics().LastEvent("level_status")->parameters.empty());

    Feature_AD_STATUS text;
    text.status_Ad_position = "NONE";
    Tracker::LogEvent(text);
    EXPECT_TRUE(analytics().LastEvent("ad_status")->parameters.empty()) << "a text field reading NONE is left out too";
}

TEST_F(TrackerTest, AUserPropertyRecordNamesThePropertyAndItsValue) {
    AddTracker();
    USER_PROPERTIES p;
    // The enumerator's own name becomes the property name, so renaming it would change what is
    // sent.
    p.user_properties = USER_PROPERTIES_TYPE::status_remove_ads;
    p.value = "1";
    Tracker::SetUserProperties(p);
    EXPECT_EQ(analytics().UserProperty("status_remove_ads"), "1");
    AppEventTracker::SetUserPropertyLevel(12);
    EXPECT_EQ(analytics().UserProperty("unlock_level"), "12");
}

// Level, ready -> whether "level_status_day0" goes out.
struct Day0Case {
    int level;
    bool ready;
    bool sent;
};
class Day0 : public TrackerTest, public ::testing::WithParamInterface<Day0Case> {};

// The event goes out when the tracker is ready or the level is above 10. Unready, level 10 sends
// nothing and level 11 sends.
TEST_P(Day0, IsSentWhenReadyAndAboveLevel10Regardless) {
    const Day0Case& c = GetParam();
    if (!c.ready) analytics().SetDependencyStatus(DependencyStatus::UnavailableDisabled);
    AddTracker(false);
    t.RunFor(0.5);
    // Checks the precondition first, so a wrong readiness is not mistaken for a wrong level rule.
    ASSERT_EQ(Tracker::IsReady(), c.ready);
    AppEventTracker::PushEvent_LevelDay0_Start(c.level, "win", "seek");
    ASSERT_EQ(analytics().CountEvents("level_status_day0"), c.sent ? 1 : 0);
    if (!c.sent) return;
    const auto* e = analytics().LastEvent("level_status_day0");
    EXPECT_EQ(ParameterNames(*e), (std::vector<std::string>{"level", "result", "mode"}));
    // std::get throws if the value is held as another type, so this checks the stored type too,
    // which the text form would hide.
    EXPECT_EQ(std::get<int64_t>(e->parameters[0].value), c.level) << "the level is a number";
    EXPECT_EQ(e->Parameter("result"), "win");
    EXPECT_EQ(e->Parameter("mode"), "seek");
}

INSTANTIATE_TEST_SUITE_P(Levels, Day0,
                         ::testing::Values(Day0Case{5, true, true}, Day0Case{5, false, false},
                                           Day0Case{10, false, false}, Day0Case{11, false, true},
                                           Day0Case{12, false, true}, Day0Case{12, true, true}));

TEST_F(TrackerTest, LevelMilestonesSendTheirAttributionTokenAndOtherLevelsNothing) {
    // No controller is added, so these tokens go out without the analytics gate. The loop runs to
    // 21 to include a level past the last milestone, 20.
    for (int level = 1; level <= 21; ++level) AppEventTracker::PushEvent_LevelMilestone(level);
    std::vector<std::string> tokens;
    for (const auto& r : attribution().records()) tokens.push_back(r.event.token);
    EXPECT_EQ(tokens, (std::vector<std::string>{"lvl002", "lvl003", "lvl005", "lvl007", "lvl010", "lvl012", "lvl015",
                                                "lvl020"}));
    EXPECT_EQ(AppEventTracker::LevelMilestoneToken(4), "");
    EXPECT_EQ(AppEventTracker::LevelMilestoneTokens().at(12), "lvl012");
}

TEST_F(TrackerTest, AnEmptyAttributionTokenIsReportedAndNotSent) {
    engine::LogCapture log;
    AppEventTracker::PushAttributionEvent("");
    EXPECT_TRUE(attribution().records().empty());
    EXPECT_TRUE(log.Contains("attributionTokenLevel"));
    // A usable token is sent in the same set-up, which shows that the earlier call was turned down
    // for its token alone.
    AppEventTracker::PushAttributionEvent("abc123");
    EXPECT_EQ(attribution().CountEvents("abc123"), 1);
}

}  // namespace
