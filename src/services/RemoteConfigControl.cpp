/*
 * Fetches tuning values from the remote configuration service and publishes them to the game.
 * Control runs from InitializeServices through FetchDataAsync to FetchComplete, which on success
 * starts an activation whose callback runs RefrectProperties. That step reads the values, replaces
 * numbers that are out of range, rebuilds the rating levels and saves. Several values are static
 * and shared, while the revenue threshold belongs to the instance.
 */
#include "services/RemoteConfigControl.h"

#include <charconv>
#include <cstdint>
#include <map>

#include "engine/core/Log.h"
#include "engine/platform/services/Services.h"
#include "engine/store/KeyValueStore.h"
#include "profile/StoreKeys.h"

namespace {

using engine::platform::ConfigDefault;
using engine::platform::FetchFailureReason;
using engine::platform::FetchTaskStatus;
using engine::platform::LastFetchStatus;

engine::platform::RemoteConfigService& Service(engine::World& world) {
    return engine::platform::Services::Of(world).remoteConfig();
}

// A whole number, as int parsing reads one: surrounding blanks and a leading '+' allowed.
bool ParseInt(std::string_view text, int& out) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // from_chars rejects a leading '+', so it is dropped here. "+-5" keeps its '+' and therefore
    // fails instead of being read as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return false;
    // Both tests are needed: "12a" converts to 12 but stops before the 'a', so ptr misses the end,
    // while "99999999999" consumes every digit but reports an out-of-range error.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

void RemoteConfigControl::InitializeServices() {
    // Built from the members as they stand now, not from StoreDefaults. The casts choose the kind
    // of each default: integers are read back with LongValue and the threshold with DoubleValue.
    const std::map<std::string, ConfigDefault> defaults{
        {StoreKeys::interstitialAds_Interval, int64_t{interstitialAds_Interval}},
        {StoreKeys::interstitialAds_MinLevel, int64_t{interstitialAds_MinLevel}},
        {StoreKeys::taichi_Threshold, static_cast<double>(taichi_Threshold)},
        {StoreKeys::levelRateData, levelRateData},
    };
    // The defaults are registered before the fetch starts, so the service has a value for each key
    // whatever the fetch brings.
    Service(world()).SetDefaults(defaults);
    initialized_ = true;
    engine::Log::Info("RemoteConfig configured and ready!");
    FetchDataAsync();
}

void RemoteConfigControl::FetchDataAsync() {
    engine::Log::Info("Fetching data...");
    // The answer comes later, when the component may be gone, so the callback holds a Ref and
    // tests it before the call.
    engine::Ref<RemoteConfigControl> self(this);
    Service(world()).FetchAsync(0.0, [self](const engine::platform::FetchResult& result) {
        if (self) self->FetchComplete(result);
    });
}

void RemoteConfigControl::FetchComplete(const engine::platform::FetchResult& fetchTask) {
    // This switch only logs how the task ended. What happens next is decided by the service's own
    // record of its last fetch, read below.
    switch (fetchTask.status) {
        case FetchTaskStatus::Canceled: engine::Log::Info("Fetch canceled."); break;
        case FetchTaskStatus::Failed: engine::Log::Info("Fetch encountered an error."); break;
        case FetchTaskStatus::Completed: engine::Log::Info("Fetch completed successfully!"); break;
    }

    auto& service = Service(world());
    const engine::platform::ConfigInfo info = service.info();
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Pending: engine::Log::Info("Latest Fetch call still pending."); break;
        case LastFetchStatus::Failure:
            // Only these two reasons are logged; a failure with another reason passes without a
            // message. The current values stay in force either way.
            if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
                engine::Log::Info("Fetch throttled until {}", engine::platform::FormatWallTime(info.throttledEndTime));
            else if (info.lastFetchFailureReason == FetchFailureReason::Error)
                engine::Log::Info("Fetch failed for unknown reason");
            break;
        case LastFetchStatus::Success: {
            engine::Ref<RemoteConfigControl> self(this);
            // Fetched values are read only once activation has answered. The flag is ignored, so
            // the values are read again whatever it says.
            service.ActivateAsync([self](bool) {
                if (self) self->RefrectProperties();
            });
            engine::Log::Info("Remote data loaded and ready (last fetch time {}).",
                              engine::platform::FormatWallTime(info.fetchTime));
            break;
        }
        case LastFetchStatus::NoFetchYet: break;
    }

    if (OnFetchDone) {
        // Calling the copy keeps the running callable alive if it assigns a new OnFetchDone;
        // otherwise the assignment would destroy the function while it executes.
        auto done = OnFetchDone;  // the action may replace itself
        done();
    }
}

void RemoteConfigControl::RefrectProperties() {
    auto& service = Service(world());
    // The numbers go through their range checks before they are stored, so the game and the saved
    // cache see only checked values. The level text has its own fallback in ParseRateLevelData.
    interstitialAds_Interval = CheckedInterval(service.GetValue(StoreKeys::interstitialAds_Interval).LongValue());
    interstitialAds_MinLevel = CheckedMinLevel(service.GetValue(StoreKeys::interstitialAds_MinLevel).LongValue());
    taichi_Threshold = CheckedThreshold(service.GetValue(StoreKeys::taichi_Threshold).DoubleValue());
    levelRateData = service.GetValue(StoreKeys::levelRateData).StringValue();
    ParseRateLevelData();

    engine::Log::Warn("Fetch Values: ");
    engine::Log::Warn("interstitialAds_Interval: {}", interstitialAds_Interval);
    engine::Log::Warn("interstitialAds_MinLevel: {}", interstitialAds_MinLevel);
    engine::Log::Warn("taichi_Threshold: {}", taichi_Threshold);
    engine::Log::Warn("levelRateData: {}", levelRateData);

    SaveData();
    // Set last, so whoever sees the flag finds the values, the parsed levels and the store entries
    // already updated.
    isDataFetched = true;
}

namespace {
// T is given by the callers so the test runs in the wide type before narrowing. A remote interval
// of 4294967326 would become 30 when cut to 32 bits; compared as int64_t it exceeds kMaxInterval
// and the default is used. Both bounds are inclusive.
template <class T, class D>
D InRangeOr(T value, T lo, T hi, D def, const char* key) {
    if (value >= lo && value <= hi) return static_cast<D>(value);  // false for NaN too
    engine::Log::Warn("Remote value {} = {} is outside [{}, {}]; using the default {}", key, value, lo, hi, def);
    return def;
}
}  // namespace

int RemoteConfigControl::CheckedInterval(int64_t value) {
    return InRangeOr<int64_t>(value, 0, kMaxInterval, StoreDefaults::interstitialAds_Interval, StoreKeys::interstitialAds_Interval);
}

int RemoteConfigControl::CheckedMinLevel(int64_t value) {
    return InRangeOr<int64_t>(value, 1, kMaxMinLevel, StoreDefaults::interstitialAds_MinLevel, StoreKeys::interstitialAds_MinLevel);
}

float RemoteConfigControl::CheckedThreshold(double value) {
    return InRangeOr<double>(value, 0.0, kMaxThreshold, StoreDefaults::taichi_Threshold, StoreKeys::taichi_Threshold);
}

// Works on whatever levelRateData holds, so callers assign the text first. "4| 8" gives 4 and 8,
// since ParseInt skips blanks. The numbers are neither sorted nor checked for duplicates or sign.
void RemoteConfigControl::ParseRateLevelData() {
    rateLevels.clear();
    const std::string_view text = levelRateData;
    size_t start = 0;
    while (true) {
        size_t end = text.find('|', start);
        if (end == std::string_view::npos) end = text.size();
        int value = 0;
        if (!ParseInt(text.substr(start, end - start), value)) {
            // One bad piece discards the whole list, including levels already added: "5|x" gives
            // 3, 10, 20 and not 5.
            rateLevels = {3, 10, 20};
            return;
        }
        rateLevels.push_back(value);
        // Tested after the push so the last piece is kept. With "3|10|", end is 4 at the second
        // '|', so the loop goes on with start 5 and meets an empty piece, which fails.
        if (end == text.size()) return;
        start = end + 1;
    }
}

// The setter types must stay in step with the getters in LoadCachedData, which reads the same
// keys.
void RemoteConfigControl::SaveData() {
    auto& store = engine::store::DefaultStore();
    store.SetInt(StoreKeys::interstitialAds_Interval, interstitialAds_Interval);
    store.SetFloat(StoreKeys::taichi_Threshold, taichi_Threshold);
    store.SetString(StoreKeys::levelRateData, levelRateData);
}

void RemoteConfigControl::LoadCachedData() {
    auto& store = engine::store::DefaultStore();
    interstitialAds_Interval = store.GetInt(StoreKeys::interstitialAds_Interval, StoreDefaults::interstitialAds_Interval);
    interstitialAds_MinLevel = store.GetInt(StoreKeys::interstitialAds_MinLevel, StoreDefaults::interstitialAds_MinLevel);
    taichi_Threshold = store.GetFloat(StoreKeys::taichi_Threshold, StoreDefaults::taichi_Threshold);
    levelRateData = store.GetString(StoreKeys::levelRateData, StoreDefaults::levelRateData);
    // The parsed list itself is not stored, so it is rebuilt from the restored text.
    ParseRateLevelData();
}

// Being static, this reaches only the shared members; taichi_Threshold belongs to an instance and
// keeps its value. The emptied rateLevels stays empty until the text is parsed again.
void RemoteConfigControl::ResetSharedValues() {
    interstitialAds_Interval = StoreDefaults::interstitialAds_Interval;
    interstitialAds_MinLevel = StoreDefaults::interstitialAds_MinLevel;
    levelRateData = StoreDefaults::levelRateData;
    rateLevels.clear();
}
