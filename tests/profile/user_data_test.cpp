/*
 * Checks the player's profile through the stored JSON text: what a launch makes of it, what a save
 * writes, and how random skin ids and time stamps behave. A typical test puts a text in the store
 * or sets the clock, loads, and then reads UserData::current or the store. The profile is shared
 * by the whole process, so Relaunch() has to come before a further load; otherwise Load(false)
 * returns at once and keeps the old one. Damaged input does not stop a load: it ends in a default,
 * a clamped number or a copy kept aside.
 */
#include <nlohmann/json.hpp>

#include "ProfileFixture.h"
#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

#include <filesystem>
#include <limits>
#include <map>
#include <set>


using Json = nlohmann::ordered_json;
using Ids = std::vector<std::string>;

namespace {

class UserDataLoad : public ProfileTest {};

TEST_F(UserDataLoad, FirstLaunchGivesANewProfileWithTheDefaultSkins) {
    ASSERT_TRUE(UserData::Load(false));
    ASSERT_TRUE(UserData::isLoaded);
    const UserData& u = *UserData::current;
    EXPECT_EQ(u.level, 1);
    EXPECT_EQ(u.coin, 0);
    EXPECT_EQ(u.session, 1);
    EXPECT_EQ(u.dayActive, 1);
    EXPECT_EQ(u.name, "Me");
    EXPECT_EQ(u.currentHiderId, "hider_1");
    EXPECT_EQ(u.unlockHiderIds, Ids{"hider_1"});
    EXPECT_EQ(u.currentSeekerId, "seeker_rainbow_blue");
    EXPECT_EQ(u.unlockSeekerIds, Ids{"seeker_rainbow_blue"});
    EXPECT_FALSE(u.isDifferentDayFromLastSession);
    EXPECT_FALSE(u.lastActiveTime.has_value());
    EXPECT_FALSE(u.rated);
    EXPECT_FALSE(u.removedAds);
    EXPECT_FALSE(t.store->HasKey(StoreKeys::user_data)) << "loading alone writes nothing";
}

TEST_F(UserDataLoad, ASecondLoadInTheSameProcessReturnsFalseAndChangesNothing) {
    ASSERT_TRUE(UserData::Load(false));
    // Holds the same object as UserData::current, so the pointer comparison below shows that no
    // new profile was made, and the 75 coins, set in memory only, show that it was not refilled.
    auto first = UserData::current;
    first->coin = 75;
    Store(R"({"level":9,"session":40})");  // would be visible to a real reload

    EXPECT_FALSE(UserData::Load(false));
    EXPECT_EQ(UserData::current, first);
    EXPECT_EQ(UserData::current->session, 1) << "a launch is counted once";
    EXPECT_EQ(UserData::current->coin, 75);

    // Load(true) reads the store again even though a profile is loaded. The stored session 40
    // becomes 41, because a forced load counts as a launch as well.
    EXPECT_TRUE(UserData::Load(true));
    EXPECT_EQ(UserData::current->level, 9);
    EXPECT_EQ(UserData::current->session, 41);
}

// Compares calendar dates in UTC, not elapsed hours: 40 seconds across midnight make a new day,
// while 17 hours within one date do not. A gap of three days still adds a single day to dayActive.
TEST_F(UserDataLoad, ARelaunchCountsTheSessionAndOnlyANewUtcDayCountsADay) {
    struct Case {
        const char* name;
        const char* savedAt;
        const char* relaunchedAt;
        bool newDay;
    };
    const Case cases[] = {
        {"same day, hours later", "2026-12-23T06:44:14Z", "2026-12-23T23:59:59Z", false},
        {"same second", "2026-12-23T06:44:14Z", "2026-12-23T06:44:14Z", false},
        {"next date within a minute", "2026-12-23T23:59:30Z", "2026-12-24T00:00:10Z", true},
        {"three days later", "2026-12-23T06:44:14Z", "2026-12-26T06:44:14Z", true},
        {"across a year end", "2026-12-31T12:00:00Z", "2027-01-01T12:00:00Z", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store has to be emptied as well as the memory, or the profile saved by the previous
        // case would be loaded and session would go past 2.
        t.store->DeleteAll();
        Relaunch();
        SetNow(c.savedAt);
        ASSERT_TRUE(UserData::Load(false));
        UserData::current->coin = 30;
        UserData::Save();
        EXPECT_EQ(Json::parse(Stored())["lastActiveTime"], c.savedAt);

        Relaunch();
        SetNow(c.relaunchedAt);
        ASSERT_TRUE(UserData::Load(false));
        const UserData& u = *UserData::current;
        EXPECT_EQ(u.session, 2);
        EXPECT_EQ(u.dayActive, c.newDay ? 2 : 1);
        EXPECT_EQ(u.isDifferentDayFromLastSession, c.newDay);
        EXPECT_EQ(u.coin, 30);
    }
}

// With no readable earlier date a launch cannot tell whether the day is new, so the flag stays
// false and dayActive is only raised to at least 1: 0 becomes 1, 5 stays 5.
TEST_F(UserDataLoad, AnUnreadableLastActiveTimeCountsAsNoPreviousDate) {
    struct Case {
        const char* lastActiveTime;  // JSON value
        int storedDayActive;
        int expectedDayActive;
    };
    const Case cases[] = {
        {R"("12/23/2026 6:44:14 AM")", 0, 1},  // a culture-dependent form
        {R"("12/23/2026 6:44:14 AM")", 5, 5},
        {R"("2026-02-30T10:00:00Z")", 3, 3},    // no such date
        {R"("2026-12-23T06:44:14")", 0, 1},     // no zone
        {R"("2026-12-23T06:44:14Z ")", 0, 1},   // trailing text
        {R"("")", 0, 1},
        {"null", 0, 1},
        {"null", 4, 4},
    };
    SetNow("2027-03-01T08:00:00Z");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastActiveTime);
        Relaunch();
        Store(std::string(R"({"dayActive":)") + std::to_string(c.storedDayActive) + R"(,"lastActiveTime":)" +
              c.lastActiveTime + "}");
        ASSERT_TRUE(UserData::Load(false));
        EXPECT_EQ(UserData::current->dayActive, c.expectedDayActive);
        EXPECT_FALSE(UserData::current->isDifferentDayFromLastSession);
    }
}

// A missing default is added at the end of the list and also becomes the selection, even over a
// valid one: hider_2 gives way to hider_1 in the first case. If the default is already unlocked,
// the stored choice stays, and the default is selected only where nothing is. Hiders and seekers
// are handled apart from each other.
TEST_F(UserDataLoad, TheDefaultSkinsAreUnlockedAndSelectedOnlyWhenMissing) {
    struct Case {
        const char* name;
        const char* stored;
        Ids hiders;
        const char* hider;
        Ids seekers;
        const char* seeker;
    };
    const Case cases[] = {
        {"hider_1 missing: appended at the end and selected",
         R"({"currentHiderId":"hider_2","unlockHiderIds":["hider_2","hider_3"],
             "currentSeekerId":"seeker_2","unlockSeekerIds":["seeker_rainbow_blue","seeker_2"]})",
         {"hider_2", "hider_3", "hider_1"}, "hider_1", {"seeker_rainbow_blue", "seeker_2"}, "seeker_2"},
        {"both present: the stored selection stays",
         R"({"currentHiderId":"hider_3","unlockHiderIds":["hider_1","hider_3"],
             "currentSeekerId":"seeker_2","unlockSeekerIds":["seeker_2","seeker_rainbow_blue"]})",
         {"hider_1", "hider_3"}, "hider_3", {"seeker_2", "seeker_rainbow_blue"}, "seeker_2"},
        {"seeker default missing",
         R"({"currentHiderId":"hider_3","unlockHiderIds":["hider_1","hider_3"],
             "currentSeekerId":"seeker_2","unlockSeekerIds":["seeker_2"]})",
         {"hider_1", "hider_3"}, "hider_3", {"seeker_2", "seeker_rainbow_blue"}, "seeker_rainbow_blue"},
        {"unlocked but nothing selected: the default is selected",
         R"({"currentHiderId":null,"unlockHiderIds":["hider_1","hider_3"],"unlockSeekerIds":["seeker_rainbow_blue"]})",
         {"hider_1", "hider_3"}, "hider_1", {"seeker_rainbow_blue"}, "seeker_rainbow_blue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Relaunch();
        Store(c.stored);
        ASSERT_TRUE(UserData::Load(false));
        const UserData& u = *UserData::current;
        EXPECT_EQ(u.unlockHiderIds, c.hiders);
        EXPECT_EQ(u.currentHiderId, c.hider);
        EXPECT_EQ(u.unlockSeekerIds, c.seekers);
        EXPECT_EQ(u.currentSeekerId, c.seeker);
    }
}

// Text counts as a profile only if it is one complete JSON object. Valid JSON of another kind,
// such as 42 or [1,2], and two objects in a row are turned down like broken text. The text is then
// copied unchanged to a second key, and the game goes on with a new profile.
TEST_F(UserDataLoad, StoredTextThatIsNotAProfileIsKeptAsideAndANewProfileStarts) {
    const char* texts[] = {"{not json", R"({"level": 7, "coin": 12)", "", "[1,2]", "42", "null", "\"text\"",
                           "{\"level\":1}{\"level\":2}"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        t.store->DeleteAll();
        Relaunch();
        Store(text);
        engine::LogCapture log;
        ASSERT_TRUE(UserData::Load(false));
        EXPECT_EQ(t.store->GetString(StoreKeys::user_data_corrupt, "<absent>"), text);
        EXPECT_EQ(log.Count("user_data_corrupt"), 1);
        EXPECT_EQ(UserData::current->level, 1);
        EXPECT_EQ(UserData::current->session, 1);
        EXPECT_EQ(UserData::current->currentHiderId, "hider_1");

        UserData::Save();  // the new profile replaces the record; the kept copy stays
        EXPECT_TRUE(Json::parse(Stored()).is_object());
        EXPECT_EQ(t.store->GetString(StoreKeys::user_data_corrupt), text);
    }
}

TEST_F(UserDataLoad, AStoredTextUnderAnotherTypeIsKeptAsideToo) {
    t.store->SetInt(StoreKeys::user_data, 5);
    ASSERT_TRUE(UserData::Load(false));
    EXPECT_TRUE(t.store->HasKey(StoreKeys::user_data_corrupt));
    EXPECT_EQ(UserData::current->session, 1);
}

TEST_F(UserDataLoad, MissingFieldsTakeTheNewProfileValuesAndUnknownOnesAreIgnored) {
    // session is absent, so the launch makes it 1. Unknown members are passed over at the top
    // level, inside tempData and inside a counter alike, and a counter without a count gets 0.
    Store(R"({"level":7,"coin":120,"gems":99,"tempData":{"streak":3},"unlockHiderIds":["hider_1","hider_2"],
              "currentHiderId":"hider_2","rewardedAdCounters":[{"id":"shop","extra":true}]})");
    engine::LogCapture log;
    ASSERT_TRUE(UserData::Load(false));
    const UserData& u = *UserData::current;
    EXPECT_EQ(u.level, 7);
    EXPECT_EQ(u.coin, 120);
    EXPECT_EQ(u.name, "Me");
    EXPECT_EQ(u.session, 1);
    EXPECT_EQ(u.dayActive, 1);
    EXPECT_FALSE(u.rated);
    EXPECT_EQ(u.currentHiderId, "hider_2");
    EXPECT_EQ(u.unlockSeekerIds, Ids{"seeker_rainbow_blue"});
    ASSERT_EQ(u.rewardedAdCounters.size(), 1u);
    EXPECT_EQ(u.rewardedAdCounters[0].id, "shop");
    EXPECT_EQ(u.rewardedAdCounters[0].count, 0);
    EXPECT_TRUE(u.tempData.eventLoggedDayActive.empty());
    // log.lines().front() is evaluated only if the check fails, that is, when there is a line; on
    // an empty log it would be undefined.
    EXPECT_TRUE(log.lines().empty()) << "a partial record is normal, not a fault: " << log.lines().front();
    EXPECT_FALSE(t.store->HasKey(StoreKeys::user_data_corrupt));
}

// One bad member costs only itself: it takes its default, a warning names its path, and the record
// is not set aside as corrupt. In a list the bad elements are dropped and the others kept, so
// [1,"2",3] loads as 1 and 3.
TEST_F(UserDataLoad, AFieldOfTheWrongTypeTakesItsDefaultWithAWarning) {
    struct Case {
        const char* member;  // "key":value
        const char* warned;  // path named in the warning
        std::function<void(const UserData&)> check;
    };
    // Two coin values lie just outside int: 4294967296 is 2^32 and -2147483649 is one below the
    // smallest int. A plain cast would turn them into 0 and 2147483647 with no sign of trouble, so
    // the warning matters as much as the value.
    const Case cases[] = {
        {R"("coin":"lots")", "coin", [](const UserData& u) { EXPECT_EQ(u.coin, 0); }},
        {R"("coin":2.5)", "coin", [](const UserData& u) { EXPECT_EQ(u.coin, 0); }},
        {R"("coin":4294967296)", "coin", [](const UserData& u) { EXPECT_EQ(u.coin, 0); }},
        {R"("coin":-2147483649)", "coin", [](const UserData& u) { EXPECT_EQ(u.coin, 0); }},
        {R"("session":null)", "session", [](const UserData& u) { EXPECT_EQ(u.session, 1); }},
        {R"("rated":1)", "rated", [](const UserData& u) { EXPECT_FALSE(u.rated); }},
        {R"("name":5)", "name", [](const UserData& u) { EXPECT_EQ(u.name, "Me"); }},
        {R"("activeTime":"yesterday")", "activeTime", [](const UserData& u) { EXPECT_FALSE(u.activeTime); }},
        {R"("unlockHiderIds":"hider_2")", "unlockHiderIds",
         [](const UserData& u) { EXPECT_EQ(u.unlockHiderIds, Ids{"hider_1"}); }},
        {R"("unlockSeekerIds":["seeker_2",3,null])", "unlockSeekerIds[1]",
         [](const UserData& u) { EXPECT_EQ(u.unlockSeekerIds, (Ids{"seeker_2", "seeker_rainbow_blue"})); }},
        {R"("rewardedAdCounters":[7,{"id":"a","count":2}])", "rewardedAdCounters[0]",
         [](const UserData& u) {
             ASSERT_EQ(u.rewardedAdCounters.size(), 1u);
             EXPECT_EQ(u.rewardedAdCounters[0].count, 2);
         }},
        {R"("tempData":[])", "tempData", [](const UserData& u) { EXPECT_TRUE(u.tempData.eventLoggedDayActive.empty()); }},
        {R"("tempData":{"eventLoggedDayActive":[1,"2",3]})", "tempData.eventLoggedDayActive[1]",
         [](const UserData& u) { EXPECT_EQ(u.tempData.eventLoggedDayActive, (std::vector<int>{1, 3})); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        Relaunch();
        Store(std::string(R"({"level":9,)") + c.member + R"(,"coin_":0})");
        engine::LogCapture log;
        ASSERT_TRUE(UserData::Load(false));
        EXPECT_EQ(UserData::current->level, 9) << "the other fields are kept";
        c.check(*UserData::current);
        EXPECT_EQ(log.Count(std::string("\"") + c.warned + "\""), 1);
        EXPECT_FALSE(t.store->HasKey(StoreKeys::user_data_corrupt));
    }
}

// A number that fits an int but breaks a bound moves to the nearest bound, not to the default:
// level 2147483647 becomes kMaxLevel, not 1. session and dayActive are read after the launch was
// counted, hence 1 for negative input.
TEST_F(UserDataLoad, NumbersOutsideTheirBoundsAreClampedWithAWarning) {
    struct Case {
        const char* member;
        const char* warned;
        std::function<int(const UserData&)> field;
        int expected;
    };
    const Case cases[] = {
        {R"("level":0)", "level", [](const UserData& u) { return u.level; }, 1},
        {R"("level":-5)", "level", [](const UserData& u) { return u.level; }, 1},
        {R"("level":2147483647)", "level", [](const UserData& u) { return u.level; }, UserData::kMaxLevel},
        {R"("coin":-1)", "coin", [](const UserData& u) { return u.coin; }, 0},
        {R"("coin":-2147483648)", "coin", [](const UserData& u) { return u.coin; }, 0},
        {R"("session":-3)", "session", [](const UserData& u) { return u.session; }, 1},
        {R"("dayActive":-1)", "dayActive", [](const UserData& u) { return u.dayActive; }, 1},
        {R"("fullAdsCount":-1)", "fullAdsCount", [](const UserData& u) { return u.fullAdsCount; }, 0},
        {R"("rewardAdsCount":-7)", "rewardAdsCount", [](const UserData& u) { return u.rewardAdsCount; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        Relaunch();
        Store(std::string("{") + c.member + "}");
        engine::LogCapture log;
        ASSERT_TRUE(UserData::Load(false));
        EXPECT_EQ(c.field(*UserData::current), c.expected);
        EXPECT_EQ(log.Count(std::string("\"") + c.warned + "\" is"), 1);
    }
}

TEST_F(UserDataLoad, CoinLevelAndCounterArithmeticSaturatesAtTheBounds) {
    // Both counters are stored at the largest int, where adding 1 would overflow; they must end at
    // kMaxCount instead.
    Store(R"({"session":2147483647,"dayActive":2147483647,"lastActiveTime":"2020-01-01T00:00:00Z"})");
    ASSERT_TRUE(UserData::Load(false));
    UserData& u = *UserData::current;
    EXPECT_EQ(u.session, UserData::kMaxCount);
    EXPECT_EQ(u.dayActive, UserData::kMaxCount);
    // Starts 3 below the limit, at it, and far from it: adding 5 stops at the limit in the first
    // two cases, and 10 + 5 = 15 shows that ordinary sums are untouched.
    const std::pair<int, int> coins[] = {{UserData::kMaxCoins - 3, UserData::kMaxCoins},
                                         {UserData::kMaxCoins, UserData::kMaxCoins},
                                         {10, 15}};
    for (auto [start, after] : coins) {
        u.coin = start;
        u.AddCoins(5);
        EXPECT_EQ(u.coin, after) << start;
    }
    u.coin = 3;
    u.AddCoins(-100);
    EXPECT_EQ(u.coin, 0);
    u.coin = 7;
    // 7 plus the largest int does not fit an int, so the balance has to be limited without
    // computing that sum as an int.
    u.AddCoins(std::numeric_limits<int>::max());
    EXPECT_EQ(u.coin, UserData::kMaxCoins);
    u.level = UserData::kMaxLevel;
    u.AdvanceLevel();
    u.AdvanceLevel();
    EXPECT_EQ(u.level, UserData::kMaxLevel);
}

// The first unreadable text goes under the plain key and the next ones under the key with _2, _3
// and so on. Once the places are used up, the last one is overwritten: with N places, texts N, N+1
// and N+2 all land in place N, which ends with N+2, and the last two raise the log line about full
// places.
TEST_F(UserDataLoad, EveryUnreadableProfileIsKeptUpToABoundedNumber) {
    engine::LogCapture log;
    for (int n = 1; n <= StoreKeys::kKeptUnreadableProfiles + 2; ++n) {
        Relaunch();
        Store("{broken " + std::to_string(n));
        ASSERT_TRUE(UserData::Load(false));
        UserData::Save();
    }
    EXPECT_EQ(t.store->GetString(StoreKeys::user_data_corrupt), "{broken 1");
    for (int n = 2; n < StoreKeys::kKeptUnreadableProfiles; ++n)
        EXPECT_EQ(t.store->GetString(std::string(StoreKeys::user_data_corrupt) + "_" + std::to_string(n)),
                  "{broken " + std::to_string(n));
    const std::string last = std::string(StoreKeys::user_data_corrupt) + "_" + std::to_string(StoreKeys::kKeptUnreadableProfiles);
    EXPECT_EQ(t.store->GetString(last), "{broken " + std::to_string(StoreKeys::kKeptUnreadableProfiles + 2));
    EXPECT_FALSE(t.store->HasKey(last + "1"));
    EXPECT_EQ(log.Count("places for unreadable profiles are taken"), 2);
}

class UserDataSave : public ProfileTest {};

TEST_F(UserDataSave, TheStoredTextIsCompactWithTheFieldsInDeclarationOrder) {
    SetNow("2026-12-23T06:44:14Z");
    ASSERT_TRUE(UserData::Load(false));
    // Set to true so that its absence from the text below cannot be put down to a false value
    // being left out.
    UserData::current->isDifferentDayFromLastSession = true;
    UserData::current->rewardedAdCounters.push_back({"shop", 2});
    UserData::Save();

    std::string text = Stored();
    // Holds because no stored value contains a blank either; a name with a space would break this
    // check, not the format.
    EXPECT_EQ(text.find_first_of(" \n\t"), std::string::npos) << text;
    // Json is the ordered variant, which keeps members in the order of the text; plain
    // nlohmann::json sorts them by key and would hide a change of order.
    Json j = Json::parse(text);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"activeTime", "activeCount", "name", "level", "coin", "dayActive",
                                              "session", "fullAdsCount", "rewardAdsCount", "removedAds", "rated",
                                              "lastActiveTime", "currentHiderId", "currentSeekerId",
                                              "unlockHiderIds", "unlockSeekerIds", "rewardedAdCounters",
                                              "tempData"}));
    EXPECT_EQ(text.find("isDifferentDayFromLastSession"), std::string::npos);
    EXPECT_EQ(j["lastActiveTime"], "2026-12-23T06:44:14Z");
    EXPECT_TRUE(j["activeTime"].is_null());
    EXPECT_EQ(j["name"], "Me");
    EXPECT_EQ(j["rated"], false);
    EXPECT_EQ(j["unlockHiderIds"], Json::array({"hider_1"}));
    EXPECT_EQ(j["rewardedAdCounters"].dump(), R"([{"id":"shop","count":2}])");
    EXPECT_EQ(j["tempData"].dump(), R"({"eventLoggedDayActive":[]})");
}

TEST_F(UserDataSave, EveryFieldSurvivesASaveAndALoadInTheNextProcess) {
    SetNow("2026-05-10T09:00:00Z");
    ASSERT_TRUE(UserData::Load(false));
    UserData& u = *UserData::current;
    u.activeTime = At("2025-01-02T03:04:05Z");
    u.activeCount = 4;
    u.name = "Zoë \"Z\" \\ 1";
    u.level = 23;
    u.coin = 2147483647;
    u.dayActive = 6;
    u.session = 11;
    u.fullAdsCount = 8;
    u.rewardAdsCount = 3;
    u.removedAds = true;
    u.rated = true;
    u.currentHiderId = "hider_3";
    u.currentSeekerId = "seeker_4";
    u.unlockHiderIds = {"hider_1", "hider_3"};
    u.unlockSeekerIds = {"seeker_rainbow_blue", "seeker_4"};
    // A counter without an id and with a count of -1 is kept as it is: the bounds applied to the
    // profile's own numbers do not reach the counters.
    u.rewardedAdCounters = {{"shop", 2}, {std::nullopt, -1}};
    u.tempData.eventLoggedDayActive = {1, 2};
    UserData::Save();
    std::string firstText = Stored();
    const UserData saved = u;  // Relaunch frees the record u refers to

    Relaunch();
    // Same UTC date as the save, so the reload adds a session, 11 to 12, and leaves dayActive at
    // 6.
    SetNow("2026-05-10T18:00:00Z");
    ASSERT_TRUE(UserData::Load(false));
    const UserData& v = *UserData::current;
    EXPECT_EQ(v.activeTime, saved.activeTime);
    EXPECT_EQ(v.activeCount, 4);
    EXPECT_EQ(v.name, saved.name);
    EXPECT_EQ(v.level, 23);
    EXPECT_EQ(v.coin, 2147483647);
    EXPECT_EQ(v.dayActive, 6);
    EXPECT_EQ(v.session, 12);
    EXPECT_EQ(v.fullAdsCount, 8);
    EXPECT_EQ(v.rewardAdsCount, 3);
    EXPECT_TRUE(v.removedAds);
    EXPECT_TRUE(v.rated);
    EXPECT_EQ(v.lastActiveTime, "2026-05-10T09:00:00Z");
    EXPECT_EQ(v.currentHiderId, "hider_3");
    EXPECT_EQ(v.currentSeekerId, "seeker_4");
    EXPECT_EQ(v.unlockHiderIds, saved.unlockHiderIds);
    EXPECT_EQ(v.unlockSeekerIds, saved.unlockSeekerIds);
    ASSERT_EQ(v.rewardedAdCounters.size(), 2u);
    EXPECT_EQ(v.rewardedAdCounters[0].id, "shop");
    EXPECT_FALSE(v.rewardedAdCounters[1].id.has_value());
    EXPECT_EQ(v.rewardedAdCounters[1].count, -1);
    EXPECT_EQ(v.tempData.eventLoggedDayActive, (std::vector<int>{1, 2}));

    // Saving what was loaded at the same moment gives the same text but for the counted session.
    SetNow("2026-05-10T09:00:00Z");
    // The load counted the session up to 12; setting it back to 11, with the clock back at the
    // first save, removes the two differences, so the texts can be compared as a whole.
    UserData::current->session = 11;
    UserData::Save();
    EXPECT_EQ(Stored(), firstText);
}

// Save needs both a record and isLoaded. Each is tried without the other: a record that was never
// loaded must not reach the store, and a raised flag with a null record must not lead to the
// pointer being followed.
TEST_F(UserDataSave, SavingBeforeAnyLoadWritesNothing) {
    UserData::current = std::make_shared<UserData>();  // exists but was never loaded
    UserData::Save();
    EXPECT_FALSE(t.store->HasKey(StoreKeys::user_data));
    UserData::current.reset();
    UserData::isLoaded = true;
    UserData::Save();
    EXPECT_FALSE(t.store->HasKey(StoreKeys::user_data));
}

TEST_F(UserDataSave, ANameThatIsNotValidUtf8IsSavedInsteadOfThrowing) {
    ASSERT_TRUE(UserData::Load(false));
    // The byte 0xff cannot occur in UTF-8, and nlohmann's dump() throws on it unless told to
    // replace or ignore it. What becomes of the name is left open; the rest of the profile must be
    // saved and stay readable.
    UserData::current->name = std::string("bad\xff");
    UserData::current->coin = 5;
    UserData::Save();
    Relaunch();
    ASSERT_TRUE(UserData::Load(false));
    EXPECT_EQ(UserData::current->coin, 5);
    EXPECT_FALSE(t.store->HasKey(StoreKeys::user_data_corrupt));
}

TEST_F(UserDataSave, ASavedProfileSurvivesReopeningTheFileStore) {
    TempFolder temp;
    const auto folder = temp / "store";
    {
        std::string error;
        std::shared_ptr<engine::store::KeyValueStore> store = engine::store::SqliteStore::Open(folder, &error);
        ASSERT_TRUE(store) << error;
        // Makes UserData read and write the file instead of the memory store. The block's own
        // pointer and the default both have to let go before the file is opened again, hence the
        // braces and the switch back at the end.
        engine::store::SetDefaultStore(store);
        ASSERT_TRUE(UserData::Load(false));
        UserData::current->coin = 640;
        UserData::Save();  // flushes: nothing else commits the file store
        engine::store::SetDefaultStore(t.store);  // closes the file
    }
    Relaunch();
    {
        std::string error;
        std::shared_ptr<engine::store::KeyValueStore> store = engine::store::SqliteStore::Open(folder, &error);
        ASSERT_TRUE(store) << error;
        engine::store::SetDefaultStore(store);
        ASSERT_TRUE(UserData::Load(false));
        EXPECT_EQ(UserData::current->coin, 640);
        EXPECT_EQ(UserData::current->session, 2);
        engine::store::SetDefaultStore(t.store);
    }
}

class UserDataRandomId : public ProfileTest {};

// A range that stopped one short would never give the last id, so the map would hold 2 hiders, not
// 3. 600 draws over 3 ids average 200; the floor of 120 lies far enough below to allow for chance.
TEST_F(UserDataRandomId, EveryUnlockedIdIsDrawnIncludingTheLast) {
    ASSERT_TRUE(UserData::Load(false));
    UserData::current->unlockHiderIds = {"hider_1", "hider_2", "hider_3"};
    UserData::current->unlockSeekerIds = {"seeker_rainbow_blue", "seeker_2"};
    std::map<std::string, int> hiders, seekers;
    for (int i = 0; i < 600; ++i) {
        ++hiders[UserData::GetRandomIdHider()];
        ++seekers[UserData::GetRandomIdSeeker()];
    }
    ASSERT_EQ(hiders.size(), 3u);
    for (auto& [id, n] : hiders) EXPECT_GT(n, 120) << id;  // about 200 each
    ASSERT_EQ(seekers.size(), 2u);
    for (auto& [id, n] : seekers) EXPECT_GT(n, 220) << id;  // about 300 each
}

TEST_F(UserDataRandomId, DrawsFollowTheWorldSeed) {
    // The draws follow the world made here with the given seed. Relaunch() comes first because the
    // profile of the previous call would otherwise make Load(false) return early. Ids of one
    // letter keep the joined string a plain record of the 20 draws.
    auto draws = [](uint64_t seed) {
        Relaunch();
        TestWorld world(seed);
        UserData::Load(false);
        UserData::current->unlockHiderIds = {"a", "b", "c", "d", "e"};
        std::string out;
        for (int i = 0; i < 20; ++i) out += UserData::GetRandomIdHider();
        return out;
    };
    std::string first = draws(7);
    EXPECT_EQ(draws(7), first);
    EXPECT_NE(draws(8), first);
}

// The first warning comes from asking with no profile loaded, the second from an empty list; both
// calls return instead of indexing into nothing.
TEST_F(UserDataRandomId, NoProfileOrNoIdsGivesAnEmptyIdAndAWarning) {
    engine::LogCapture log;
    EXPECT_EQ(UserData::GetRandomIdHider(), "");
    ASSERT_TRUE(UserData::Load(false));
    UserData::current->unlockSeekerIds.clear();
    EXPECT_EQ(UserData::GetRandomIdSeeker(), "");
    EXPECT_EQ(log.Count("UserData::GetRandomId"), 2);
}

TEST(ProfileTime, WritesOneCultureFreeFormAndReadsItBack) {
    using namespace std::chrono;
    // The 700 ms are cut off, not rounded up to 15 s, and so the time read back equals the floor
    // to whole seconds.
    auto t = ProfileTime::WallTime{sys_days{year{2026} / 12 / 23} + 6h + 44min + 14s + 700ms};
    EXPECT_EQ(ProfileTime::Format(t), "2026-12-23T06:44:14Z");
    EXPECT_EQ(ProfileTime::Parse("2026-12-23T06:44:14Z"), floor<seconds>(t));
    // A real leap day, and 86399 = 24 * 3600 - 1, its last second.
    EXPECT_EQ(ProfileTime::Parse("2024-02-29T23:59:59Z"), ProfileTime::WallTime{sys_days{year{2024} / 2 / 29} + 86399s});
    // The first six break the calendar or the form: no 29 February in 2025, no hour 24, no month
    // 13, a blank for the T, a fraction, a sign in the year. A signed 64-bit count of nanoseconds
    // from 1970 spans September 1677 to April 2262, so the last four are well formed but fall
    // outside it.
    for (const char* bad : {"2025-02-29T00:00:00Z", "2026-12-23T24:00:00Z", "2026-13-01T00:00:00Z",
                            "2026-12-23 06:44:14Z", "2026-12-23T06:44:14.5Z", "+026-12-23T06:44:14Z",
                            // years the clock cannot hold
                            "2263-01-01T00:00:00Z", "9999-12-31T23:59:59Z", "1677-01-01T00:00:00Z", "0000-01-01T00:00:00Z"})
        EXPECT_FALSE(ProfileTime::Parse(bad)) << bad;
}

}  // namespace
