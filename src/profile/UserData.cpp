/*
 * Moves the player profile between memory and one JSON text in the key-value store. Load() reads
 * the text through FromJson(), where FieldReader replaces single bad fields instead of refusing
 * the record, and then OnAfterDeserialize() counts the session and the day and makes sure of the
 * default skins. Save() stamps the time and stores what ToJson() builds; the next load compares
 * that stamp with the present date. Saving and the random skin picks work on the static `current`
 * and `isLoaded`, so they do nothing useful until Load() has run.
 */
#include "profile/UserData.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "profile/ProfileTime.h"
#include "profile/StoreKeys.h"

namespace {

using Json = nlohmann::ordered_json;

// Keeps unset apart from empty: unset is written as null, which FieldReader::Text() turns back
// into unset.
Json TextOrNull(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

const char* KindOf(const Json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a boolean";
    // The library reports unsigned numbers as integers too, so this test comes first: read as
    // signed, 18446744073709551615 would wrap to -1 and pass as in range.
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= INT32_MAX ? "an integer" : "an integer out of range";
    if (v.is_number_integer())
        return v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX ? "an integer" : "an integer out of range";
    if (v.is_number()) return "a fraction";
    if (v.is_string()) return "a text";
    if (v.is_array()) return "a list";
    return "an object";
}

void WarnWrongType(const std::string& path, const Json& v, const char* expected) {
    engine::Log::Warn("Saved profile: \"{}\" holds {} where {} belongs; it takes its default", path, KindOf(v),
                      expected);
}

// Reads the members of one stored object into fields that already hold their defaults.
// A member that is absent leaves its field alone; one of the wrong type leaves it and warns.
class FieldReader {
public:
    // The object is held by reference and must outlive the reader. The path serves only the log
    // messages.
    FieldReader(const Json& object, std::string path) : object_(object), path_(std::move(path)) {}

    void Int(const char* key, int& out) {
        if (const Json* v = Find(key)) ReadInt(*v, Path(key), out);
    }
    // A whole number clamped into [lo, hi].
    void Int(const char* key, int& out, int lo, int hi) {
        const Json* v = Find(key);
        // An absent or mistyped member leaves here with the default in place. A stored number
        // outside the range moves to the nearer end, so a level of 0 becomes 1.
        if (!v || !ReadInt(*v, Path(key), out) || (out >= lo && out <= hi)) return;
        const int clamped = std::clamp(out, lo, hi);
        engine::Log::Warn("Saved profile: \"{}\" is {}, outside [{}, {}]; it becomes {}", Path(key), out, lo, hi, clamped);
        out = clamped;
    }
    void Bool(const char* key, bool& out) {
        const Json* v = Find(key);
        if (!v) return;
        if (v->is_boolean())
            out = v->get<bool>();
        else
            WarnWrongType(Path(key), *v, "true or false");
    }
    // Text or null.
    void Text(const char* key, std::optional<std::string>& out) {
        // A stored null clears the field even when it has a default, as `name` does; an absent
        // member keeps the default.
        const Json* v = Find(key);
        if (!v) return;
        if (v->is_string())
            out = v->get<std::string>();
        else if (v->is_null())
            out.reset();
        else
            WarnWrongType(Path(key), *v, "a text or null");
    }
    // A date-time in ProfileTime form, or null.
    void Time(const char* key, std::optional<UserData::WallTime>& out) {
        std::optional<std::string> text;
        const Json* v = Find(key);
        if (!v) return;
        // Text() fills the local copy and logs a wrong type, so a null or mistyped value can leave
        // quietly below with `out` as it was.
        Text(key, text);
        if (!v->is_string()) return;
        if (auto t = ProfileTime::Parse(*text))
            out = *t;
        else
            engine::Log::Warn("Saved profile: \"{}\" is not a date-time of the form 2026-12-23T06:44:14Z; it is left unset",
                              Path(key));
    }
    // Elements of the wrong type are dropped one by one, so one bad entry does not cost the
    // player the whole list (unlocked skins).
    void TextList(const char* key, std::vector<std::string>& out) {
        ReadList(key, out, [&](const Json& e, const std::string& path, std::vector<std::string>& list) {
            if (e.is_string()) {
                list.push_back(e.get<std::string>());
                return;
            }
            WarnWrongType(path, e, "a text");
        });
    }
    void IntList(const char* key, std::vector<int>& out) {
        ReadList(key, out, [&](const Json& e, const std::string& path, std::vector<int>& list) {
            int value = 0;
            // ReadInt() logs a rejected element itself: [1, "x", 3] is read as [1, 3].
            if (ReadInt(e, path, value)) list.push_back(value);
        });
    }
    // Builds a fresh list and moves it in at the end, so a stored list replaces the default
    // instead of adding to it, and an empty stored list gives an empty field. readElement decides
    // whether an entry is appended; it gets a path such as rewardedAdCounters[1] for its warnings.
    template <class T, class ReadElement>
    void ReadList(const char* key, std::vector<T>& out, ReadElement&& readElement) {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_array()) {
            WarnWrongType(Path(key), *v, "a list");
            return;
        }
        std::vector<T> list;
        for (size_t i = 0; i < v->size(); ++i) readElement((*v)[i], Path(key) + "[" + std::to_string(i) + "]", list);
        out = std::move(list);
    }
    // A nested record: read(reader) fills its fields from the member object.
    template <class ReadObject>
    void Object(const char* key, ReadObject&& read) {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_object()) {
            WarnWrongType(Path(key), *v, "an object");
            return;
        }
        // The inner reader starts from this member's path, so its warnings name the parent too.
        FieldReader inner(*v, Path(key));
        read(inner);
    }

    // Accepts only whole numbers that fit an int; 3.0 parses as a fraction and is refused. `out`
    // is written only on success, which is what lets callers keep their defaults.
    static bool ReadInt(const Json& v, const std::string& path, int& out) {
        constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
        if (v.is_number_unsigned() && v.get<uint64_t>() <= static_cast<uint64_t>(hi)) {
            out = static_cast<int>(v.get<uint64_t>());
            return true;
        }
        // Unsigned values are shut out here because one too large for the branch above could wrap
        // in the signed read and be accepted.
        if (v.is_number_integer() && !v.is_number_unsigned() && v.get<int64_t>() >= lo && v.get<int64_t>() <= hi) {
            out = static_cast<int>(v.get<int64_t>());
            return true;
        }
        WarnWrongType(path, v, "a 32-bit integer");
        return false;
    }

private:
    // A stored null is found and returned as a value; nullptr means only that the key is absent.
    // The pointer refers into the JSON object and is valid no longer than it.
    const Json* Find(const char* key) const {
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    std::string Path(const char* key) const { return path_.empty() ? key : path_ + "." + key; }

    const Json& object_;
    std::string path_;
};

// Used only when no world exists (tools); seeded from the clock.
engine::Random& FallbackRandom() {
    // One generator serves the whole process, so successive picks continue one sequence. Setting
    // the lowest bit keeps the seed from being zero.
    static engine::Random random(
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) | 1u);
    return random;
}

// The member pointer lets both skin lists share these checks. An empty result means that nothing
// could be picked, and the reason has been logged.
std::string RandomIdOf(const std::vector<std::string> UserData::*list, const char* op, const char* what) {
    if (!UserData::current || !UserData::isLoaded) {
        engine::Log::Warn("UserData::{}: no profile is loaded; call UserData::Load(false) first", op);
        return {};
    }
    const auto& ids = (*UserData::current).*list;
    if (ids.empty()) {
        engine::Log::Warn("UserData::{}: the profile has no unlocked {} skins", op, what);
        return {};
    }
    int count = static_cast<int>(ids.size());
    engine::Random& random = engine::World::HasCurrent() ? engine::World::Current().random() : FallbackRandom();
    return ids[static_cast<size_t>(random.Range(0, count))];  // max excluded: 0 .. count-1
}

// Appends the default skin when the list lacks it and selects it; a selection that is still
// null afterwards (a stored record without one) gets the default too, so the roster always
// has a skin to spawn.
void EnsureDefaultSkin(std::vector<std::string>& unlocked, std::optional<std::string>& selected, const char* id,
                       const char* field) {
    if (std::find(unlocked.begin(), unlocked.end(), id) == unlocked.end()) {
        selected = id;
        unlocked.emplace_back(id);
    }
    // Still unset here only when the default was already unlocked, since the branch above selects
    // it.
    if (!selected) {
        engine::Log::Warn("Saved profile: no \"{}\" is selected; selecting \"{}\"", field, id);
        selected = id;
    }
}

// Stores an unreadable profile under the first free of user_data_corrupt, user_data_corrupt_2,
// ... so earlier kept copies survive; when all are taken the last one is replaced.
std::string KeepUnreadable(engine::store::KeyValueStore& store, const std::string& text) {
    std::string key = StoreKeys::user_data_corrupt;
    // Counting starts at 2 because the first place has no number. With user_data_corrupt and
    // user_data_corrupt_2 taken, the loop moves on to _2 and then _3, finds that free and stops.
    // With every place taken it ends on the last key.
    for (int n = 2; store.HasKey(key) && n <= StoreKeys::kKeptUnreadableProfiles; ++n)
        key = StoreKeys::user_data_corrupt + std::string("_") + std::to_string(n);
    if (store.HasKey(key))
        engine::Log::Warn("Saved profile: all {} places for unreadable profiles are taken; \"{}\" is replaced",
                          StoreKeys::kKeptUnreadableProfiles, key);
    store.SetString(key, text);
    return key;
}

}  // namespace

// FromJson() starts from this object too, so a record without a "name" member reads back as "Me".
UserData::UserData() : name("Me") {}

// The keys must match those in FromJson() exactly, because a key the reader does not ask for is
// ignored without a warning. Members that FromJson() does not know are therefore gone after the
// next save.
std::string UserData::ToJson() const {
    Json j;
    j["activeTime"] = activeTime ? Json(ProfileTime::Format(*activeTime)) : Json(nullptr);
    j["activeCount"] = activeCount;
    j["name"] = TextOrNull(name);
    j["level"] = level;
    j["coin"] = coin;
    j["dayActive"] = dayActive;
    j["session"] = session;
    j["fullAdsCount"] = fullAdsCount;
    j["rewardAdsCount"] = rewardAdsCount;
    j["removedAds"] = removedAds;
    j["rated"] = rated;
    j["lastActiveTime"] = TextOrNull(lastActiveTime);
    j["currentHiderId"] = TextOrNull(currentHiderId);
    j["currentSeekerId"] = TextOrNull(currentSeekerId);
    j["unlockHiderIds"] = unlockHiderIds;
    j["unlockSeekerIds"] = unlockSeekerIds;
    Json counters = Json::array();
    for (const RewardedAdCounter& c : rewardedAdCounters) {
        Json e;
        e["id"] = TextOrNull(c.id);
        e["count"] = c.count;
        counters.push_back(std::move(e));
    }
    j["rewardedAdCounters"] = std::move(counters);
    Json temp;
    temp["eventLoggedDayActive"] = tempData.eventLoggedDayActive;
    j["tempData"] = std::move(temp);
    // isDifferentDayFromLastSession is worked out at each load and never stored.
    // Compact; text that is not valid UTF-8 (a typed name) is replaced rather than thrown on.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<UserData> UserData::FromJson(const std::string& text) {
    Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!j.is_object()) return std::nullopt;  // also covers invalid JSON (discarded value)

    // Starts with every field at its default, which FieldReader relies on for absent and mistyped
    // members.
    UserData u;
    FieldReader r(j, "");
    r.Time("activeTime", u.activeTime);
    r.Int("activeCount", u.activeCount, 0, kMaxCount);
    r.Text("name", u.name);
    // The ranges for level and coin are the ones AdvanceLevel() and AddCoins() keep, so a stored
    // value cannot start outside them.
    r.Int("level", u.level, 1, kMaxLevel);
    r.Int("coin", u.coin, 0, kMaxCoins);
    r.Int("dayActive", u.dayActive, 0, kMaxCount);
    r.Int("session", u.session, 0, kMaxCount);
    r.Int("fullAdsCount", u.fullAdsCount, 0, kMaxCount);
    r.Int("rewardAdsCount", u.rewardAdsCount, 0, kMaxCount);
    r.Bool("removedAds", u.removedAds);
    r.Bool("rated", u.rated);
    // Read as plain text, unlike activeTime: OnAfterDeserialize() parses it and treats an
    // unreadable one as no previous date.
    r.Text("lastActiveTime", u.lastActiveTime);
    r.Text("currentHiderId", u.currentHiderId);
    r.Text("currentSeekerId", u.currentSeekerId);
    r.TextList("unlockHiderIds", u.unlockHiderIds);
    r.TextList("unlockSeekerIds", u.unlockSeekerIds);
    r.ReadList("rewardedAdCounters", u.rewardedAdCounters,
               [](const Json& e, const std::string& path, std::vector<RewardedAdCounter>& list) {
                   if (!e.is_object()) {
                       WarnWrongType(path, e, "an object");
                       return;
                   }
                   // Only an entry that is not an object is dropped. One with a bad member stays,
                   // with that member at its default.
                   RewardedAdCounter c;
                   FieldReader inner(e, path);
                   inner.Text("id", c.id);
                   inner.Int("count", c.count);
                   list.push_back(std::move(c));
               });
    r.Object("tempData", [&](FieldReader& t) { t.IntList("eventLoggedDayActive", u.tempData.eventLoggedDayActive); });
    return u;
}

bool UserData::Load(bool forceReload) {
    // A repeated call keeps the profile in memory. A forced one replaces it from the store, and
    // changes not yet saved are lost.
    if (isLoaded && !forceReload) return false;

    auto& store = engine::store::DefaultStore();
    std::shared_ptr<UserData> loaded;
    if (store.HasKey(StoreKeys::user_data)) {
        std::string text = store.GetString(StoreKeys::user_data);
        if (auto parsed = FromJson(text)) {
            loaded = std::make_shared<UserData>(std::move(*parsed));
        } else {
            // Keep the unreadable record so the player's progress can still be recovered;
            // the next save replaces "user_data" with the new profile.
            const std::string kept = KeepUnreadable(store, text);
            engine::Log::Error(
                "Saved profile under \"{}\" is not a readable JSON object ({} characters); it is kept under \"{}\" "
                "and a new profile starts",
                StoreKeys::user_data, text.size(), kept);
        }
    }
    if (!loaded) loaded = std::make_shared<UserData>();

    // This is a new object, so pointers taken before a forced reload still refer to the earlier
    // profile.
    current = std::move(loaded);
    // Runs for new and stored profiles alike, so a new one gets its first day and default skins
    // here. A reload after a save counts one more session.
    current->OnAfterDeserialize();
    isLoaded = true;
    return true;
}

void UserData::Save() {
    // Nothing is written before a load, so a stored profile is not replaced by one that never came
    // from Load().
    if (!current || !isLoaded) return;
    // Must come before ToJson(), or the record would carry the time of an earlier save.
    current->OnBeforeSerialize();
    auto& store = engine::store::DefaultStore();
    store.SetString(StoreKeys::user_data, current->ToJson());
    store.Flush();  // logs its own failure; the write stays pending for the next flush
}

void UserData::AddCoins(int delta) {
    // The sum is taken in 64 bits so that it cannot overflow before the clamp. With 30 coins, a
    // delta of -50 leaves 0 and the shortfall is not reported, so a caller that charges a price
    // has to compare first.
    coin = static_cast<int>(std::clamp<int64_t>(int64_t{coin} + delta, 0, kMaxCoins));
}

// Limiting before adding keeps the result in 1..kMaxLevel: kMaxLevel stays as it is, and -3
// becomes 1.
void UserData::AdvanceLevel() { level = std::clamp(level, 0, kMaxLevel - 1) + 1; }

void UserData::OnBeforeSerialize() { lastActiveTime = ProfileTime::Format(ProfileTime::Now()); }

void UserData::OnAfterDeserialize() {
    isDifferentDayFromLastSession = false;
    // The limit comes before the addition, so a full counter stays at kMaxCount.
    session = std::min(session, kMaxCount - 1) + 1;

    std::optional<WallTime> last = lastActiveTime ? ProfileTime::Parse(*lastActiveTime) : std::nullopt;
    if (last) {
        // Any change of date counts, even ten minutes across midnight UTC or a clock set back to
        // an earlier day.
        if (ProfileTime::DifferentUtcDay(ProfileTime::Now(), *last)) {
            isDifferentDayFromLastSession = true;
            dayActive = std::min(dayActive, kMaxCount - 1) + 1;  // one step however many days have passed
        }
    } else if (dayActive == 0) {
        dayActive = 1;  // first launch, or no readable previous date
    }

    // After these two calls both lists hold at least one id, which RandomIdOf() needs in order to
    // pick.
    EnsureDefaultSkin(unlockHiderIds, currentHiderId, kDefaultHiderId, "currentHiderId");
    EnsureDefaultSkin(unlockSeekerIds, currentSeekerId, kDefaultSeekerId, "currentSeekerId");
}

// Both picks draw from the whole unlocked list, so the selected skin can come up too.
std::string UserData::GetRandomIdHider() { return RandomIdOf(&UserData::unlockHiderIds, "GetRandomIdHider", "hider"); }
std::string UserData::GetRandomIdSeeker() { return RandomIdOf(&UserData::unlockSeekerIds, "GetRandomIdSeeker", "seeker"); }
