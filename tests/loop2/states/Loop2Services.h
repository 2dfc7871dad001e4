#pragma once
// The phone-service stand-ins for tests of the second loop: from the game's settings, with
// advertisements that always fill at once and no pause between interstitials.
#include <string>

#include <gtest/gtest.h>

#include "Loop2Fixture.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/platform/services/Services.h"
#include "profile/UserData.h"
#include "services/RemoteConfigControl.h"

// A Loop2Fixture set-up (before the loop is built).
inline void ServicesThatShowEveryInterstitial(engine::World& world) {
    std::string error;
    auto settings = engine::platform::Settings::Load(GameContent() + "/settings.json", &error);
    ASSERT_TRUE(settings) << error;
    engine::platform::Application::Of(world).SetSettings(*settings);
    auto& services = engine::platform::Services::Of(world);
    services.Configure({.settings = *settings, .contentDirectory = GameContent(), .dataDirectory = ""});
    services.adSimulator().SetScripted(true);
    services.adSimulator().def().interstitialSeconds = 0.5;
    services.adSimulator().def().headlessCloseDelaySeconds = 0.2;
    RemoteConfigControl::ResetSharedValues();
    RemoteConfigControl::interstitialAds_Interval = 0;
    UserData::Load(true);
}
