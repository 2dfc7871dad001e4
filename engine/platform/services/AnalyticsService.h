#pragma once
// AnalyticsService: events with parameters, user properties and the user id, after a check
// that the service's dependencies are present (asynchronous: the continuation runs on the
// main loop). AttributionService: install-attribution events with a token and an optional
// revenue, and ad-revenue records. LocalAnalytics and LocalAttribution are the stand-ins.
//
//   auto& analytics = Services::Of(world).analytics();
//   analytics.CheckAndFixDependenciesAsync([&](DependencyStatus s) { ready = s == DependencyStatus::Available; });
//   analytics.LogEvent("paid_ad_impression", {{"ad_unit", unit}, {"value", 0.004}});
//   Services::Of(world).attribution().TrackEvent({.token = "abc123", .revenue = 0.012, .currency = "USD"});
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine::platform {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
// "Available", "UnavailableMissing", ...
const char* DependencyStatusName(DependencyStatus status);

// One event parameter: text, whole number or decimal number.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, int64_t, double> value;

    AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    AnalyticsParameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
    AnalyticsParameter(std::string n, int v) : name(std::move(n)), value(int64_t{v}) {}
    AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // done(status) runs on the main loop, in a later frame.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    // name: 1 to 40 letters, digits and '_', starting with a letter.
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void SetUserId(const std::string& id) = 0;
};

struct AttributionEvent {
    std::string token = {};          // the event's code issued by the attribution service (6 characters)
    std::optional<double> revenue = {};  // with currency
    std::string currency = {};       // ISO code, e.g. "USD"; required with a revenue
};

struct AdRevenueRecord {
    std::string source = {};    // the mediation that paid, e.g. "applovin_max_sdk"
    double revenue = 0.0;
    std::string currency = {};  // e.g. "USD"
    std::string network = {};
    std::string adUnit = {};
    std::string placement = {};
};

class AttributionService {
public:
    virtual ~AttributionService() = default;
    virtual void TrackEvent(const AttributionEvent& event) = 0;
    virtual void TrackAdRevenue(const AdRevenueRecord& record) = 0;
};

}  // namespace engine::platform
