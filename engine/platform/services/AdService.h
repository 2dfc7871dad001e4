#pragma once
// AdService: an advertising mediation service with interstitial, rewarded and banner
// advertisements. The game sets the SDK key, initialises the service, loads and shows
// full-screen advertisements by ad unit id and puts a banner at the bottom of the screen;
// the service answers through the events below, always on the main loop (never inside the
// call that caused them). AdSimulator is the local stand-in.
//
//   auto& ads = Services::Of(world).ads();
//   ads.onSdkInitialized.Add([&] { ads.LoadInterstitial(unit); });
//   ads.onInterstitialHidden.Add([&](const std::string& u, const AdInfo&) { ads.LoadInterstitial(u); });
//   ads.SetSdkKey(settings.GetString("adServiceKey"));
//   ads.InitializeSdk();
//   if (ads.IsInterstitialReady(unit)) ads.ShowInterstitial(unit);
#include <string>

#include "engine/platform/services/ServiceEvent.h"
#include "engine/render/Color.h"

namespace engine::platform {

// What the service tells about an advertisement with every display and revenue notification.
struct AdInfo {
    double revenue = 0.0;          // US dollars earned by this impression; 0 before it is shown
    std::string adUnitIdentifier;  // the unit it was loaded for
    std::string adFormat;          // "INTER", "REWARDED" or "BANNER"
    std::string networkName;       // the network that filled it
    std::string placement;         // as given to Show ("" when none)
};

// Why a load or a display failed.
struct AdError {
    int code = 0;  // AdErrorCode values
    std::string message;
};

// Error codes the service reports.
namespace AdErrorCode {
inline constexpr int kNoFill = 204;            // no network had an advertisement to offer
inline constexpr int kNetworkError = -1009;    // the request did not get through
inline constexpr int kNetworkTimeout = -1001;  // the network did not answer in time
inline constexpr int kNotReady = -24;          // Show with nothing loaded for the unit
inline constexpr int kDisplayFailed = -23;     // the advertisement could not be presented
inline constexpr int kNotInitialized = -5601;  // load or show before the service initialised
}  // namespace AdErrorCode

// What a rewarded advertisement grants.
struct AdReward {
    std::string label = "coins";
    int amount = 1;
};

enum class BannerPosition { BottomCenter, TopCenter };

class AdService {
public:
    virtual ~AdService() = default;

    // ---- notifications (all raised on the main loop) ----
    ServiceEvent<> onSdkInitialized;  // once, after InitializeSdk succeeded

    ServiceEvent<const std::string& /*unit*/, const AdInfo&> onInterstitialLoaded;
    ServiceEvent<const std::string& /*unit*/, const AdError&> onInterstitialLoadFailed;
    ServiceEvent<const std::string& /*unit*/, const AdError&, const AdInfo&> onInterstitialDisplayFailed;
    ServiceEvent<const std::string& /*unit*/, const AdInfo&> onInterstitialDisplayed;
    ServiceEvent<const std::string& /*unit*/, const AdInfo&> onInterstitialClicked;
    ServiceEvent<const std::string& /*unit*/, const AdInfo&> onInterstitialHidden;  // closed by the player
    ServiceEvent<const std::string& /*unit*/, const AdInfo&> onInterstitialRevenuePaid;

    ServiceEvent<const std::string& /*unit*/, const AdInfo&> onRewardedLoaded;
    ServiceEvent<const std::string& /*unit*/, const AdError&> onRewardedLoadFailed;
    ServiceEvent<const std::string& /*unit*/, const AdError&, const AdInfo&> onRewardedDisplayFailed;
    ServiceEvent<const std::string& /*unit*/, const AdInfo&> onRewardedDisplayed;
    ServiceEvent<const std::string& /*unit*/, const AdInfo&> onRewardedClicked;
    ServiceEvent<const std::string& /*unit*/, const AdInfo&> onRewardedHidden;
    // Raised before onRewardedHidden, and only when the advertisement was watched to its end.
    ServiceEvent<const std::string& /*unit*/, const AdReward&, const AdInfo&> onRewardedReceivedReward;
    ServiceEvent<const std::string& /*unit*/, const AdInfo&> onRewardedRevenuePaid;

    ServiceEvent<const std::string& /*unit*/, const AdInfo&> onBannerRevenuePaid;

    // ---- calls ----
    // The key the service was issued for the app. Never logged whole.
    virtual void SetSdkKey(const std::string& key) = 0;
    // Starts the service; onSdkInitialized fires once when it is up. Needs the key first.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    // One advertisement per unit is kept; loading a unit that is loaded or loading does nothing.
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    // Shows the loaded advertisement full screen; not ready -> onInterstitialDisplayFailed.
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "",
                                  const std::string& customData = "") = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "",
                                const std::string& customData = "") = 0;

    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, render::Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
};

}  // namespace engine::platform
