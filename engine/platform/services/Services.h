#pragma once
// Services: the one place the game and the tests reach the phone services of a world: the
// ad service, remote configuration, analytics and attribution, each through its interface,
// and the local stand-ins behind them for scripting.
//
//   auto& services = engine::platform::Services::Of(world);
//   services.Configure({.dataDirectory = dataDir});   // at start-up, before anyone subscribes
//   services.ads().SetSdkKey(settings.GetString("adServiceKey"));
//   services.adSimulator().ForceNextLoadToFail(AdFormat::Rewarded);   // tests
//   services.analytics().LogEvent("level_status", {{"level", "3"}});
#include <memory>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "engine/platform/services/AdSimulator.h"
#include "engine/platform/services/LocalAnalytics.h"
#include "engine/platform/services/LocalRemoteConfig.h"

namespace engine::platform {

struct ServicesConfig {
    // The settings the stand-ins read (AdSimulationDef, RemoteConfigDef, AnalyticsDef keys);
    // unset: the Application's settings.
    std::optional<Settings> settings = {};
    // remote_config.json fallback; "": FindContentDirectory().
    std::string contentDirectory = {};
    // remote_config.json override, analytics.jsonl, attribution.jsonl; "": nothing on disk.
    std::string dataDirectory = {};
};

class Services : public WorldSystem {
public:
    explicit Services(World& world);
    ~Services() override;
    static Services& Of(World& world) { return world.GetSystem<Services>(); }

    // Builds fresh stand-ins (handlers, scripts and records of the old ones are gone). Without
    // a call the first access builds them from the Application's settings, the found content
    // folder and no data folder.
    void Configure(ServicesConfig config);

    AdService& ads() { return adSimulator(); }
    RemoteConfigService& remoteConfig() { return localRemoteConfig(); }
    AnalyticsService& analytics() { return localAnalytics(); }
    AttributionService& attribution() { return localAttribution(); }

    AdSimulator& adSimulator();
    LocalRemoteConfig& localRemoteConfig();
    LocalAnalytics& localAnalytics();
    LocalAttribution& localAttribution();

    void RunPhase(FramePhase, World&) override {}

private:
    void EnsureBuilt();

    World& world_;
    std::unique_ptr<AdSimulator> ads_;
    std::unique_ptr<LocalRemoteConfig> remoteConfig_;
    std::unique_ptr<LocalAnalytics> analytics_;
    std::unique_ptr<LocalAttribution> attribution_;
};

}  // namespace engine::platform
