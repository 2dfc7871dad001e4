#pragma once
// LocalRemoteConfig: the local stand-in of the remote-configuration service. A fetch waits a
// latency, then reads remote_config.json from the data folder, or, when that file is absent,
// from the content folder (one flat JSON object: key -> string, number or bool). A missing or
// broken file is a failed fetch (logged with the file and the reason).
//
// Outcomes: FetchOutcome::Success reads the file; Failure fails as a server error would;
// Pending completes the request while the service has not heard back (nothing new); Throttled
// refuses, and keeps refusing every fetch until throttledEndTime (now + throttleSeconds).
// The standing outcome comes from the def (setting "remoteConfigOutcome": success, failure,
// pending or throttled); tests queue one-off outcomes with ScriptNextFetch.
// Times: latencies in unscaled world seconds (tick the world), fetch and throttle times from
// the world's wall clock (World::clock()).
//
//   auto& rc = Services::Of(world).localRemoteConfig();
//   rc.ScriptNextFetch(FetchOutcome::Throttled);
//   rc.FetchAsync(0, [&](const FetchResult&) { auto end = rc.info().throttledEndTime; });
#include <deque>
#include <memory>
#include <optional>

#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "engine/platform/services/MainLoopQueue.h"
#include "engine/platform/services/RemoteConfigService.h"

namespace engine::platform {

enum class FetchOutcome { Success, Failure, Pending, Throttled };

struct RemoteConfigDef {
    double fetchLatencySeconds = 0.4;     // [remoteConfigFetchLatency] request -> completion
    double activateLatencySeconds = 0.05; // activation -> its completion
    double throttleSeconds = 3600.0;      // [remoteConfigThrottleSeconds] length of a throttle
    FetchOutcome outcome = FetchOutcome::Success;  // [remoteConfigOutcome]
    std::string dataDirectory = {};       // "" : no data-folder file
    std::string contentDirectory = {};    // "" : no content file

    static RemoteConfigDef FromSettings(const Settings& settings, std::string dataDirectory,
                                        std::string contentDirectory);
};

class LocalRemoteConfig final : public RemoteConfigService {
public:
    LocalRemoteConfig(World& world, RemoteConfigDef def = {});
    ~LocalRemoteConfig() override;

    void SetDefaults(const std::map<std::string, ConfigDefault>& defaults) override;
    void FetchAsync(double cacheExpirationSeconds, std::function<void(const FetchResult&)> done) override;
    void ActivateAsync(std::function<void(bool changed)> done) override;
    ConfigValue GetValue(const std::string& key) const override;
    ConfigInfo info() const override { return info_; }
    std::vector<std::string> keys() const override;

    // One-off outcomes, used in order by the next fetches (before the standing one).
    void ScriptNextFetch(FetchOutcome outcome) { scripted_.push_back(outcome); }
    RemoteConfigDef& def() { return def_; }
    // The file the last successful fetch read ("" when none or served from the cache).
    const std::string& lastSource() const { return lastSource_; }
    // Fetches answered so far.
    int fetchCount() const { return fetchCount_; }

private:
    FetchResult Complete(double cacheExpirationSeconds);
    bool ReadFile(std::map<std::string, std::string>& out, std::string& error);

    World& world_;
    MainLoopQueue& queue_;
    RemoteConfigDef def_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::deque<FetchOutcome> scripted_;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> fetched_;
    std::map<std::string, std::string> active_;
    bool hasFetched_ = false;
    ConfigInfo info_;
    std::string lastSource_;
    int fetchCount_ = 0;
};

}  // namespace engine::platform
