/*
 * Plays out advertisement loads, shows and banner refreshes as callbacks on the main loop queue. A
 * load takes its unit from Idle through Loading to Ready; a show uses up the Ready advertisement
 * and makes it the single presentation on screen, which FinishPresentation ends for both the close
 * control and the timer. Events are raised from queued callbacks, not inside the call that caused
 * them, and after the state has changed, so a handler can load or show again at once. SetSdkKey
 * must come before InitializeSdk, and loads and banners need the initialised service.
 */
#include "engine/platform/services/AdSimulator.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine::platform {
namespace {

// The enumerator order gives the slots 0 to 2 of the per-format arrays, so a new AdFormat value
// needs those arrays to grow with it.
int Index(AdFormat f) { return static_cast<int>(f); }

// A missing key gives the default silently; text that does not parse to its last character gives
// it with a warning. "1.5s" stops at the "s" and is rejected rather than read as 1.5.
double Number(const Settings& s, const std::string& key, double def) {
    if (!s.Has(key)) return def;
    const std::string text = s.GetString(key);
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // For empty text strtod consumes nothing and end equals both the start and the end of the
    // string, so without the separate empty() test it would pass as 0.
    if (text.empty() || end != text.c_str() + text.size()) {
        Log::Warn("Ad simulator: setting {} = \"{}\" is not a number; using {}", key, text, def);
        return def;
    }
    return v;
}

// A value out of range is replaced by the default, not clamped: a fill rate of 1.2 becomes 0.9,
// not 1.
double Rate(const Settings& s, const std::string& key, double def) {
    const double v = Number(s, key, def);
    if (v < 0.0 || v > 1.0) {
        Log::Warn("Ad simulator: setting {} = {} is outside [0, 1]; using {}", key, v, def);
        return def;
    }
    return v;
}

// An issued key is 86 characters of letters, digits, '-' and '_'.
bool LooksLikeSdkKey(const std::string& key) {
    if (key.size() != 86) return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

const char* Kind(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::Banner: return "banner";
    }
    return "?";
}

}  // namespace

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "INTER";
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::Banner: return "BANNER";
    }
    return "?";
}

// Each field of d serves as its own fallback, so the defaults live only in the struct.
AdSimulationDef AdSimulationDef::FromSettings(const Settings& s) {
    AdSimulationDef d;
    d.initializeSeconds = std::max(0.0, Number(s, "adSimInitializeSeconds", d.initializeSeconds));
    d.fillRate = Rate(s, "adSimFillRate", d.fillRate);
    d.loadErrorRate = Rate(s, "adSimLoadErrorRate", d.loadErrorRate);
    d.loadLatencyMinSeconds = std::max(0.0, Number(s, "adSimLoadLatencyMin", d.loadLatencyMinSeconds));
    // Must follow the minimum, which is its lower bound. With a minimum of 2 and the default
    // maximum of 1.5 both become 2, and RollLoad never gets a negative interval.
    d.loadLatencyMaxSeconds = std::max(d.loadLatencyMinSeconds, Number(s, "adSimLoadLatencyMax", d.loadLatencyMaxSeconds));
    d.displayFailureRate = Rate(s, "adSimDisplayFailureRate", d.displayFailureRate);
    d.interstitialRevenue = std::max(0.0, Number(s, "adSimInterstitialRevenue", d.interstitialRevenue));
    d.rewardedRevenue = std::max(0.0, Number(s, "adSimRewardedRevenue", d.rewardedRevenue));
    d.bannerRevenue = std::max(0.0, Number(s, "adSimBannerRevenue", d.bannerRevenue));
    // A spread above 1 would make the lowest-paying network's revenue negative.
    d.revenueSpread = std::clamp(Number(s, "adSimRevenueSpread", d.revenueSpread), 0.0, 1.0);
    if (s.Has("adSimNetworks")) {
        auto names = s.GetList("adSimNetworks");
        if (names.empty()) Log::Warn("Ad simulator: setting adSimNetworks is empty; keeping the default networks");
        else d.networkNames = std::move(names);
    }
    d.interstitialSeconds = std::max(0.0, Number(s, "adSimInterstitialSeconds", d.interstitialSeconds));
    d.rewardedSeconds = std::max(0.0, Number(s, "adSimRewardedSeconds", d.rewardedSeconds));
    d.headlessCloseDelaySeconds = std::max(0.0, Number(s, "adSimHeadlessCloseDelay", d.headlessCloseDelaySeconds));
    // The refresh posts itself again with this delay, so the floor of one second keeps it from
    // firing continuously.
    d.bannerRefreshSeconds = std::max(1.0, Number(s, "adSimBannerRefreshSeconds", d.bannerRefreshSeconds));
    d.seed = static_cast<uint64_t>(std::max(0, s.GetInt("adSimSeed", static_cast<int>(d.seed))));
    return d;
}

// dice_ reads the seed from def_, which works because def_ is declared before it. Changing the
// seed later through def() does not reseed the dice.
AdSimulator::AdSimulator(World& world, AdSimulationDef def)
    : queue_(MainLoopQueue::Of(world)), def_(std::move(def)), dice_(def_.seed) {
    // RollLoad picks an index from this list and the fallbacks call front(), so it needs at least
    // one name.
    if (def_.networkNames.empty()) def_.networkNames.push_back("Simulated");
}

// Destroying alive_ expires the weak pointers held by callbacks still in the queue, which then do
// nothing.
AdSimulator::~AdSimulator() = default;

// Callbacks capture the simulator as a raw pointer, so delayed work goes through here to be
// dropped once the simulator is gone. id is written before this returns and is not kept.
void AdSimulator::Later(double delay, std::function<void()> fn, MainLoopQueue::Id* id) {
    // Weak on purpose: a shared_ptr in the callback would keep the token alive and the check would
    // always pass.
    std::weak_ptr<int> alive = alive_;
    const auto posted = queue_.Post(delay, [alive, fn = std::move(fn)] {
        if (alive.lock()) fn();
    });
    if (id) *id = posted;
}

// The key is stored whatever its form. A malformed one only warns, while an empty one makes
// InitializeSdk refuse.
void AdSimulator::SetSdkKey(const std::string& key) {
    sdkKey_ = key;
    if (key.empty()) {
        Log::Warn("Ad service: empty SDK key; set adServiceKey in content/settings.json or HIDESEEK_AD_SERVICE_KEY");
        return;
    }
    if (!LooksLikeSdkKey(key))
        Log::Warn("Ad service: SDK key {} is not 86 letters, digits, '-' or '_'; check the adServiceKey setting",
                  Redacted(key));
    Log::Info("Ad service: SDK key set ({})", Redacted(key));
}

void AdSimulator::InitializeSdk() {
    // A second call while the first is pending is ignored, so onSdkInitialized is raised once.
    if (initialized_ || initializing_) return;
    if (sdkKey_.empty()) {
        Log::Error("Ad service: InitializeSdk without an SDK key; call SetSdkKey first (setting adServiceKey)");
        return;
    }
    initializing_ = true;
    Later(def_.initializeSeconds, [this] {
        initializing_ = false;
        initialized_ = true;
        Log::Info("Ad service: initialised (simulated mediation, {} networks)", def_.networkNames.size());
        onSdkInitialized.Raise();
    });
}

double AdSimulator::FormatRevenue(AdFormat format) const {
    switch (format) {
        case AdFormat::Interstitial: return def_.interstitialRevenue;
        case AdFormat::Rewarded: return def_.rewardedRevenue;
        case AdFormat::Banner: return def_.bannerRevenue;
    }
    return 0.0;
}

// Networks pay differently: spread evenly from (1 - spread) to (1 + spread) of the format's price.
double AdSimulator::NetworkRevenue(AdFormat format, size_t network) const {
    const size_t n = def_.networkNames.size();
    // Maps the network's index to -1..1. With four networks t is -1, -1/3, 1/3 and 1, so a price
    // of 0.004 and a spread of 0.25 give 0.003 for the first and 0.005 for the last. A single
    // network gets 0, which avoids dividing by zero.
    const double t = n > 1 ? double(network) / double(n - 1) * 2.0 - 1.0 : 0.0;
    return FormatRevenue(format) * (1.0 + def_.revenueSpread * t);
}

// Decides one load, in order of precedence: a queued script, then the plain fill of scripted mode,
// then the dice. Scripted results may leave latency and revenue negative and the network empty;
// the callers fill those in.
AdScriptedLoad AdSimulator::RollLoad(AdFormat format) {
    auto& queued = scriptedLoads_[Index(format)];
    if (!queued.empty()) {
        AdScriptedLoad next = queued.front();
        queued.erase(queued.begin());
        return next;
    }
    AdScriptedLoad out;
    if (scripted_) return out;
    out.latencySeconds = def_.loadLatencyMinSeconds +
                         dice_.value() * (def_.loadLatencyMaxSeconds - def_.loadLatencyMinSeconds);
    // One roll covers three outcomes, and the fill rate applies only to loads without a network
    // error. With the defaults, below 0.02 is an error, from there to 0.02 + 0.9 * 0.98 = 0.902 is
    // a fill, and the rest is no fill.
    const double roll = dice_.value();
    if (roll < def_.loadErrorRate) {
        out.fail = true;
        out.errorCode = dice_.value() < 0.5f ? AdErrorCode::kNetworkError : AdErrorCode::kNetworkTimeout;
    } else if (roll >= def_.loadErrorRate + def_.fillRate * (1.0 - def_.loadErrorRate)) {
        out.fail = true;
        out.errorCode = AdErrorCode::kNoFill;
    } else {
        const size_t network = static_cast<size_t>(dice_.Range(0, static_cast<int>(def_.networkNames.size())));
        out.networkName = def_.networkNames[network];
        out.revenue = NetworkRevenue(format, network);
    }
    return out;
}

void AdSimulator::Load(AdFormat format, const std::string& unit) {
    if (unit.empty()) {
        Log::Warn("Ad service: {} load without an ad unit id; pass the unit id from the settings", Kind(format));
        return;
    }
    // Counted before the checks below, so a request that is refused as too early or already
    // loading counts too.
    ++loadRequests_[Index(format)];
    if (!initialized_) {
        Log::Warn("Ad service: {} {} loaded before the service initialised; wait for onSdkInitialized", Kind(format), unit);
        Later(0.0, [this, format, unit] {
            AdError e{AdErrorCode::kNotInitialized, "the service is not initialised"};
            if (format == AdFormat::Interstitial) onInterstitialLoadFailed.Raise(unit, e);
            else onRewardedLoadFailed.Raise(unit, e);
        });
        return;
    }
    Unit& u = units_[unit];
    if (u.state != UnitState::Idle) {
        if (u.format != format)
            Log::Warn("Ad service: unit {} is a {} unit; it cannot load a {} advertisement", unit, Kind(u.format), Kind(format));
        return;  // already loading or loaded: one advertisement per unit
    }
    u.format = format;
    u.state = UnitState::Loading;
    // The outcome is fixed when the load is requested, so scripts are used up in request order
    // even if a later load finishes first.
    AdScriptedLoad outcome = RollLoad(format);
    const double latency = outcome.latencySeconds >= 0.0 ? outcome.latencySeconds : def_.loadLatencyMinSeconds;
    Later(latency, [this, format, unit, outcome] { FinishLoad(format, unit, outcome); });
}

// Ends the Loading state. The state is set before the event, so a failure handler can load the
// same unit again and a success handler can show it.
void AdSimulator::FinishLoad(AdFormat format, const std::string& unit, const AdScriptedLoad& outcome) {
    Unit& u = units_[unit];
    if (outcome.fail) {
        u.state = UnitState::Idle;
        AdError e{outcome.errorCode, outcome.errorCode == AdErrorCode::kNoFill ? "no fill" : "network error"};
        Log::Debug("Ad service: {} {} failed to load ({} {})", Kind(format), unit, e.code, e.message);
        if (format == AdFormat::Interstitial) onInterstitialLoadFailed.Raise(unit, e);
        else onRewardedLoadFailed.Raise(unit, e);
        return;
    }
    u.state = UnitState::Ready;
    u.info = AdInfo{};
    u.info.adUnitIdentifier = unit;
    u.info.adFormat = AdFormatName(format);
    u.info.networkName = outcome.networkName.empty() ? def_.networkNames.front() : outcome.networkName;
    // An unset revenue takes the first network's price, the low end of the spread: 0.003 for an
    // interstitial with the defaults.
    u.info.revenue = outcome.revenue >= 0.0 ? outcome.revenue : NetworkRevenue(format, 0);
    Log::Debug("Ad service: {} {} loaded from {}", Kind(format), unit, u.info.networkName);
    if (format == AdFormat::Interstitial) onInterstitialLoaded.Raise(unit, u.info);
    else onRewardedLoaded.Raise(unit, u.info);
}

// Uses find so that asking about an unknown unit does not create it. The format must match as
// well: a loaded interstitial unit is not ready as a rewarded one.
bool AdSimulator::IsReady(AdFormat format, const std::string& unit) const {
    auto it = units_.find(unit);
    return initialized_ && it != units_.end() && it->second.format == format && it->second.state == UnitState::Ready;
}

void AdSimulator::ShowInterstitial(const std::string& adUnitId, const std::string& placement, const std::string&) {
    Show(AdFormat::Interstitial, adUnitId, placement);
}

void AdSimulator::ShowRewardedAd(const std::string& adUnitId, const std::string& placement, const std::string&) {
    Show(AdFormat::Rewarded, adUnitId, placement);
}

// error and info are held by value because the caller's copies are gone when the callback runs.
void AdSimulator::RaiseDisplayFailed(AdFormat format, const std::string& unit, AdError error, AdInfo info) {
    Log::Debug("Ad service: {} {} failed to display ({} {})", Kind(format), unit, error.code, error.message);
    Later(0.0, [this, format, unit, error = std::move(error), info = std::move(info)] {
        if (format == AdFormat::Interstitial) onInterstitialDisplayFailed.Raise(unit, error, info);
        else onRewardedDisplayFailed.Raise(unit, error, info);
    });
}

// The first two refusals come before the unit is touched, so an advertisement refused because
// another is on screen stays Ready for a later show. A display failure after that uses it up.
void AdSimulator::Show(AdFormat format, const std::string& unit, const std::string& placement) {
    AdInfo blank;
    blank.adUnitIdentifier = unit;
    blank.adFormat = AdFormatName(format);
    blank.placement = placement;
    if (!IsReady(format, unit)) {
        RaiseDisplayFailed(format, unit, {AdErrorCode::kNotReady, "no advertisement loaded for the unit"}, blank);
        return;
    }
    if (presentation_) {
        RaiseDisplayFailed(format, unit, {AdErrorCode::kDisplayFailed, "another advertisement is on screen"}, blank);
        return;
    }
    Unit& u = units_[unit];
    u.state = UnitState::Idle;  // shown or failed, the advertisement is used up
    // A copy, because the unit may be loaded again while this advertisement is on screen, and
    // FinishLoad then overwrites u.info.
    AdInfo info = u.info;
    info.placement = placement;

    int& forcedFailures = scriptedDisplayFailures_[Index(format)];
    bool fail = false;
    // Forced failures apply in scripted mode too and take the place of the dice roll.
    if (forcedFailures > 0) {
        --forcedFailures;
        fail = true;
    } else if (!scripted_) {
        fail = dice_.value() < def_.displayFailureRate;
    }
    if (fail) {
        RaiseDisplayFailed(format, unit, {AdErrorCode::kDisplayFailed, "the advertisement could not be presented"}, info);
        return;
    }

    presentation_ = AdPresentation{format, info, queue_.now(),
                                   format == AdFormat::Rewarded ? def_.rewardedSeconds : def_.interstitialSeconds};
    Log::Debug("Ad service: showing {} {} from {}", Kind(format), unit, info.networkName);
    if (presenter_) presenter_->OpenAd(*this, *presentation_);
    // Revenue is paid for the display itself, so a rewarded advertisement closed early still earns
    // it.
    Later(0.0, [this, format, unit, info] {
        if (format == AdFormat::Interstitial) {
            onInterstitialDisplayed.Raise(unit, info);
            onInterstitialRevenuePaid.Raise(unit, info);
        } else {
            onRewardedDisplayed.Raise(unit, info);
            onRewardedRevenuePaid.Raise(unit, info);
        }
    });
    // The timer runs past the countdown, so a rewarded advertisement that closes itself counts as
    // watched: 15 + 0.5 = 15.5 seconds with the defaults.
    if (!presenter_ || !presenter_->interactive())
        Later(presentation_->countdownSeconds + def_.headlessCloseDelaySeconds, [this] { FinishPresentation(false); },
              &autoClose_);
}

double AdSimulator::remainingSeconds() const {
    if (!presentation_) return 0.0;
    return std::max(0.0, presentation_->shownAt + presentation_->countdownSeconds - queue_.now());
}

bool AdSimulator::CloseAd() {
    if (!presentation_) return false;
    if (presentation_->format == AdFormat::Interstitial && remainingSeconds() > 0.0) return false;
    FinishPresentation(true);
    return true;
}

void AdSimulator::ClickAd() {
    if (!presentation_) return;
    // Copied now, since the presentation may be closed before the callback runs.
    const AdInfo info = presentation_->info;
    const AdFormat format = presentation_->format;
    Later(0.0, [this, format, info] {
        if (format == AdFormat::Interstitial) onInterstitialClicked.Raise(info.adUnitIdentifier, info);
        else onRewardedClicked.Raise(info.adUnitIdentifier, info);
    });
}

void AdSimulator::FinishPresentation(bool byPlayer) {
    if (!presentation_) return;
    // Without this, the timer of an advertisement closed early could end the next one.
    if (autoClose_) queue_.Cancel(autoClose_);
    autoClose_ = 0;
    const AdPresentation ad = *presentation_;
    // Must be read before the reset: with no presentation remainingSeconds returns 0, and every
    // advertisement would count as watched.
    const bool watched = remainingSeconds() <= 0.0;
    presentation_.reset();
    if (presenter_) presenter_->CloseAd();
    Log::Debug("Ad service: {} {} closed {}{}", Kind(ad.format), ad.info.adUnitIdentifier,
              byPlayer ? "by the player" : "by itself", watched ? "" : " before its end");
    const std::string unit = ad.info.adUnitIdentifier;
    Later(0.0, [this, ad, unit, watched] {
        if (ad.format == AdFormat::Interstitial) {
            onInterstitialHidden.Raise(unit, ad.info);
            return;
        }
        // The reward comes before the hidden event, so a hidden handler can already know whether
        // it was earned. Closed after 10 of 15 seconds, only the hidden event is raised.
        if (watched) onRewardedReceivedReward.Raise(unit, AdReward{}, ad.info);
        onRewardedHidden.Raise(unit, ad.info);
    });
}

void AdSimulator::SetPresenter(AdPresenter* presenter) {
    presenter_ = presenter;
    // A presenter set while a banner is showing has missed the earlier call, so the current view
    // is sent to it.
    if (presenter_ && bannerVisible()) presenter_->SetBanner(true, bannerView_);
}

void AdSimulator::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    if (adUnitId.empty()) {
        Log::Warn("Ad service: CreateBanner without an ad unit id; pass the banner unit id from the settings");
        return;
    }
    if (!initialized_) {
        Log::Warn("Ad service: banner {} created before the service initialised; wait for onSdkInitialized", adUnitId);
        return;
    }
    Banner& b = banners_[adUnitId];
    b.view.adUnitId = adUnitId;
    b.view.position = position;
}

void AdSimulator::SetBannerBackgroundColor(const std::string& adUnitId, render::Color color) {
    auto it = banners_.find(adUnitId);
    if (it == banners_.end()) {
        Log::Warn("Ad service: banner {} has not been created; call CreateBanner first", adUnitId);
        return;
    }
    // Kept while the banner is hidden too; ShowBanner then copies it into the shown view.
    it->second.view.background = color;
    if (it->second.visible) {
        bannerView_ = it->second.view;
        if (presenter_) presenter_->SetBanner(true, bannerView_);
    }
}

void AdSimulator::ShowBanner(const std::string& adUnitId) {
    auto it = banners_.find(adUnitId);
    if (it == banners_.end()) {
        Log::Warn("Ad service: banner {} has not been created; call CreateBanner first", adUnitId);
        return;
    }
    Banner& b = it->second;
    // Showing twice must not start a second refresh chain, which would double the revenue.
    if (b.visible) return;
    b.visible = true;
    bannerView_ = b.view;
    if (presenter_) presenter_->SetBanner(true, bannerView_);
    // The banner appears at once, but its first paid fill comes after the shortest latency, 0.4
    // seconds by default, and later ones at the refresh interval.
    ScheduleBannerRefresh(adUnitId, def_.loadLatencyMinSeconds);
}

void AdSimulator::HideBanner(const std::string& adUnitId) {
    auto it = banners_.find(adUnitId);
    if (it == banners_.end() || !it->second.visible) return;
    Banner& b = it->second;
    b.visible = false;
    // A refresh left in the queue would find the banner visible if it were shown again soon, and
    // would run beside the new chain.
    if (b.refresh) queue_.Cancel(b.refresh);
    b.refresh = 0;
    if (presenter_) presenter_->SetBanner(false, b.view);
}

bool AdSimulator::bannerVisible() const {
    return std::any_of(banners_.begin(), banners_.end(), [](const auto& kv) { return kv.second.visible; });
}

// Every refresh the banner loads a new creative; a filled one is an impression that pays.
void AdSimulator::ScheduleBannerRefresh(const std::string& unit, double delay) {
    Banner& b = banners_[unit];
    Later(delay, [this, unit] {
        Banner& banner = banners_[unit];
        banner.refresh = 0;
        if (!banner.visible) return;
        // Only the outcome matters here; the latency it carries is not used, as the refresh
        // interval sets the pace.
        AdScriptedLoad outcome = RollLoad(AdFormat::Banner);
        if (!outcome.fail) {
            AdInfo info;
            info.adUnitIdentifier = unit;
            info.adFormat = AdFormatName(AdFormat::Banner);
            info.networkName = outcome.networkName.empty() ? def_.networkNames.front() : outcome.networkName;
            info.revenue = outcome.revenue >= 0.0 ? outcome.revenue : NetworkRevenue(AdFormat::Banner, 0);
            banner.view.networkName = info.networkName;
            bannerView_ = banner.view;
            if (presenter_) presenter_->SetBanner(true, bannerView_);
            onBannerRevenuePaid.Raise(unit, info);
        }
        // Posted after a failed load too: the old creative stays, nothing is earned, and the next
        // refresh tries again.
        ScheduleBannerRefresh(unit, def_.bannerRefreshSeconds);
    }, &b.refresh);
}

// Outcomes are used first in, first out. Those queued for Banner are taken by banner refreshes, as
// banners have no load call.
void AdSimulator::ScriptNextLoad(AdFormat format, AdScriptedLoad outcome) {
    scriptedLoads_[Index(format)].push_back(std::move(outcome));
}

void AdSimulator::ForceNextLoadToFail(AdFormat format, int errorCode) {
    AdScriptedLoad o;
    o.fail = true;
    o.errorCode = errorCode;
    ScriptNextLoad(format, o);
}

// Calls add up: two of them fail the next two shows. A show refused earlier, such as for a unit
// that is not ready, does not use one up.
void AdSimulator::ForceNextDisplayToFail(AdFormat format) { ++scriptedDisplayFailures_[Index(format)]; }

}  // namespace engine::platform
