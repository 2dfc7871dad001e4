#pragma once
// RemoteConfigService: tuning values kept on a server. The game registers defaults, asks for
// a fetch (asynchronous: the completion runs on the main loop), reads how the last fetch went
// (info()), activates the fetched values (asynchronous too) and reads typed values. Until a
// fetch has been activated a key reads as its default; a key with no default as the static
// value (false, 0, 0.0, ""). LocalRemoteConfig is the local stand-in.
//
//   auto& rc = Services::Of(world).remoteConfig();
//   rc.SetDefaults({{"interstitialAds_Interval", int64_t{30}}, {"levelRateData", std::string("3|10|20")}});
//   rc.FetchAsync(0.0, [&](const FetchResult& r) {
//       if (rc.info().lastFetchStatus == LastFetchStatus::Success)
//           rc.ActivateAsync([&](bool) { int n = int(rc.GetValue("interstitialAds_Interval").LongValue()); });
//   });
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Clock.h"

namespace engine::platform {

using ConfigDefault = std::variant<bool, int64_t, double, std::string>;

enum class ConfigValueSource { Static, Default, Remote };

// One value as text, read in the type the caller wants. Conversions: bool is true for
// "true", "1", "yes", "on", "t", "y" (any case) and false otherwise; long is the whole text as
// an integer, else a decimal number truncated toward zero, else 0; double is the whole text as
// a number, else 0.
class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string text, ConfigValueSource source) : text_(std::move(text)), source_(source) {}
    bool BooleanValue() const;
    int64_t LongValue() const;
    double DoubleValue() const;
    const std::string& StringValue() const { return text_; }
    ConfigValueSource source() const { return source_; }

private:
    std::string text_;
    ConfigValueSource source_ = ConfigValueSource::Static;
};

// How the fetch request itself ended.
enum class FetchTaskStatus { Completed, Failed, Canceled };
struct FetchResult {
    FetchTaskStatus status = FetchTaskStatus::Completed;
    std::string error;  // why it failed ("" otherwise)
};

// What the service knows of its latest fetch.
enum class LastFetchStatus { NoFetchYet, Success, Failure, Pending };
enum class FetchFailureReason { None, Error, Throttled };
struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::NoFetchYet;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
    Clock::WallTime fetchTime{};          // wall time of the last successful fetch (epoch when none)
    Clock::WallTime throttledEndTime{};   // no fetch before this wall time (epoch when not throttled)
};

// "2026-01-01 00:00:05 UTC": a wall time as the log shows it.
std::string FormatWallTime(Clock::WallTime time);

class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;
    // Replaces the defaults.
    virtual void SetDefaults(const std::map<std::string, ConfigDefault>& defaults) = 0;
    // Fetches unless the last successful fetch is younger than cacheExpirationSeconds (0: always
    // ask the server). done runs on the main loop, in a later frame.
    virtual void FetchAsync(double cacheExpirationSeconds, std::function<void(const FetchResult&)> done) = 0;
    // Makes the last fetched values the ones GetValue reads; done(true when that changed
    // anything) runs on the main loop, in a later frame.
    virtual void ActivateAsync(std::function<void(bool changed)> done) = 0;
    virtual ConfigValue GetValue(const std::string& key) const = 0;
    virtual ConfigInfo info() const = 0;
    // Keys that have an active remote value or a default, sorted.
    virtual std::vector<std::string> keys() const = 0;
};

}  // namespace engine::platform
