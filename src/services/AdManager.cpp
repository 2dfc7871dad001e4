#include "services/AdManager.h"

#include "engine/core/Log.h"
#include "profile/UserData.h"

void AdManager::OnCreate() {
    engine::SingletonComponent<AdManager>::OnCreate();
    if (isDuplicateIntance) return;
    UserData::Load(false);
}

void AdManager::ShowInterstitialAd(Action ClosedEvent, Action SucceededEvent, Action FailedEvent) {
    if (!ClosedEvent) {
        engine::Log::Warn("AdManager.ShowInterstitialAd: give a closed action; nothing was asked");
        return;
    }
    interstitialAdClosedEvent = ClosedEvent;
    interstitialAdSucceededEvent = std::move(SucceededEvent);
    interstitialAdFailedEvent = std::move(FailedEvent);
    // No network yet: no interstitial is ever due, so the caller goes on at once.
    Action closed = std::move(ClosedEvent);
    closed();
}

void AdManager::ShowRewardedAd(Action succeededEvent, Action failedEvent) {
    rewardedAdSucceededEvent = std::move(succeededEvent);
    // No network yet: no rewarded advertisement is ever ready.
    if (failedEvent) failedEvent();
}

void AdManager::ShowBanner() { bannerVisible_ = true; }

void AdManager::HideBanner() { bannerVisible_ = false; }
