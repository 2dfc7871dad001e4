#pragma once
// LocalAnalytics and LocalAttribution: the local stand-ins of the analytics and attribution
// services. Every call becomes a record kept in memory (for tests) and one JSON line appended
// to analytics.jsonl / attribution.jsonl in the data folder (none without a data folder).
// Malformed calls (an event name the real service would refuse, a revenue without currency,
// an empty token) are logged with what to fix and dropped.
//
// Analytics lines:   {"time":1.5,"wall":"2026-01-01 00:00:01 UTC","type":"event","name":"level_status","params":{"level":"3"}}
//                    {"time":..,"wall":..,"type":"user_property","name":"unlock_level","value":"3"}
//                    {"time":..,"wall":..,"type":"user_id","value":"device-1"}
// Attribution lines: {"time":..,"wall":..,"type":"event","token":"lvl002"[,"revenue":0.012,"currency":"USD"]}
//                    {"time":..,"wall":..,"type":"ad_revenue","source":"applovin_max_sdk","revenue":0.004,
//                     "currency":"USD","network":"Sim Network B","ad_unit":"...","placement":""}
// "time" is unscaled world seconds, "wall" the world's wall clock.
//
// Failure mode: the dependency check reports the def's status (setting
// "analyticsDependencyStatus": available, missing, disabled, ...); tests call
// SetDependencyStatus. The check's answer arrives on the main loop after checkLatencySeconds.
//
//   auto& a = Services::Of(world).localAnalytics();
//   a.SetDependencyStatus(DependencyStatus::UnavailableMissing);
//   EXPECT_EQ(a.CountEvents("paid_ad_impression"), 1);
#include <memory>

#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "engine/platform/services/AnalyticsService.h"
#include "engine/platform/services/JsonLinesFile.h"
#include "engine/platform/services/MainLoopQueue.h"

namespace engine::platform {

struct AnalyticsRecord {
    enum class Kind { Event, UserProperty, UserId };
    Kind kind = Kind::Event;
    std::string name;   // event or property name ("" for the user id)
    std::vector<AnalyticsParameter> parameters;
    std::string value;  // property value or user id
    double time = 0.0;  // unscaled world seconds

    // The parameter's value as text ("" when absent); numbers as the JSON line writes them.
    std::string Parameter(const std::string& parameterName) const;
    bool HasParameter(const std::string& parameterName) const;
};

struct AnalyticsDef {
    DependencyStatus dependencyStatus = DependencyStatus::Available;  // [analyticsDependencyStatus]
    double checkLatencySeconds = 0.2;
    std::string dataDirectory = {};  // "" : memory only

    static AnalyticsDef FromSettings(const Settings& settings, std::string dataDirectory);
};

class LocalAnalytics final : public AnalyticsService {
public:
    LocalAnalytics(World& world, AnalyticsDef def = {});
    ~LocalAnalytics() override;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void SetUserId(const std::string& id) override;

    void SetDependencyStatus(DependencyStatus status) { def_.dependencyStatus = status; }
    const std::vector<AnalyticsRecord>& records() const { return records_; }
    // Events of that name recorded so far; the last one (null when none).
    int CountEvents(const std::string& name) const;
    const AnalyticsRecord* LastEvent(const std::string& name) const;
    // The user property's latest value ("" when never set).
    std::string UserProperty(const std::string& name) const;
    const std::string& userId() const { return userId_; }
    void ClearRecords() { records_.clear(); }
    // analytics.jsonl in the data folder ("" when none).
    const std::string& filePath() const { return file_.path(); }

private:
    void Record(AnalyticsRecord record);

    World& world_;
    MainLoopQueue& queue_;
    AnalyticsDef def_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::vector<AnalyticsRecord> records_;
    std::string userId_;
    JsonLinesFile file_;
};

struct AttributionRecord {
    enum class Kind { Event, AdRevenue };
    Kind kind = Kind::Event;
    AttributionEvent event;      // Kind::Event
    AdRevenueRecord adRevenue;   // Kind::AdRevenue
    double time = 0.0;
};

class LocalAttribution final : public AttributionService {
public:
    // dataDirectory "": memory only.
    LocalAttribution(World& world, std::string dataDirectory = "");

    void TrackEvent(const AttributionEvent& event) override;
    void TrackAdRevenue(const AdRevenueRecord& record) override;

    const std::vector<AttributionRecord>& records() const { return records_; }
    // Events with that token recorded so far.
    int CountEvents(const std::string& token) const;
    void ClearRecords() { records_.clear(); }
    const std::string& filePath() const { return file_.path(); }

private:
    void Record(AttributionRecord record);

    World& world_;
    std::vector<AttributionRecord> records_;
    JsonLinesFile file_;
};

}  // namespace engine::platform
