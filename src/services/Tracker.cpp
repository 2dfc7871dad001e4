/*
 * Sends the game's events to the analytics and attribution services. Record events go from
 * AppEventTracker through Tracker to the TrackerController instance, which collects the record's
 * fields into two parallel vectors and builds the event from them. Name-only events, the day-0
 * event and attribution events go straight to their service through the current world. Readiness
 * starts with the dependency check in Start; its success sets servicesReady and then runs the
 * waiting subscribers.
 */
#include "services/Tracker.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/services/Services.h"

namespace {

using engine::platform::AnalyticsParameter;
using engine::platform::DependencyStatus;
using engine::platform::Services;

// Asks HasCurrent first, so the static functions can be called with no world and then do nothing
// or return a fallback.
engine::World* CurrentWorld() { return engine::World::HasCurrent() ? &engine::World::Current() : nullptr; }

bool DeviceIsOffline(engine::World& world) {
    return engine::platform::Application::Of(world).internetReachability() ==
           engine::platform::NetworkReachability::NotReachable;
}

// Sent straight to the analytics service (the gate, when there is one, is the caller's).
void SendEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) {
    if (engine::World* world = CurrentWorld()) Services::Of(*world).analytics().LogEvent(name, parameters);
}

// For events whose whole content is their name. They skip the controller's collection, so this is
// their only readiness test.
void SendNamedEventWhenReady(const std::string& name) {
    if (Tracker::IsReady()) SendEvent(name);
}

// Builds the record shared by forced and rewarded ads. Reachability is read at the moment of the
// call, and with no current world the device counts as online ("_yes").
Feature_AD_STATUS AdStatus(Feature_AD_STATUS::ActionName action, const std::string& position, bool succeeded) {
    Feature_AD_STATUS r;
    r.action_name = action;
    r.status_Ad_position = position;
    r.status_result = succeeded ? Feature_AD_STATUS::StatusResult::_succeed : Feature_AD_STATUS::StatusResult::_fail;
    engine::World* world = CurrentWorld();
    r.status_internet = world && DeviceIsOffline(*world) ? Feature_AD_STATUS::StatusInternet::_no
                                                         : Feature_AD_STATUS::StatusInternet::_yes;
    return r;
}

// FNV-1a: the same text gives the same identifier on every run and build.
uint64_t StableHash(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    // Bytes are taken as unsigned char; a signed char would extend bytes from 0x80 up with ones
    // and make the result depend on the platform.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

// ---- TrackerController -----------------------------------------------------------------

// Collects the (name, text) pairs of a record's present fields, leaving out "NONE".
class TrackerController::Collector final : public EventFieldSink {
public:
    // Keeps a reference to the controller and fills its vectors, so it lives only for the duration
    // of one Collect call.
    explicit Collector(TrackerController& c) : c_(c) {}
    void Field(const char* name, const char* text) override {
        if (!text) return;
        c_.stringCache.assign(text);
        // Compares contents, not pointers, so a free text that happens to read "NONE" is dropped
        // as well. An empty text is kept.
        if (c_.stringCache == _null) return;
        // Name and text are pushed together, after both tests, so index i means the same field in
        // both vectors.
        c_.parameterName.emplace_back(name);
        c_.parameterValue.push_back(c_.stringCache);
    }

private:
    TrackerController& c_;
};

// Searches the world only while no instance is cached. Without a world or a controller it returns
// null, and the next call searches again.
TrackerController* TrackerController::Instance() {
    if (TrackerController* c = _instance.get()) return c;
    engine::World* world = CurrentWorld();
    if (!world) return nullptr;
    TrackerController* found = world->FindObjectOfType<TrackerController>(true);
    _instance = found;
    return found;
}

void TrackerController::OnCreate() {
    // Instance() may have found this very component before OnCreate ran, so only a different one
    // counts as a duplicate. The duplicate returns before it touches the user id or the instance.
    if (TrackerController* other = _instance.get(); other && other != this) {
        world().Destroy(gameObject());
        return;
    }
    _instance = this;
    parameterName.reserve(8);
    parameterValue.reserve(8);
    Services::Of(world()).analytics().SetUserId(DeviceUniqueIdentifier(world()));
    world().MarkSurvivesSceneChanges(gameObject());
}

void TrackerController::Start() {
    if (!dependenciesAvailable) return;
    engine::Ref<TrackerController> self(this);
    // The Ref is tested because the controller may be destroyed before the answer arrives.
    Services::Of(world()).analytics().CheckAndFixDependenciesAsync([self](DependencyStatus status) {
        if (self) self->OnDependenciesChecked(static_cast<int>(status));
    });
}

void TrackerController::OnDependenciesChecked(int status) {
    const auto s = static_cast<DependencyStatus>(status);
    if (s != DependencyStatus::Available) {
        engine::Log::Error("Could not resolve all analytics dependencies: {}",
                           engine::platform::DependencyStatusName(s));
        engine::Log::Error("Analytics stay off for this run; events and user properties are not sent");
        return;
    }
    // Must come before the notification: subscribers may send events at once, and LogEvent drops
    // them while the flag is false.
    servicesReady = true;
    Tracker::NotifyServicesReady();
}

// Starts by clearing the vectors, which keeps their capacity. The result is valid until the next
// Collect.
void TrackerController::Collect(const EventRecord& record) {
    parameterName.clear();
    parameterValue.clear();
    Collector collector(*this);
    record.ForEachField(collector);
}

void TrackerController::LogEvent(const EventRecord& record) {
    if (!servicesReady) return;
    Collect(record);
    // Also protects the reserve below, where size() - 1 would wrap to a huge number on an empty
    // vector.
    if (parameterValue.empty()) return;
    std::vector<AnalyticsParameter> parameters;
    parameters.reserve(parameterValue.size() - 1);
    // Starts at 1 because text 0 is the event name. A forced ad at "next" that succeeded online
    // collects "ad_status", "_force_ads", "next", "_succeed", "_yes", which makes one event with
    // four parameters.
    for (size_t i = 1; i < parameterValue.size(); ++i) parameters.emplace_back(parameterName[i], parameterValue[i]);
    Services::Of(world()).analytics().LogEvent(parameterValue[0], parameters);
}

void TrackerController::SetUserProperties(const EventRecord& record) {
    if (!servicesReady) return;
    Collect(record);
    // A record without a value collects only the property name, giving size 1, so it ends here
    // with a warning. An existing property is not cleared that way.
    if (parameterValue.size() < 2) {
        engine::Log::Warn("TrackerController.SetUserProperties: the record needs a property name and a value; nothing set");
        return;
    }
    Services::Of(world()).analytics().SetUserProperty(parameterValue[0], parameterValue[1]);
}

// Tries the sources in order and returns the first that gives a text. The last fallback is the
// same on every device, so those devices share one user id.
std::string TrackerController::DeviceUniqueIdentifier(engine::World& world) {
    std::string id = engine::platform::Application::Of(world).settings().GetString("deviceId");
    if (!id.empty()) return id;
    std::ifstream in("/etc/machine-id");
    std::string machine;
    if (in && std::getline(in, machine) && !machine.empty()) {
        // Hashed so the machine's own identifier never leaves it.
        char text[17];
        // Sixteen hex digits and the terminator fill the 17 bytes exactly; zero padding keeps the
        // length the same for small hashes.
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(StableHash(machine)));
        return text;
    }
    return "unknown-device";
}

// ---- Tracker ---------------------------------------------------------------------------

bool Tracker::IsReady() {
    TrackerController* c = TrackerController::Instance();
    return c && c->servicesReady;
}

void Tracker::LogEvent(const EventRecord& record) {
    if (TrackerController* c = TrackerController::Instance()) c->LogEvent(record);
}

void Tracker::SetUserProperties(const EventRecord& record) {
    if (TrackerController* c = TrackerController::Instance()) c->SetUserProperties(record);
}

// Ids start at 1, so 0 means nothing was subscribed and can be passed to UnsubscribeServicesReady
// without matching an entry. Subscribing does not check readiness; callers test IsReady first,
// since a notification already given is not repeated for them.
int Tracker::SubscribeServicesReady(std::function<void()> subscriber) {
    if (!subscriber) return 0;
    subscribers_.push_back({++lastId_, std::move(subscriber)});
    return lastId_;
}

void Tracker::UnsubscribeServicesReady(int id) {
    std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
}

void Tracker::NotifyServicesReady() {
    std::vector<Subscriber> run;
    // The list is emptied before anything runs, so a subscriber may subscribe or unsubscribe
    // without disturbing the loop. One added during the run waits for another notification, and
    // one already taken over here runs even if its id is removed meanwhile.
    run.swap(subscribers_);
    for (auto& s : run) s.fn();
}

// ---- AppEventTracker -------------------------------------------------------------------

void AppEventTracker::PushEvent_Level(int level, bool start, bool /*isReplay*/) {
    Feature_LEVEL_STATUS r;
    r.action_name = start ? Feature_LEVEL_STATUS::ActionName::_start : Feature_LEVEL_STATUS::ActionName::_finish;
    r.level = std::to_string(level);
    Tracker::LogEvent(r);
}

void AppEventTracker::PushEvent_Force_Ads(const std::string& position, int /*level*/, bool succeeded) {
    // Tested before AdStatus so that no record is built and reachability is not queried for an
    // event that would be dropped.
    if (!Tracker::IsReady()) return;
    Tracker::LogEvent(AdStatus(Feature_AD_STATUS::ActionName::_force_ads, position, succeeded));
}

void AppEventTracker::PushEvent_Rewarded_Ads(const std::string& position, bool succeeded) {
    if (!Tracker::IsReady()) return;
    Tracker::LogEvent(AdStatus(Feature_AD_STATUS::ActionName::_ads_reward, position, succeeded));
}

void AppEventTracker::PushEvent_LevelDay0_Start(int level, const std::string& result, const std::string& mode) {
    if (!Tracker::IsReady() && level <= 10) return;
    // The level goes as an integer parameter, unlike the record events, whose parameters are all
    // texts.
    SendEvent("level_status_day0", {{"level", level}, {"result", result}, {"mode", mode}});
}

void AppEventTracker::PushEvent_FullAds_Session(int session, int adsCount) {
    // The count is part of the name, so each count is a separate event: session 2 with 3 ads sends
    // "session2_fullads_3".
    SendNamedEventWhenReady("session" + std::to_string(session) + "_fullads_" + std::to_string(adsCount));
}

void AppEventTracker::PushEvent_FullAds_DayActive(int day, int adsCount) {
    SendNamedEventWhenReady("day" + std::to_string(day) + "_fullads_" + std::to_string(adsCount));
}

void AppEventTracker::PushEvent_RewardedAds_Session(int session, int adsCount) {
    SendNamedEventWhenReady("session" + std::to_string(session) + "_rewardads_" + std::to_string(adsCount));
}

void AppEventTracker::PushEvent_RewardedAds_DayActive(int day, int adsCount) {
    SendNamedEventWhenReady("day" + std::to_string(day) + "_rewardads_" + std::to_string(adsCount));
}

void AppEventTracker::PushEvent(const std::string& name) { SendNamedEventWhenReady(name); }

// The property carries the number as text, since record values are strings. Readiness is tested in
// the controller.
void AppEventTracker::SetUserPropertyLevel(int value) {
    USER_PROPERTIES r;
    r.user_properties = USER_PROPERTIES_TYPE::unlock_level;
    r.value = std::to_string(value);
    Tracker::SetUserProperties(r);
}

void AppEventTracker::PushAttributionEvent(const std::string& token) {
    if (token.empty()) {
        engine::Log::Warn("AppEventTracker.PushAttributionEvent: empty token; set the attribution tokens in "
                          "content/settings.json (attributionTokenLevel<N>)");
        return;
    }
    if (engine::World* world = CurrentWorld()) Services::Of(*world).attribution().TrackEvent({.token = token});
}

void AppEventTracker::PushEvent_LevelMilestone(int level) {
    // Tested here as well as in LevelMilestoneToken, because that returns "" both for other levels
    // and for unset tokens. Without this test level 4 would log the empty-token warning.
    if (std::find(std::begin(kLevelMilestones), std::end(kLevelMilestones), level) == std::end(kLevelMilestones))
        return;
    PushAttributionEvent(LevelMilestoneToken(level));  // an unset token logs what to configure
}

std::string AppEventTracker::LevelMilestoneToken(int level) {
    if (std::find(std::begin(kLevelMilestones), std::end(kLevelMilestones), level) == std::end(kLevelMilestones))
        return "";
    engine::World* world = CurrentWorld();
    if (!world) return "";
    // The key is built from the level, so level 5 reads "attributionTokenLevel5".
    return engine::platform::Application::Of(*world).settings().GetString("attributionTokenLevel" +
                                                                          std::to_string(level));
}

std::map<int, std::string> AppEventTracker::LevelMilestoneTokens() {
    std::map<int, std::string> tokens;
    // Milestones without a token stay in the map with an empty text, so the keys are the same
    // whatever the settings hold.
    for (int level : kLevelMilestones) tokens[level] = LevelMilestoneToken(level);
    return tokens;
}
