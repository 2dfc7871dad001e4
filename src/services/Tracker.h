#pragma once
// Analytics: Tracker, the static facade with the one-shot services-ready signal;
// TrackerController, the scene component that reports the services ready; AppEventTracker,
// the functions the game calls to send each event.
//
// What it does now: the services-ready signal (Tracker::IsReady, ServicesReady subscribers
//   run once by NotifyServicesReady) and the controller's first-frame readiness report. The
//   AppEventTracker functions accept every call the game makes and send nothing yet; the
//   analytics and attribution stand-ins will be connected here.
//
//   if (Tracker::IsReady()) OnServicesReady();
//   else readyId_ = Tracker::SubscribeServicesReady([this] { OnServicesReady(); });
//   AppEventTracker::PushEvent_Level(level, true, isReplay);
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The scene's analytics controller. At its first frame it checks the services (the local
// stand-ins are always available) and reports them ready through Tracker.
class TrackerController : public engine::Component {
public:
    bool servicesReady = false;
    // When false the controller never reports ready (a failed dependency check).
    bool dependenciesAvailable = true;

    // The scene's controller, or nullptr when the scene has none.
    static TrackerController* Instance();

    void OnCreate() override;
    void Start() override;

private:
    static inline engine::Ref<TrackerController> instance_;
};

class Tracker {
public:
    // The controller reported the services ready.
    static bool IsReady();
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

// The event functions the game calls. Arguments are as the analytics events need them.
class AppEventTracker {
public:
    static void PushEvent_Level(int level, bool start, bool isReplay);
    static void PushEvent_Force_Ads(const std::string& position, int level, bool succeeded);
    static void PushEvent_Rewarded_Ads(const std::string& position, bool succeeded);
    // result: "start", "win" or "lose"; mode: "hide" or "seek".
    static void PushEvent_LevelDay0_Start(int level, const std::string& result, const std::string& mode);
    static void PushEvent(const std::string& name);
    static void SetUserPropertyLevel(int value);
    // Attribution event with a milestone's token.
    static void PushAttributionEvent(const std::string& token);
};
