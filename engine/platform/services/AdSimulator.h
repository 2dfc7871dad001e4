#pragma once
// AdSimulator: the local stand-in of the ad service. It simulates a mediation network: a load
// waits a latency, then fills from one of several networks (with that network's revenue per
// impression) or fails with "no fill" or a network error; a show may fail to display; a shown
// advertisement stays on screen with a countdown until it is closed. A rewarded advertisement
// pays (onRewardedReceivedReward) only when it was watched to the end of its countdown. A
// banner earns revenue at every refresh while it is shown.
//
// Presentation: an AdPresenter draws the advertisement and the banner (AdScreen.h has the one
// made with the screen toolkit). Without a presenter, or with one that nobody can see (the
// null renderer), a shown advertisement closes itself headlessly once its countdown is over.
//
// Configuration: AdSimulationDef, read from the settings (keys below), and a scripted mode for
// tests: outcomes queued per format (ScriptNextLoad, ForceNextLoadToFail,
// ForceNextDisplayToFail) override the dice, and SetScripted(true) turns the dice off (every
// load fills after the shortest latency from the first network, nothing fails to display).
// All times are seconds of unscaled world time, so ticking the world moves them.
//
//   auto& sim = Services::Of(world).adSimulator();
//   sim.SetScripted(true);
//   sim.ForceNextLoadToFail(AdFormat::Interstitial);   // the next one fails, the one after fills
//   sim.CloseAd();                                      // what the close control does
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/platform/Settings.h"
#include "engine/platform/services/AdService.h"
#include "engine/platform/services/MainLoopQueue.h"

namespace engine::platform {

enum class AdFormat { Interstitial, Rewarded, Banner };
// "INTER", "REWARDED", "BANNER" (the ad format text of AdInfo).
const char* AdFormatName(AdFormat format);

// The simulated network. Setting keys in brackets (content/settings.json or HIDESEEK_...).
struct AdSimulationDef {
    double initializeSeconds = 0.3;         // [adSimInitializeSeconds] InitializeSdk -> initialised
    double fillRate = 0.9;                  // [adSimFillRate] [0, 1] chance a load finds an ad
    double loadErrorRate = 0.02;            // [adSimLoadErrorRate] [0, 1] chance of a network error instead
    double loadLatencyMinSeconds = 0.4;     // [adSimLoadLatencyMin]
    double loadLatencyMaxSeconds = 1.5;     // [adSimLoadLatencyMax]
    double displayFailureRate = 0.01;       // [adSimDisplayFailureRate] [0, 1]
    double interstitialRevenue = 0.004;     // [adSimInterstitialRevenue] USD per impression
    double rewardedRevenue = 0.012;         // [adSimRewardedRevenue] USD per impression
    double bannerRevenue = 0.0004;          // [adSimBannerRevenue] USD per banner refresh
    double revenueSpread = 0.25;            // [adSimRevenueSpread] each network pays +-this fraction around it
    // Made-up names: the stand-in is no real network. [adSimNetworks]
    std::vector<std::string> networkNames{"Sim Network A", "Sim Network B", "Sim Network C", "Sim Network D"};
    double interstitialSeconds = 5.0;       // [adSimInterstitialSeconds] countdown before it can be closed
    double rewardedSeconds = 15.0;          // [adSimRewardedSeconds] watch time that earns the reward
    double headlessCloseDelaySeconds = 0.5; // [adSimHeadlessCloseDelay] after the countdown, no presenter
    double bannerRefreshSeconds = 30.0;     // [adSimBannerRefreshSeconds]
    uint64_t seed = 7;                      // [adSimSeed] the simulator's own dice (never the world's)

    // The defaults above with every key the settings have replaced.
    static AdSimulationDef FromSettings(const Settings& settings);
};

// One scripted load outcome (consumed by the next load of its format).
struct AdScriptedLoad {
    bool fail = false;
    int errorCode = AdErrorCode::kNoFill;
    double latencySeconds = -1.0;  // < 0: the def's shortest latency
    std::string networkName = {};  // "": the first network
    double revenue = -1.0;         // < 0: the format's revenue
};

// The advertisement on screen.
struct AdPresentation {
    AdFormat format = AdFormat::Interstitial;
    AdInfo info;
    double shownAt = 0.0;          // queue time it appeared
    double countdownSeconds = 0.0; // watch time (rewarded) or time before closing (interstitial)
};

// The banner as it should look.
struct BannerView {
    std::string adUnitId;
    BannerPosition position = BannerPosition::BottomCenter;
    render::Color background{0, 0, 0, 1};
    std::string networkName;
};

class AdSimulator;

// Draws what the simulator shows. Calls arrive on the main loop.
class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    // false: nobody can see or touch it (null renderer), so advertisements close themselves.
    virtual bool interactive() const = 0;
    virtual void OpenAd(AdSimulator& simulator, const AdPresentation& ad) = 0;
    virtual void CloseAd() = 0;
    // visible false hides the banner; view is the banner's state either way.
    virtual void SetBanner(bool visible, const BannerView& view) = 0;
};

class AdSimulator final : public AdService {
public:
    AdSimulator(World& world, AdSimulationDef def = {});
    ~AdSimulator() override;

    // AdService
    void SetSdkKey(const std::string& key) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }
    void LoadInterstitial(const std::string& adUnitId) override { Load(AdFormat::Interstitial, adUnitId); }
    bool IsInterstitialReady(const std::string& adUnitId) const override { return IsReady(AdFormat::Interstitial, adUnitId); }
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "",
                          const std::string& customData = "") override;
    void LoadRewardedAd(const std::string& adUnitId) override { Load(AdFormat::Rewarded, adUnitId); }
    bool IsRewardedAdReady(const std::string& adUnitId) const override { return IsReady(AdFormat::Rewarded, adUnitId); }
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "",
                        const std::string& customData = "") override;
    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, render::Color color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;

    // ---- the advertisement on screen ----
    // Null when none is shown.
    const AdPresentation* presentation() const { return presentation_ ? &*presentation_ : nullptr; }
    // Seconds left of the countdown (0 when none is shown or it is over).
    double remainingSeconds() const;
    // The close control. A rewarded advertisement closes at any time and pays only when its
    // countdown is over; an interstitial can be closed once its countdown is over. False when
    // nothing closed.
    bool CloseAd();
    // A tap on the advertisement (onInterstitialClicked / onRewardedClicked).
    void ClickAd();
    // Not owned; must outlive the simulator or be replaced by nullptr first.
    void SetPresenter(AdPresenter* presenter);
    AdPresenter* presenter() const { return presenter_; }

    // ---- banner ----
    bool bannerVisible() const;
    // The shown banner's state (valid while bannerVisible()).
    const BannerView& banner() const { return bannerView_; }

    // ---- configuration and scripting ----
    AdSimulationDef& def() { return def_; }
    const AdSimulationDef& def() const { return def_; }
    // true: no dice; queued scripts still apply.
    void SetScripted(bool scripted) { scripted_ = scripted; }
    bool scripted() const { return scripted_; }
    void ScriptNextLoad(AdFormat format, AdScriptedLoad outcome);
    void ForceNextLoadToFail(AdFormat format, int errorCode = AdErrorCode::kNoFill);
    void ForceNextDisplayToFail(AdFormat format);
    // Loads started so far (per format), for tests that count retries.
    int loadRequests(AdFormat format) const { return loadRequests_[static_cast<int>(format)]; }
    // The key as given (tests compare it; never log it).
    const std::string& sdkKey() const { return sdkKey_; }

private:
    enum class UnitState { Idle, Loading, Ready };
    struct Unit {
        AdFormat format = AdFormat::Interstitial;
        UnitState state = UnitState::Idle;
        AdInfo info;
    };
    struct Banner {
        BannerView view;
        bool visible = false;
        MainLoopQueue::Id refresh = 0;
    };

    void Later(double delay, std::function<void()> fn, MainLoopQueue::Id* id = nullptr);
    void Load(AdFormat format, const std::string& unit);
    bool IsReady(AdFormat format, const std::string& unit) const;
    void Show(AdFormat format, const std::string& unit, const std::string& placement);
    void FinishLoad(AdFormat format, const std::string& unit, const AdScriptedLoad& outcome);
    AdScriptedLoad RollLoad(AdFormat format);
    double FormatRevenue(AdFormat format) const;
    double NetworkRevenue(AdFormat format, size_t network) const;
    void RaiseDisplayFailed(AdFormat format, const std::string& unit, AdError error, AdInfo info);
    void FinishPresentation(bool byPlayer);
    void ScheduleBannerRefresh(const std::string& unit, double delay);

    MainLoopQueue& queue_;
    AdSimulationDef def_;
    Random dice_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // callbacks check it is still there
    std::string sdkKey_;
    bool initializing_ = false;
    bool initialized_ = false;
    bool scripted_ = false;
    std::vector<AdScriptedLoad> scriptedLoads_[3];
    int scriptedDisplayFailures_[3] = {0, 0, 0};
    int loadRequests_[3] = {0, 0, 0};
    std::map<std::string, Unit> units_;
    std::map<std::string, Banner> banners_;
    BannerView bannerView_;
    std::optional<AdPresentation> presentation_;
    MainLoopQueue::Id autoClose_ = 0;
    AdPresenter* presenter_ = nullptr;
};

}  // namespace engine::platform
