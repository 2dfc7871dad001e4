/*
 * Builds the four local services of a world as one set and hands them out by reference. Configure
 * makes the whole set from one Settings object; each accessor calls EnsureBuilt first, so an
 * unconfigured world gets a default set on first access. Assigning a new set destroys the old
 * objects, so a reference obtained before Configure must not be used after it.
 */
#include "engine/platform/services/Services.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Paths.h"

namespace engine::platform {

Services::Services(World& world) : world_(world) {}

Services::~Services() = default;

void Services::Configure(ServicesConfig config) {
    const Settings settings = config.settings ? *config.settings : Application::Of(world_).settings();
    std::string content = config.contentDirectory;
    // The folder search runs only when the caller names none, and its failure is not fatal:
    // content stays empty and construction goes on.
    if (content.empty()) {
        std::string error;
        content = FindContentDirectory(&error);
        if (content.empty()) Log::Warn("Services: {}; remote configuration has only the data folder", error);
    }
    // Queued callbacks of the old stand-ins see them gone and do nothing.
    ads_ = std::make_unique<AdSimulator>(world_, AdSimulationDef::FromSettings(settings));
    remoteConfig_ = std::make_unique<LocalRemoteConfig>(
        world_, RemoteConfigDef::FromSettings(settings, config.dataDirectory, content));
    analytics_ = std::make_unique<LocalAnalytics>(world_, AnalyticsDef::FromSettings(settings, config.dataDirectory));
    attribution_ = std::make_unique<LocalAttribution>(world_, config.dataDirectory);
}

void Services::EnsureBuilt() {
    // ads_ answers for all four pointers, because Configure is the only place that sets them and
    // it sets them together.
    if (!ads_) Configure({});
}

AdSimulator& Services::adSimulator() {
    EnsureBuilt();
    return *ads_;
}

LocalRemoteConfig& Services::localRemoteConfig() {
    EnsureBuilt();
    return *remoteConfig_;
}

LocalAnalytics& Services::localAnalytics() {
    EnsureBuilt();
    return *analytics_;
}

LocalAttribution& Services::localAttribution() {
    EnsureBuilt();
    return *attribution_;
}

}  // namespace engine::platform
