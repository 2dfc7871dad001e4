/*
 * Connects the game's requests for advertisements with the ad service's events. Start sets the key
 * and initialises the service; its answer adds the handlers for each format and asks for the first
 * loads. A show call stores the caller's actions in static slots, and later events run them, start
 * the next load and count the result in the profile. Interstitials also pass a time gate,
 * doneAdsInterval, which AdsIntervalWait closes and opens again. Paid impressions of all three
 * formats end in OnAdRevenuePaidEvent, which keeps running sums in the store.
 */
#include "services/AdManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/platform/services/Services.h"
#include "engine/store/KeyValueStore.h"
#include "profile/StoreKeys.h"
#include "profile/UserData.h"
#include "services/RemoteConfigControl.h"
#include "services/Tracker.h"

namespace {

using engine::platform::AdError;
using engine::platform::AdInfo;
using engine::platform::AdReward;

engine::platform::AdService& Ads(engine::World& world) { return engine::platform::Services::Of(world).ads(); }

// Runs a slot's action once and empties the slot first (the action may fill it again).
void RunAndClear(AdManager::Action& slot) {
    if (!slot) return;
    // The local copy keeps the function alive while it runs, even if it puts a new action into the
    // same slot.
    AdManager::Action action = std::move(slot);
    // A moved-from std::function may still hold something, so the slot is emptied explicitly.
    slot = nullptr;
    action();
}

// Counting events go out for the first ten advertisements of a profile only.
constexpr int kCountedAds = 10;
constexpr int kMaxBackoffExponent = 6;
constexpr float kRewardDeliverySeconds = 0.25f;
constexpr float kBannerSetupSeconds = 1.0f;

// Upper-case digits are refused: "0123456789abcdef" passes, "0123456789ABCDEF" does not. The
// unsigned char parameter matters, because std::isdigit is undefined for negative values.
bool IsHexUnitId(const std::string& id) {
    return id.size() == 16 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
               return std::isdigit(c) || (c >= 'a' && c <= 'f');
           });
}

bool IsSdkKey(const std::string& key) {
    return key.size() == 86 && std::all_of(key.begin(), key.end(), [](unsigned char c) {
               return std::isalnum(c) || c == '-' || c == '_';
           });
}

}  // namespace

void AdManager::OnCreate() {
    engine::SingletonComponent<AdManager>::OnCreate();
    // A duplicate stops here, before it loads the profile or reads settings.
    if (isDuplicateIntance) return;
    UserData::Load(false);
    const auto& settings = engine::platform::Application::Of(world()).settings();
    InterstitialAdUnitId = settings.GetString("interstitialAdUnitId");
    RewardedAdUnitId = settings.GetString("rewardedAdUnitId");
    BannerAdUnitId = settings.GetString("bannerAdUnitId");
    revenueThresholdToken_ = settings.GetString("attributionTokenRevenueThreshold");
    // This only warns. The ids are kept as read and go to the service unchanged.
    if (!IsHexUnitId(InterstitialAdUnitId) || !IsHexUnitId(RewardedAdUnitId) || !IsHexUnitId(BannerAdUnitId))
        engine::Log::Warn("AdManager: ad unit ids \"{}\", \"{}\", \"{}\" must be 16 lower-case hex digits; set "
                          "interstitialAdUnitId, rewardedAdUnitId and bannerAdUnitId in content/settings.json",
                          InterstitialAdUnitId, RewardedAdUnitId, BannerAdUnitId);
}

void AdManager::Start() {
    auto& ads = Ads(world());
    engine::Ref<AdManager> self(this);
    // Added before InitializeSdk, so the event can't be missed however soon it comes. Here and in
    // the handlers below, the Ref is tested first because the service may call after this
    // component is gone.
    ads.onSdkInitialized.Add([self] {
        if (self) self->OnSdkInitialized();
    });
    const std::string key = engine::platform::Application::Of(world()).settings().GetString("adServiceKey");
    if (!IsSdkKey(key))
        engine::Log::Warn("AdManager: the ad service key {} is not 86 letters, digits, '-' or '_'; set adServiceKey "
                          "(or HIDESEEK_AD_SERVICE_KEY)",
                          engine::platform::Redacted(key));
    // The key must be set before InitializeSdk. One that failed the check above is still handed
    // over.
    ads.SetSdkKey(key);
    ads.InitializeSdk();
    // The start delay runs on its own and doesn't wait for the service to be ready.
    StartSequence(AdsIntervalWait());  // the start delay
}

void AdManager::OnSdkInitialized() {
    sdkInitialized_ = true;
    engine::Log::Debug("AdManager: ad service initialised");
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
}

// ---- interstitials ---------------------------------------------------------------------

void AdManager::InitializeInterstitialAds() {
    // The handlers go in before the first load at the end, so that its result already finds them.
    auto& ads = Ads(world());
    engine::Ref<AdManager> self(this);
    ads.onInterstitialLoaded.Add([self](const std::string&, const AdInfo&) {
        if (self) self->interstitialRetryAttempt = 0;
    });
    ads.onInterstitialLoadFailed.Add([self](const std::string& unit, const AdError& error) {
        if (!self) return;
        self->interstitialRetryAttempt += 1;
        // The attempt was raised just above, so the first failure waits 1 << 1 = 2 s and the third
        // 1 << 3 = 8 s. From the sixth on it stays at 1 << 6 = 64 s, and the cap also keeps the
        // shift in range however long loading fails.
        const float wait = static_cast<float>(1 << std::min(kMaxBackoffExponent, self->interstitialRetryAttempt));
        engine::Log::Info("AdManager: interstitial {} failed to load ({} {}); retrying in {} s", unit, error.code,
                          error.message, wait);
        self->StartSequence(self->RetryLoad(true, wait));
    });
    ads.onInterstitialDisplayFailed.Add([self](const std::string&, const AdError&, const AdInfo&) {
        if (!self) return;
        // Failed runs before closed, the same order as when no ad is ready, so callers can record
        // the failure before they go on.
        RunAndClear(interstitialAdFailedEvent);
        RunAndClear(interstitialAdClosedEvent);
        self->StartSequence(self->AdsIntervalWait());
        self->LoadInterstitial();
    });
    ads.onInterstitialHidden.Add([self](const std::string&, const AdInfo&) {
        if (!self) return;
        if (self->AudioResumeAction) self->AudioResumeAction();
        // The gate's wait and the next load are started before the closed action, which hands
        // control back to the caller and may do anything, even ask for another ad.
        self->StartSequence(self->AdsIntervalWait());
        self->LoadInterstitial();
        RunAndClear(interstitialAdClosedEvent);
        self->CountInterstitial();
    });
    ads.onInterstitialDisplayed.Add([self](const std::string&, const AdInfo&) {
        if (!self) return;
        if (self->AudioPauseAction) self->AudioPauseAction();
        RunAndClear(interstitialAdSucceededEvent);
    });
    ads.onInterstitialClicked.Add([](const std::string&, const AdInfo&) {});
    ads.onInterstitialRevenuePaid.Add([self](const std::string&, const AdInfo& info) {
        if (self) self->OnAdRevenuePaidEvent(info);
    });
    LoadInterstitial();
}

void AdManager::LoadInterstitial() { Ads(world()).LoadInterstitial(InterstitialAdUnitId); }

void AdManager::ShowInterstitialAd(Action ClosedEvent, Action SucceededEvent, Action FailedEvent) {
    if (!ClosedEvent) {
        engine::Log::Warn("AdManager.ShowInterstitialAd: give a closed action (it is how the caller goes on); nothing was asked");
        return;
    }
    // With the gate closed, only the closed action runs: neither succeeded nor failed is told,
    // since no ad was tried.
    if (!doneAdsInterval) {
        ClosedEvent();
        return;
    }
    auto& ads = Ads(world());
    if (ads.IsInterstitialReady(InterstitialAdUnitId)) {
        // Closed at once rather than when the ad closes, so a second request made meanwhile goes
        // straight on instead of replacing the slots filled below.
        doneAdsInterval = false;
        interstitialAdClosedEvent = std::move(ClosedEvent);
        interstitialAdSucceededEvent = std::move(SucceededEvent);
        interstitialAdFailedEvent = std::move(FailedEvent);
        ads.ShowInterstitial(InterstitialAdUnitId);
        return;
    }
    // Both actions run before this call returns. The gate stays open, so the next request can try
    // again without a wait.
    if (FailedEvent) FailedEvent();
    ClosedEvent();
}

void AdManager::CountInterstitial() {
    if (!UserData::current) return;
    UserData& profile = *UserData::current;
    // The count stops at kMaxCount instead of overflowing. It is stored before the limit test
    // below, so it goes on rising after the events end: an old count of 10 becomes 11 and sends
    // nothing.
    const int n = profile.fullAdsCount = std::min(profile.fullAdsCount, UserData::kMaxCount - 1) + 1;
    if (n > kCountedAds) return;
    if (profile.session == 1) AppEventTracker::PushEvent_FullAds_Session(1, n);
    if (profile.dayActive == 1) AppEventTracker::PushEvent_FullAds_DayActive(1, n);
    // These two go out whatever the session or day: an old count of 2 gives n = 3 and sends
    // "fs_force_ad_3".
    if (n == 5) AppEventTracker::PushEvent("fs_force_ad_5");
    else if (n == 3) AppEventTracker::PushEvent("fs_force_ad_3");
}

// ---- rewarded --------------------------------------------------------------------------

void AdManager::InitializeRewardedAds() {
    auto& ads = Ads(world());
    engine::Ref<AdManager> self(this);
    ads.onRewardedLoaded.Add([self](const std::string&, const AdInfo&) {
        if (self) self->rewardedRetryAttempt = 0;
    });
    ads.onRewardedLoadFailed.Add([self](const std::string& unit, const AdError& error) {
        if (!self) return;
        self->rewardedRetryAttempt += 1;
        // Same steps as for interstitials, but with a counter of its own, so trouble with one
        // format doesn't slow the other.
        const float wait = static_cast<float>(1 << std::min(kMaxBackoffExponent, self->rewardedRetryAttempt));
        engine::Log::Info("AdManager: rewarded ad {} failed to load ({} {}); retrying in {} s", unit, error.code,
                          error.message, wait);
        self->StartSequence(self->RetryLoad(false, wait));
    });
    ads.onRewardedDisplayFailed.Add([self](const std::string&, const AdError&, const AdInfo&) {
        if (self) self->LoadRewardedAd();
    });
    ads.onRewardedDisplayed.Add([self](const std::string&, const AdInfo&) {
        if (self && self->AudioPauseAction) self->AudioPauseAction();
    });
    ads.onRewardedClicked.Add([](const std::string&, const AdInfo&) {});
    // Closing only resumes the audio and loads the next ad. The success action hangs on the reward
    // event below, so an ad closed without a reward pays nothing.
    ads.onRewardedHidden.Add([self](const std::string&, const AdInfo&) {
        if (!self) return;
        if (self->AudioResumeAction) self->AudioResumeAction();
        self->LoadRewardedAd();
    });
    ads.onRewardedReceivedReward.Add([self](const std::string&, const AdReward&, const AdInfo&) {
        if (!self) return;
        // Two separate sequences: the short delivery delay doesn't hold up the interstitial gate,
        // which closes after a reward too.
        self->StartSequence(self->DeliverReward());
        self->StartSequence(self->AdsIntervalWait());
        self->CountReward();
    });
    ads.onRewardedRevenuePaid.Add([self](const std::string&, const AdInfo& info) {
        if (self) self->OnAdRevenuePaidEvent(info);
    });
    LoadRewardedAd();
}

void AdManager::LoadRewardedAd() { Ads(world()).LoadRewardedAd(RewardedAdUnitId); }

void AdManager::ShowRewardedAd(Action succeededEvent, Action failedEvent) {
    auto& ads = Ads(world());
    // Rewarded ads ignore the interstitial gate, as the player asked for them. The slot is
    // replaced only when an ad is really shown.
    if (ads.IsRewardedAdReady(RewardedAdUnitId)) {
        rewardedAdSucceededEvent = std::move(succeededEvent);
        ads.ShowRewardedAd(RewardedAdUnitId);
        return;
    }
    if (failedEvent) failedEvent();
}

void AdManager::CountReward() {
    if (!UserData::current) return;
    UserData& profile = *UserData::current;
    // Same saturating count as in CountInterstitial, kept in its own field.
    const int n = profile.rewardAdsCount = std::min(profile.rewardAdsCount, UserData::kMaxCount - 1) + 1;
    if (n > kCountedAds) return;
    if (profile.session == 1) AppEventTracker::PushEvent_RewardedAds_Session(1, n);
    if (profile.dayActive == 1) AppEventTracker::PushEvent_RewardedAds_DayActive(1, n);
}

engine::Sequence AdManager::DeliverReward() {
    co_await engine::WaitRealtime(kRewardDeliverySeconds);
    // The slot stays filled: the next show replaces it.
    if (Action action = rewardedAdSucceededEvent) action();
}

// ---- banner ----------------------------------------------------------------------------

void AdManager::InitializeBannerAds() {
    engine::Ref<AdManager> self(this);
    Ads(world()).onBannerRevenuePaid.Add([self](const std::string&, const AdInfo& info) {
        if (self) self->OnAdRevenuePaidEvent(info);
    });
    // The service is up by now, but the banner itself is only created after this delay.
    StartSequence(BannerSetupDelay());
}

engine::Sequence AdManager::BannerSetupDelay() {
    co_await engine::Wait(kBannerSetupSeconds);
    SetupBanner();
}

void AdManager::SetupBanner() {
    // Without a loaded profile, ads count as allowed, here and in ShowBanner.
    if (UserData::current && UserData::current->removedAds) return;
    auto& ads = Ads(world());
    ads.CreateBanner(BannerAdUnitId, engine::platform::BannerPosition::BottomCenter);
    ads.SetBannerBackgroundColor(BannerAdUnitId, engine::render::Color(0, 0, 0, 1));
    // Set before ShowBanner, which passes the request to the service only when this is true.
    bannerCreated_ = true;
    ShowBanner();
}

void AdManager::ShowBanner() {
    if (UserData::current && UserData::current->removedAds) return;
    bannerVisible_ = true;
    // Before the banner exists (the service is still starting) there is nothing to show yet;
    // its set-up shows it.
    if (bannerCreated_) Ads(world()).ShowBanner(BannerAdUnitId);
}

void AdManager::HideBanner() {
    // There is no removedAds test here, so a banner that is already up can still be taken down
    // after the profile gets removedAds.
    bannerVisible_ = false;
    if (bannerCreated_) Ads(world()).HideBanner(BannerAdUnitId);
}

// ---- pacing and retries ----------------------------------------------------------------

engine::Sequence AdManager::AdsIntervalWait() {
    // The sequence closes the gate itself, so the code that starts it needn't.
    doneAdsInterval = false;
    // The interval is read anew for each wait, so a changed remote value applies from the next
    // wait on. Real time keeps the gate moving while the game is paused.
    co_await engine::WaitRealtime(static_cast<float>(RemoteConfigControl::interstitialAds_Interval));
    doneAdsInterval = true;
}

engine::Sequence AdManager::RetryLoad(bool interstitial, float seconds) {
    // This wait counts game time, unlike the gate's, so a retry stands still while the game is
    // paused.
    co_await engine::Wait(seconds);
    if (interstitial) LoadInterstitial();
    else LoadRewardedAd();
}

// ---- revenue ---------------------------------------------------------------------------

void AdManager::OnAdRevenuePaidEvent(const AdInfo& adInfo) {
    auto& services = engine::platform::Services::Of(world());
    auto& store = engine::store::DefaultStore();
    const auto revenue = static_cast<float>(adInfo.revenue);

    // Adds up small payments over many impressions, and over restarts through the store. With a
    // threshold of 0.01, a cached 0.008 and a payment of 0.003 give 0.011, so the event goes out
    // with 0.011, the whole sum and not just the last payment.
    float acc = store.GetFloat(StoreKeys::TaichiTroasCache, StoreDefaults::TaichiTroasCache) + revenue;
    if (RemoteConfigControl::Instance().taichi_Threshold <= acc) {
        services.analytics().LogEvent("ad_revenue_with_threshold",
                                      {{"currency", "usd"}, {"value", static_cast<double>(acc)}});
        if (revenueThresholdToken_.empty())
            engine::Log::Warn("AdManager: attributionTokenRevenueThreshold is not set; the revenue threshold event "
                              "goes to analytics only");
        else
            services.attribution().TrackEvent(
                {.token = revenueThresholdToken_, .revenue = static_cast<double>(acc), .currency = "USD"});
        // Starts again from zero with or without an attribution token; the part above the
        // threshold was already sent and isn't carried over.
        acc = 0.0f;
    }
    store.SetFloat(StoreKeys::TaichiTroasCache, acc);
    // Unlike the cache above, this total is not reset when the threshold is reached.
    store.SetFloat(StoreKeys::Total_Revenue,
                   store.GetFloat(StoreKeys::Total_Revenue, StoreDefaults::Total_Revenue) + revenue);

    // From here on each impression is reported singly, with the revenue as the service gave it
    // rather than the float used for the sums.
    services.analytics().LogEvent("paid_ad_impression", {{"ad_platform", "Applovin"},
                                                         {"ad_unit", adInfo.adUnitIdentifier},
                                                         {"ad_format", adInfo.adFormat},
                                                         {"ad_network", adInfo.networkName},
                                                         {"currency", "usd"},
                                                         {"value", adInfo.revenue}});
    services.attribution().TrackAdRevenue({.source = "applovin_max_sdk",
                                           .revenue = adInfo.revenue,
                                           .currency = "USD",
                                           .network = adInfo.networkName,
                                           .adUnit = adInfo.adUnitIdentifier,
                                           .placement = adInfo.placement});
}
