#pragma once
// Analytics: how the game reports its funnel to the analytics service and its milestones and
// revenue to the attribution service.
//   TrackerController  the scene's analytics controller: at its first frame it asks the
//                      analytics service to check its dependencies; when they are available
//                      it becomes ready and raises Tracker's one-shot ServicesReady. It turns
//                      event records (AnalyticsRecords.h) into events and user properties.
//   Tracker            the static facade: IsReady, LogEvent, SetUserProperties, ServicesReady.
//   AppEventTracker    the functions the game calls to build and send each event.
//
// What it does not: no queueing. Until the services are ready the record events
// ("level_status", "ad_status"), the name-only counting events and the user property are
// dropped; "level_status_day0" above level 10 and the attribution events go out regardless.
// A failed dependency check is logged and the controller stays not ready for the run.
// Main thread only.
//
//   if (Tracker::IsReady()) OnServicesReady();
//   else readyId_ = Tracker::SubscribeServicesReady([this] { OnServicesReady(); });
//   AppEventTracker::PushEvent_Level(level, true, isReplay);     // "level_status" "_start"
//   AppEventTracker::PushEvent_Force_Ads("next", level, true);    // "ad_status" "_force_ads"
//   AppEventTracker::PushEvent_LevelMilestone(5);                 // attribution token of level 5
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/AnalyticsRecords.h"

namespace engine { class World; }

// The scene's analytics controller (one per scene; a second one destroys its own object).
class TrackerController : public engine::Component {
public:
    // The dependency check succeeded; events may be sent.
    bool servicesReady = false;
    // false: the controller does not ask the service at its first frame and stays not ready,
    // as after a failed check (a scene or test that wants no analytics).
    bool dependenciesAvailable = true;

    // The scene's controller, or nullptr when the scene has none.
    static TrackerController* Instance();

    // Becomes the instance, sets the analytics user id to the device's identifier and marks
    // its object to survive scene changes; a duplicate destroys its own object.
    void OnCreate() override;
    // Starts the dependency check; its answer arrives on the main loop in a later frame.
    void Start() override;

    // Sends the record as one event: the first collected text is the event name, every
    // further (field name, text) pair a text parameter. Nothing while not ready.
    void LogEvent(const EventRecord& record);
    // Sets the user property named by the first field's text to the second field's text.
    // Nothing while not ready.
    void SetUserProperties(const EventRecord& record);

    // The device's identifier the user id is set to: setting "deviceId"
    // (HIDESEEK_DEVICE_ID) when set, else a stable hash of the machine id, else "unknown-device".
    static std::string DeviceUniqueIdentifier(engine::World& world);

private:
    class Collector;
    void OnDependenciesChecked(int status);
    void Collect(const EventRecord& record);

    static inline engine::Ref<TrackerController> _instance;
    // Working storage kept for the whole run and emptied for each event.
    std::vector<std::string> parameterName;
    std::vector<std::string> parameterValue;
    std::string stringCache;
    static constexpr const char* _null = "NONE";
};

class Tracker {
public:
    // The controller's instance reported the services ready.
    static bool IsReady();
    // Forward to the controller's instance (nothing when the scene has none).
    static void LogEvent(const EventRecord& record);
    static void SetUserProperties(const EventRecord& record);
    // Adds a subscriber to the one-shot services-ready event; returns an id for Unsubscribe.
    static int SubscribeServicesReady(std::function<void()> subscriber);
    static void UnsubscribeServicesReady(int id);
    // Runs every subscriber once, then removes them all.
    static void NotifyServicesReady();

private:
    struct Subscriber {
        int id;
        std::function<void()> fn;
    };
    static inline std::vector<Subscriber> subscribers_;
    static inline int lastId_ = 0;
};

// The event functions the game calls. "When ready" means Tracker::IsReady(). Numbers in
// event names and texts are decimal without leading zeros (session1_fullads_3).
class AppEventTracker {
public:
    // "level_status": action_name "_start" or "_finish", level. isReplay is not sent.
    static void PushEvent_Level(int level, bool start, bool isReplay);
    // "ad_status": action_name "_force_ads", status_Ad_position, status_result "_succeed" or
    // "_fail", status_internet "_yes" or "_no" (device reachability). level is not sent.
    static void PushEvent_Force_Ads(const std::string& position, int level, bool succeeded);
    // The same with action_name "_ads_reward".
    static void PushEvent_Rewarded_Ads(const std::string& position, bool succeeded);
    // "level_status_day0" with "level" (integer), "result" ("start", "win", "lose") and
    // "mode" ("hide", "seek"); sent when ready, and above level 10 whether ready or not.
    static void PushEvent_LevelDay0_Start(int level, const std::string& result, const std::string& mode);
    // When ready: "session<session>_fullads_<adsCount>", "day<day>_fullads_<adsCount>",
    // "session<session>_rewardads_<adsCount>", "day<day>_rewardads_<adsCount>".
    static void PushEvent_FullAds_Session(int session, int adsCount);
    static void PushEvent_FullAds_DayActive(int day, int adsCount);
    static void PushEvent_RewardedAds_Session(int session, int adsCount);
    static void PushEvent_RewardedAds_DayActive(int day, int adsCount);
    // When ready: the event `name` with no parameters.
    static void PushEvent(const std::string& name);
    // User property "unlock_level" = value (when ready).
    static void SetUserPropertyLevel(int value);

    // Attribution event with a token issued by the attribution service (sent whether the
    // analytics are ready or not). An empty token logs what to configure and sends nothing.
    static void PushAttributionEvent(const std::string& token);
    // The attribution event of a level milestone (2, 3, 5, 7, 10, 12, 15, 20) with its token
    // from the settings; nothing for other levels.
    static void PushEvent_LevelMilestone(int level);
    // Setting "attributionTokenLevel<level>" of a milestone level; "" for other levels.
    static std::string LevelMilestoneToken(int level);
    // Every milestone level with its token from the settings (GameFlow::attributionTokens).
    static std::map<int, std::string> LevelMilestoneTokens();
    static constexpr int kLevelMilestones[] = {2, 3, 5, 7, 10, 12, 15, 20};
};
