#pragma once
// A headless world with the phone-service stand-ins built from the game's settings, the ad
// simulator scripted (every load fills after its shortest latency, nothing fails unless a
// test says so), a fresh first-launch profile and the remote values at their built-in ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/platform/services/Services.h"
#include "profile/UserData.h"
#include "services/AdManager.h"
#include "services/RemoteConfigControl.h"
#include "services/Tracker.h"

inline std::string ContentDir() {
    const char* dir = std::getenv("HIDESEEK_CONTENT");
    return dir ? dir : "content";
}

// The game's settings on the world's application and the phone-service stand-ins built from
// them, the ad simulator scripted; for scene tests that want the real ad screen and banner.
inline void UseGameServices(engine::World& world) {
    auto settings = engine::platform::Settings::Load(ContentDir() + "/settings.json");
    ASSERT_TRUE(settings);
    engine::platform::Application::Of(world).SetSettings(*settings);
    auto& services = engine::platform::Services::Of(world);
    services.Configure({.settings = *settings, .contentDirectory = ContentDir()});
    services.adSimulator().SetScripted(true);
}

class ServicesTest : public ::testing::Test {
protected:
    // dataDir "": nothing on disk; remote configuration reads content/remote_config.json.
    void SetUp() override { Configure(""); }

    void Configure(const std::string& dataDir) {
        std::string error;
        auto loaded = engine::platform::Settings::Load(ContentDir() + "/settings.json", &error);
        ASSERT_TRUE(loaded) << error;
        settings = *loaded;
        settings.Set("deviceId", "device-under-test");
        engine::platform::Application::Of(t.world).SetSettings(settings);
        services().Configure({.settings = settings, .contentDirectory = ContentDir(), .dataDirectory = dataDir});
        sim().SetScripted(true);
        sim().def().interstitialSeconds = 1.0;
        sim().def().rewardedSeconds = 2.0;
        sim().def().headlessCloseDelaySeconds = 0.5;
        RemoteConfigControl::ResetSharedValues();
        AdManager::rewardedAdSucceededEvent = nullptr;
        AdManager::interstitialAdClosedEvent = nullptr;
        AdManager::interstitialAdSucceededEvent = nullptr;
        AdManager::interstitialAdFailedEvent = nullptr;
        UserData::Load(true);  // first launch: session 1, dayActive 1
    }

    engine::platform::Services& services() { return engine::platform::Services::Of(t.world); }
    engine::platform::AdSimulator& sim() { return services().adSimulator(); }
    engine::platform::LocalAnalytics& analytics() { return services().localAnalytics(); }
    engine::platform::LocalAttribution& attribution() { return services().localAttribution(); }
    engine::platform::LocalRemoteConfig& remote() { return services().localRemoteConfig(); }
    UserData& profile() { return *UserData::current; }
    double now() const { return t.world.time().unscaledTime; }

    // A controller in the scene, ready once its dependency check has answered.
    TrackerController& AddTracker(bool waitUntilReady = true) {
        auto& c = t.world.CreateObject("TrackerController").AddComponent<TrackerController>();
        if (waitUntilReady) {
            EXPECT_TRUE(t.RunUntil([&] { return c.servicesReady; }, 2.0));
        }
        return c;
    }

    // The ad manager past its first frame, with the service up and both formats loaded.
    AdManager& StartAds() {
        AdManager& ads = AdManager::Instance();
        EXPECT_TRUE(t.RunUntil([&] {
            return sim().IsInterstitialReady(ads.InterstitialAdUnitId) && sim().IsRewardedAdReady(ads.RewardedAdUnitId);
        }, 5.0));
        return ads;
    }

    TestWorld t;
    engine::platform::Settings settings;
};
