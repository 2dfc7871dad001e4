#pragma once
// engine/platform/services: the phone services (namespace engine::platform) and their local
// stand-ins, reached through Services::Of(world).
//
// What it does:
//   AdService            ad mediation: SDK key, initialise, interstitial and rewarded load /
//                        ready / show, banner create / colour / show / hide, and the
//                        notifications with the advertisement info (revenue in USD, ad unit,
//                        format, network, placement).
//   RemoteConfigService  defaults, fetch with cache expiry, last-fetch info (status, failure
//                        reason, fetch time, throttle end), activation, typed values.
//   AnalyticsService     dependency check, events with text / int / double parameters, user
//                        properties, user id.  AttributionService: events with a token and
//                        optional revenue + currency, ad-revenue records.
//   Stand-ins            AdSimulator (a simulated mediation network; AdScreen draws it with the
//                        screen toolkit), LocalRemoteConfig (remote_config.json in the data
//                        folder, else in content), LocalAnalytics / LocalAttribution (records
//                        in memory and JSON lines in analytics.jsonl / attribution.jsonl).
//                        All configured from the settings (see each header for the keys) and
//                        scriptable by tests.
//   MainLoopQueue        every notification and continuation runs on the main loop, in the
//                        PlatformEvents phase of a later frame, timed by the world's unscaled
//                        time: tests move time by ticking the world.
// What it does not: no network traffic, no real SDKs; no retries or pacing (the game's
// AdManager and RemoteConfigControl do those); secrets are never logged whole (Redacted).
//
//   auto& services = engine::platform::Services::Of(world);
//   services.Configure({.dataDirectory = dataDir});                 // at start-up
//   AdScreen::Install(world);                                       // when drawing (needs engine_ui)
//   services.ads().SetSdkKey(settings.GetString("adServiceKey"));  services.ads().InitializeSdk();
//   services.remoteConfig().FetchAsync(0, [&](const FetchResult& r) { /* main loop */ });
#include "engine/platform/services/AdService.h"
#include "engine/platform/services/AdSimulator.h"
#include "engine/platform/services/AnalyticsService.h"
#include "engine/platform/services/LocalAnalytics.h"
#include "engine/platform/services/LocalRemoteConfig.h"
#include "engine/platform/services/MainLoopQueue.h"
#include "engine/platform/services/RemoteConfigService.h"
#include "engine/platform/services/Services.h"
