#pragma once
// AdManager: the game's single gateway to the advertising service (interstitial, rewarded and
// banner advertisements). A singleton component that survives scene changes.
//
// What it does
//   - At its first frame: sets the SDK key and initialises the service; once it is up, keeps
//     one interstitial and one rewarded advertisement loaded (a failed load is retried after
//     2, 4, 8, 16, 32, then 64 s of game time; a good load resets the count) and, 1 s later,
//     puts an opaque black banner at the bottom centre unless the profile's removedAds is set
//     or a screen hid it before (the loading screen shows it when it closes).
//   - Paces interstitials with a gate: closed for interstitialAds_Interval seconds of real
//     time from the first frame, again after each interstitial (closed or failed to display)
//     and after each rewarded reward. Every wait opens the gate when it ends, even while a
//     later one still runs (waits are neither cancelled nor merged). Showing closes it at once.
//   - Hands each outcome back through the shared slots of the most recent show: an
//     interstitial's closed action always runs exactly once; a rewarded success runs 0.25 s
//     of real time after the reward.
//   - Counts closed interstitials and paid rewards in the profile (fullAdsCount,
//     rewardAdsCount) and sends the first-ten counting events; reports every paid impression
//     ("paid_ad_impression", the attribution ad-revenue record) and, whenever the revenue
//     accumulated in "TaichiTroasCache" reaches taichi_Threshold, "ad_revenue_with_threshold"
//     with the attribution threshold event, then starts accumulating from 0.
// What it does not: no retries of a display failure (the next advertisement is loaded);
//   revenue events go out whether the analytics are ready or not; the SDK key is never
//   logged whole. Settings: adServiceKey, interstitialAdUnitId, rewardedAdUnitId,
//   bannerAdUnitId, attributionTokenRevenueThreshold (content/settings.json, HIDESEEK_*).
//
//   AdManager::Instance().ShowInterstitialAd([&] { LoadNext(); },
//       [] { AppEventTracker::PushEvent_Force_Ads("next", level, true); },
//       [] { AppEventTracker::PushEvent_Force_Ads("next", level, false); });
//   AdManager::Instance().ShowRewardedAd([&] { GrantBooster(); }, [] { ToastMessage::Show("..."); });
#include <functional>
#include <string>

#include "engine/core/SingletonComponent.h"

namespace engine::platform { struct AdInfo; }

class AdManager : public engine::SingletonComponent<AdManager> {
public:
    using Action = std::function<void()>;

    // The interstitial gate: an interstitial may be shown.
    bool doneAdsInterval = true;
    // Outcome slots of the last show (shared by the class, as the ad service's handlers are).
    static inline Action rewardedAdSucceededEvent;
    static inline Action interstitialAdClosedEvent;
    static inline Action interstitialAdSucceededEvent;
    static inline Action interstitialAdFailedEvent;
    // Ad unit ids (16 lower-case hex digits), read from the settings when the component is
    // created (the SDK key is read only where it is handed to the service).
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string BannerAdUnitId;
    bool isBannerShowing = false;  // kept for the banner's state; nothing reads it
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    int rewardedInterstitialRetryAttempt = 0;
    // Run when a full-screen advertisement is displayed and when it closes (unset by default).
    Action AudioPauseAction;
    Action AudioResumeAction;

    // closed runs exactly once, whether or not an ad is shown: at once when the gate is
    // closed or none is ready (after failed), else when the shown ad closes or fails to
    // display (after failed); succeeded runs when it is displayed. closed must be given
    // (without it the call logs and does nothing).
    void ShowInterstitialAd(Action ClosedEvent, Action SucceededEvent = {}, Action FailedEvent = {});
    // succeeded runs 0.25 s of real time after the reward is granted; failed at once when no
    // rewarded ad is ready; neither when the player closes it early or it fails to display.
    void ShowRewardedAd(Action succeededEvent, Action failedEvent);
    // Shows the banner unless the profile's removedAds is set (nothing before it is created).
    void ShowBanner();
    void HideBanner();
    // Whether the banner was last asked to show (and it was allowed).
    bool bannerVisible() const { return bannerVisible_; }
    // A rewarded advertisement asked for by ShowRewardedAd is on screen, or its reward is on
    // the way to the success action. False again once it closed (paid or not).
    bool rewardedAdInProgress() const { return rewardedShowing_ || rewardsOnTheWay_ > 0; }

    // Loads the profile if nothing loaded it yet; reads the ad unit ids.
    void OnCreate() override;
    // Initialises the service and starts the start delay of the gate.
    void Start() override;

    // The paid-impression step (revenue handler of all three formats); public for the
    // revenue tests. revenue in USD.
    void OnAdRevenuePaidEvent(const engine::platform::AdInfo& adInfo);

private:
    void OnSdkInitialized();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void LoadInterstitial();
    void LoadRewardedAd();
    void CountInterstitial();
    void CountReward();
    engine::Sequence AdsIntervalWait();
    engine::Sequence RetryLoad(bool interstitial, float seconds);
    engine::Sequence BannerSetupDelay();
    engine::Sequence DeliverReward();
    void SetupBanner();

    bool bannerVisible_ = false;
    // HideBanner came last: the banner's set-up creates it hidden (ShowBanner clears it).
    bool bannerHeld_ = false;
    bool rewardedShowing_ = false;
    int rewardsOnTheWay_ = 0;
    bool bannerCreated_ = false;
    bool sdkInitialized_ = false;
    std::string revenueThresholdToken_;
};
