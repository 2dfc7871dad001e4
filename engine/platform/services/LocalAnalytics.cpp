/*
 * Turns analytics and attribution calls into stored records. A logging call fills a record, in
 * most cases after checking its input, and passes it to its class's Record, which stamps the time,
 * appends a JSON line to the file and then adds the record to records_. The queries search that
 * vector and never the file, so they work the same in memory-only mode. Only the dependency check
 * goes through MainLoopQueue and answers later; the other calls finish before they return.
 */
#include "engine/platform/services/LocalAnalytics.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/services/RemoteConfigService.h"

namespace engine::platform {
namespace {

using Json = nlohmann::ordered_json;

// AnalyticsDef::FromSettings searches this list, so a status left out of it cannot be chosen by
// the setting. A new status needs an entry here and a case in DependencyStatusName.
constexpr DependencyStatus kAllStatuses[] = {
    DependencyStatus::Available,          DependencyStatus::UnavailableDisabled,
    DependencyStatus::UnavailableInvalid, DependencyStatus::UnavailableMissing,
    DependencyStatus::UnavailablePermission, DependencyStatus::UnavailableUpdateRequired,
    DependencyStatus::UnavailableUpdating, DependencyStatus::UnavailableOther,
};

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The names the real service accepts: a letter, then letters, digits and '_', at most 40.
bool ValidName(const std::string& name, size_t maxLength) {
    // The caller sets the limit: 40 for events and parameters, 24 for user properties. "level_1"
    // passes, "1level" fails here and "level-1" fails the scan below.
    if (name.empty() || name.size() > maxLength || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// The ordered JSON type keeps insertion order, so time, wall and type lead each line and the
// caller's fields follow.
Json Stamp(World& world, const char* type) {
    Json j;
    j["time"] = world.time().unscaledTime;
    j["wall"] = FormatWallTime(world.clock().WallNow());
    j["type"] = type;
    return j;
}

// An empty folder must give an empty path, which JsonLinesFile takes as "write nothing". Joining
// it with the name would instead create a file in the working directory.
std::string FileIn(const std::string& dir, const char* name) {
    return dir.empty() ? std::string() : (std::filesystem::path(dir) / name).string();
}

}  // namespace

// These names are log text and also, lowercased, the values FromSettings accepts, so renaming one
// changes the setting.
const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value that matches none of the cases above.
    return "?";
}

// Returns the first parameter with that name. The value is tried as a string, then as an int64_t;
// what is left is read as a double, and std::get throws if the variant holds something else.
std::string AnalyticsRecord::Parameter(const std::string& parameterName) const {
    for (const auto& p : parameters) {
        if (p.name != parameterName) continue;
        if (auto* s = std::get_if<std::string>(&p.value)) return *s;
        if (auto* i = std::get_if<int64_t>(&p.value)) return std::to_string(*i);
        return fmt::format("{}", std::get<double>(p.value));
    }
    return "";
}

// Tells an absent parameter from one holding an empty string; Parameter returns "" for both.
bool AnalyticsRecord::HasParameter(const std::string& parameterName) const {
    return std::any_of(parameters.begin(), parameters.end(), [&](const auto& p) { return p.name == parameterName; });
}

AnalyticsDef AnalyticsDef::FromSettings(const Settings& s, std::string dataDirectory) {
    AnalyticsDef d;
    d.dataDirectory = std::move(dataDirectory);
    if (s.Has("analyticsDependencyStatus")) {
        const std::string want = Lower(s.GetString("analyticsDependencyStatus"));
        bool found = false;
        for (DependencyStatus st : kAllStatuses) {
            const std::string name = Lower(DependencyStatusName(st));
            // Accepts the name with or without its prefix: "Missing" becomes "missing", and
            // "unavailable" + "missing" equals the lowercased UnavailableMissing.
            if (want == name || "unavailable" + want == name) {
                d.dependencyStatus = st;
                found = true;
            }
        }
        // An unknown word keeps the struct's default, Available, and only warns.
        if (!found)
            Log::Warn("Analytics: setting analyticsDependencyStatus = \"{}\" is not one of available, disabled, "
                      "invalid, missing, permission, updaterequired, updating, other",
                      want);
    }
    return d;
}

LocalAnalytics::LocalAnalytics(World& world, AnalyticsDef def)
    : world_(world), queue_(MainLoopQueue::Of(world)), def_(std::move(def)) {
    // Reads def_ and not def, whose contents have been moved away by now.
    file_.SetPath(FileIn(def_.dataDirectory, "analytics.jsonl"));
}

// Destroying alive_ expires the weak pointers held by checks still in the queue, so they return
// without calling back.
LocalAnalytics::~LocalAnalytics() = default;

void LocalAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    std::weak_ptr<int> alive = alive_;
    queue_.Post(def_.checkLatencySeconds, [this, alive, done = std::move(done)] {
        // Must come before any use of a member, because this may already be destroyed when the
        // queue runs the callback.
        if (!alive.lock()) return;
        // Read when the answer is due and not when the check was asked for, so a
        // SetDependencyStatus call during the wait changes the result.
        const DependencyStatus status = def_.dependencyStatus;
        if (status != DependencyStatus::Available)
            Log::Info("Analytics: dependency check found {}", DependencyStatusName(status));
        if (done) done(status);
    });
}

void LocalAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    if (!ValidName(name, 40)) {
        Log::Warn("Analytics: event name \"{}\" refused; use 1 to 40 letters, digits or '_', starting with a letter", name);
        return;
    }
    // One bad parameter name drops the whole event, so no partial event reaches the records or the
    // file.
    for (const auto& p : parameters) {
        if (!ValidName(p.name, 40)) {
            Log::Warn("Analytics: event {} dropped: parameter name \"{}\" must be 1 to 40 letters, digits or '_', "
                      "starting with a letter",
                      name, p.name);
            return;
        }
    }
    AnalyticsRecord r;
    r.kind = AnalyticsRecord::Kind::Event;
    r.name = name;
    r.parameters = parameters;
    Record(std::move(r));
}

// Each call adds a record and leaves earlier ones in place; UserProperty finds the current value
// by searching from the newest.
void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    if (!ValidName(name, 24)) {
        Log::Warn("Analytics: user property name \"{}\" refused; use 1 to 24 letters, digits or '_', starting with a letter",
                  name);
        return;
    }
    AnalyticsRecord r;
    r.kind = AnalyticsRecord::Kind::UserProperty;
    r.name = name;
    r.value = value;
    Record(std::move(r));
}

void LocalAnalytics::SetUserId(const std::string& id) {
    // Kept apart from the records, so userId() survives ClearRecords, while user property values
    // do not.
    userId_ = id;
    AnalyticsRecord r;
    r.kind = AnalyticsRecord::Kind::UserId;
    r.value = id;
    Record(std::move(r));
}

// The kind decides which fields reach the JSON line, so a new kind needs its own case here.
void LocalAnalytics::Record(AnalyticsRecord r) {
    r.time = world_.time().unscaledTime;
    Json j;
    switch (r.kind) {
        case AnalyticsRecord::Kind::Event: {
            j = Stamp(world_, "event");
            j["name"] = r.name;
            // Starts as an object so that an event without parameters writes {} and not null.
            Json params = Json::object();
            // The visitor keeps each value's own type: the number 3 is written as 3 and the string
            // "3" with its quotes.
            for (const auto& p : r.parameters)
                std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
            j["params"] = std::move(params);
            break;
        }
        case AnalyticsRecord::Kind::UserProperty:
            j = Stamp(world_, "user_property");
            j["name"] = r.name;
            j["value"] = r.value;
            break;
        case AnalyticsRecord::Kind::UserId:
            j = Stamp(world_, "user_id");
            j["value"] = r.value;
            break;
    }
    file_.Append(j.dump());
    records_.push_back(std::move(r));
}

int LocalAnalytics::CountEvents(const std::string& name) const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(), [&](const AnalyticsRecord& r) {
        return r.kind == AnalyticsRecord::Kind::Event && r.name == name;
    }));
}

// The pointer refers to an element of records_, so the next recorded call or ClearRecords can
// invalidate it. Copy the record if it is needed for longer.
const AnalyticsRecord* LocalAnalytics::LastEvent(const std::string& name) const {
    for (auto it = records_.rbegin(); it != records_.rend(); ++it)
        if (it->kind == AnalyticsRecord::Kind::Event && it->name == name) return &*it;
    return nullptr;
}

std::string LocalAnalytics::UserProperty(const std::string& name) const {
    for (auto it = records_.rbegin(); it != records_.rend(); ++it)
        if (it->kind == AnalyticsRecord::Kind::UserProperty && it->name == name) return it->value;
    return "";
}

LocalAttribution::LocalAttribution(World& world, std::string dataDirectory) : world_(world) {
    file_.SetPath(FileIn(dataDirectory, "attribution.jsonl"));
}

void LocalAttribution::TrackEvent(const AttributionEvent& event) {
    if (event.token.empty()) {
        Log::Warn("Attribution: event without a token dropped; pass the event's token from the settings");
        return;
    }
    // Tests whether a revenue is present, not its amount, so a revenue of 0 needs a currency too.
    if (event.revenue && event.currency.empty()) {
        Log::Warn("Attribution: event {} dropped: a revenue needs a currency (e.g. \"USD\")", event.token);
        return;
    }
    AttributionRecord r;
    r.kind = AttributionRecord::Kind::Event;
    r.event = event;
    Record(std::move(r));
}

void LocalAttribution::TrackAdRevenue(const AdRevenueRecord& record) {
    if (record.source.empty() || record.currency.empty()) {
        Log::Warn("Attribution: ad revenue record dropped: it needs a source and a currency");
        return;
    }
    AttributionRecord r;
    r.kind = AttributionRecord::Kind::AdRevenue;
    r.adRevenue = record;
    Record(std::move(r));
}

// Works like LocalAnalytics::Record, with one set of JSON fields for each of the two kinds.
void LocalAttribution::Record(AttributionRecord r) {
    r.time = world_.time().unscaledTime;
    Json j;
    if (r.kind == AttributionRecord::Kind::Event) {
        j = Stamp(world_, "event");
        j["token"] = r.event.token;
        // Without a revenue neither key is written, even if the event carries a currency.
        if (r.event.revenue) {
            j["revenue"] = *r.event.revenue;
            j["currency"] = r.event.currency;
        }
    } else {
        j = Stamp(world_, "ad_revenue");
        j["source"] = r.adRevenue.source;
        j["revenue"] = r.adRevenue.revenue;
        j["currency"] = r.adRevenue.currency;
        j["network"] = r.adRevenue.network;
        j["ad_unit"] = r.adRevenue.adUnit;
        j["placement"] = r.adRevenue.placement;
    }
    file_.Append(j.dump());
    records_.push_back(std::move(r));
}

// Ad revenue records have no token of their own, so the kind test keeps them out of the count.
int LocalAttribution::CountEvents(const std::string& token) const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(), [&](const AttributionRecord& r) {
        return r.kind == AttributionRecord::Kind::Event && r.event.token == token;
    }));
}

}  // namespace engine::platform
