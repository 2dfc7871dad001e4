#pragma once
// AdManager: the game's single gateway to the advertising service (interstitial, rewarded
// and banner advertisements). A singleton component that survives scene changes.
//
// What it does now: the operations the game calls, answering through the same callbacks a
//   connected ad service will use. No ad network is connected yet, so no interstitial is
//   ever due (ShowInterstitialAd runs its closed action at once) and no rewarded
//   advertisement is ever ready (ShowRewardedAd runs its failed action at once).
// What it does not do yet: loading, pacing, revenue reporting, the banner itself.
//
//   AdManager::Instance().ShowInterstitialAd([&] { LoadNext(); },
//       [] { AppEventTracker::PushEvent_Force_Ads("next", level, true); },
//       [] { AppEventTracker::PushEvent_Force_Ads("next", level, false); });
//   AdManager::Instance().ShowRewardedAd([&] { GrantBooster(); }, [] { ToastMessage::Show("..."); });
#include <functional>

#include "engine/core/SingletonComponent.h"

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
    bool isBannerShowing = false;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    int rewardedInterstitialRetryAttempt = 0;
    // Run when a full-screen advertisement is displayed and when it closes (unset by default).
    Action AudioPauseAction;
    Action AudioResumeAction;

    // closed runs exactly once, whether or not an ad is shown; succeeded when one is
    // displayed; failed when one was due but could not be shown. closed must be given.
    void ShowInterstitialAd(Action ClosedEvent, Action SucceededEvent = {}, Action FailedEvent = {});
    // succeeded runs when the reward is granted; failed at once when no rewarded ad is ready.
    void ShowRewardedAd(Action succeededEvent, Action failedEvent);
    void ShowBanner();
    void HideBanner();
    // Whether the banner is up (ShowBanner / HideBanner).
    bool bannerVisible() const { return bannerVisible_; }

    // Loads the profile if nothing loaded it yet.
    void OnCreate() override;

private:
    bool bannerVisible_ = false;
};
