#pragma once
// Event records: values of fixed, ordered, named fields that TrackerController turns into one
// analytics event (or one user property). The event name and the parameters come from the
// field names and the fields' texts, in field order; an enumerated field's text is its
// member's name, and a field whose text is "NONE" or that has no value is left out.
//
//   Feature_AD_STATUS r;
//   r.action_name = Feature_AD_STATUS::ActionName::_force_ads;
//   r.status_Ad_position = "next";
//   r.status_result = Feature_AD_STATUS::StatusResult::_succeed;
//   Tracker::LogEvent(r);   // "ad_status" {action_name, status_Ad_position, status_result}
#include <optional>
#include <string>

// Receives the fields of a record in order. text is null when the field has no value.
class EventFieldSink {
public:
    virtual void Field(const char* name, const char* text) = 0;

protected:
    ~EventFieldSink() = default;
};

// A record the analytics controller can send.
class EventRecord {
public:
    virtual ~EventRecord() = default;
    // Calls sink.Field once per field, in declaration order. Allocates nothing.
    virtual void ForEachField(EventFieldSink& sink) const = 0;
};

struct Feature_AD_STATUS : EventRecord {
    enum class EventName { ad_status };
    enum class ActionName { NONE, _ads_reward, _force_ads, _ };
    enum class StatusResult { NONE, _fail, _succeed };
    enum class StatusInternet { NONE, _yes, _no };

    EventName eventName = EventName::ad_status;
    ActionName action_name = ActionName::NONE;
    std::optional<std::string> status_Ad_position;  // where in the game the ad was asked for
    StatusResult status_result = StatusResult::NONE;
    StatusInternet status_internet = StatusInternet::NONE;

    void ForEachField(EventFieldSink& sink) const override;
};

struct Feature_LEVEL_STATUS : EventRecord {
    enum class EventName { level_status };
    enum class ActionName { NONE, _start, _finish };

    EventName eventName = EventName::level_status;
    ActionName action_name = ActionName::NONE;
    std::optional<std::string> level;  // the level number in decimal

    void ForEachField(EventFieldSink& sink) const override;
};

enum class USER_PROPERTIES_TYPE { unlock_level, time_play, status_remove_ads };

// A user property: the first field names it, the second is its value.
struct USER_PROPERTIES : EventRecord {
    USER_PROPERTIES_TYPE user_properties = USER_PROPERTIES_TYPE::unlock_level;
    std::optional<std::string> value;

    void ForEachField(EventFieldSink& sink) const override;
};

// The member names as the records send them ("_force_ads", "NONE", "unlock_level", ...).
const char* ToText(Feature_AD_STATUS::EventName v);
const char* ToText(Feature_AD_STATUS::ActionName v);
const char* ToText(Feature_AD_STATUS::StatusResult v);
const char* ToText(Feature_AD_STATUS::StatusInternet v);
const char* ToText(Feature_LEVEL_STATUS::EventName v);
const char* ToText(Feature_LEVEL_STATUS::ActionName v);
const char* ToText(USER_PROPERTIES_TYPE v);
