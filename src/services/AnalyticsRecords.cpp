/*
 * Turns analytics records into ordered pairs of field name and text. Each ForEachField hands its
 * fields to the sink, passing enumerators through ToText and optional strings through OrNull. The
 * collector behind the sink takes the first text it keeps as the event or property name, so field
 * order is part of what is sent.
 */
#include "services/AnalyticsRecords.h"

#include <cstddef>

namespace {

// Uses the enumerator's value as an index, so each list must follow its enum's order: _force_ads
// is 2 and picks names[2]. A negative value casts to a huge size_t and also ends as "NONE".
template <class E, size_t N>
const char* Name(E v, const char* const (&names)[N]) {
    const auto i = static_cast<size_t>(v);
    return i < N ? names[i] : "NONE";
}

// An empty string still counts as a value and gives "", not null. The pointer holds only while the
// record's string is unchanged.
const char* OrNull(const std::optional<std::string>& s) { return s ? s->c_str() : nullptr; }

}  // namespace

const char* ToText(Feature_AD_STATUS::EventName v) { return Name(v, {"ad_status"}); }
const char* ToText(Feature_AD_STATUS::ActionName v) { return Name(v, {"NONE", "_ads_reward", "_force_ads", "_"}); }
const char* ToText(Feature_AD_STATUS::StatusResult v) { return Name(v, {"NONE", "_fail", "_succeed"}); }
const char* ToText(Feature_AD_STATUS::StatusInternet v) { return Name(v, {"NONE", "_yes", "_no"}); }
const char* ToText(Feature_LEVEL_STATUS::EventName v) { return Name(v, {"level_status"}); }
const char* ToText(Feature_LEVEL_STATUS::ActionName v) { return Name(v, {"NONE", "_start", "_finish"}); }
const char* ToText(USER_PROPERTIES_TYPE v) { return Name(v, {"unlock_level", "time_play", "status_remove_ads"}); }

void Feature_AD_STATUS::ForEachField(EventFieldSink& sink) const {
    sink.Field("eventName", ToText(eventName));
    sink.Field("action_name", ToText(action_name));
    sink.Field("status_Ad_position", OrNull(status_Ad_position));
    sink.Field("status_result", ToText(status_result));
    sink.Field("status_internet", ToText(status_internet));
}

void Feature_LEVEL_STATUS::ForEachField(EventFieldSink& sink) const {
    sink.Field("eventName", ToText(eventName));
    sink.Field("action_name", ToText(action_name));
    sink.Field("level", OrNull(level));
}

void USER_PROPERTIES::ForEachField(EventFieldSink& sink) const {
    sink.Field("user_properties", ToText(user_properties));
    sink.Field("value", OrNull(value));
}
