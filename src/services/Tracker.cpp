#include "services/Tracker.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

TrackerController* TrackerController::Instance() {
    if (TrackerController* c = instance_.get()) return c;
    if (!engine::World::HasCurrent()) return nullptr;
    TrackerController* found = engine::World::Current().FindObjectOfType<TrackerController>(true);
    instance_ = found;
    return found;
}

void TrackerController::OnCreate() {
    if (TrackerController* other = instance_.get(); other && other != this) {
        world().Destroy(gameObject());
        return;
    }
    instance_ = this;
    world().MarkSurvivesSceneChanges(gameObject());
}

void TrackerController::Start() {
    if (!dependenciesAvailable) return;
    servicesReady = true;
    Tracker::NotifyServicesReady();
}

bool Tracker::IsReady() {
    TrackerController* c = TrackerController::Instance();
    return c && c->servicesReady;
}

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
    run.swap(subscribers_);
    for (auto& s : run) s.fn();
}

// The senders are connected to the analytics and attribution stand-ins by the services work.
void AppEventTracker::PushEvent_Level(int, bool, bool) {}
void AppEventTracker::PushEvent_Force_Ads(const std::string&, int, bool) {}
void AppEventTracker::PushEvent_Rewarded_Ads(const std::string&, bool) {}
void AppEventTracker::PushEvent_LevelDay0_Start(int, const std::string&, const std::string&) {}
void AppEventTracker::PushEvent(const std::string&) {}
void AppEventTracker::SetUserPropertyLevel(int) {}
void AppEventTracker::PushAttributionEvent(const std::string&) {}
