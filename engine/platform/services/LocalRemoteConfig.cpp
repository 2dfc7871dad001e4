/*
 * Simulates fetching, activating and reading configuration values, which are held as text in three
 * maps. A fetch fills fetched_, an activation copies that to active_, and GetValue looks in
 * active_ and then in defaults_, so fetched values stay unseen until an activation has completed.
 * FetchAsync and ActivateAsync post to MainLoopQueue and do their work when the delay ends.
 * Complete decides how a fetch turns out and calls ReadFile only when the file is needed.
 * ConfigValue converts its text each time it is read.
 */
#include "engine/platform/services/LocalRemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine::platform {
namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The whole text must be one finite number: "1.5" passes, while "1.5x", " 1.5" and "inf" fail. out
// may be changed even on false, so callers must not use it then.
bool ParseDouble(const std::string& text, double& out) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// Defaults become text in the form ReadFile gives JSON values, such as "true" for a bool, so
// ConfigValue converts both kinds alike.
std::string DefaultText(const ConfigDefault& v) {
    struct Visitor {
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return fmt::format("{}", d); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, v);
}

std::optional<FetchOutcome> ParseOutcome(const std::string& text) {
    const std::string t = Lower(text);
    if (t == "success") return FetchOutcome::Success;
    if (t == "failure") return FetchOutcome::Failure;
    if (t == "pending") return FetchOutcome::Pending;
    if (t == "throttled") return FetchOutcome::Throttled;
    return std::nullopt;
}

}  // namespace

// Case does not matter, and any other text, the empty one included, is false.
bool ConfigValue::BooleanValue() const {
    const std::string t = Lower(text_);
    return t == "true" || t == "1" || t == "yes" || t == "on" || t == "t" || t == "y";
}

// Tries a whole integer first, which keeps all 64 bits exact, then a double cut toward zero. "12"
// gives 12 directly, "3.9" gives 3, "1e3" gives 1000 and "abc" gives 0.
int64_t ConfigValue::LongValue() const {
    if (text_.empty()) return 0;
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an older error would make a good
    // number look out of range.
    errno = 0;
    const long long v = std::strtoll(text_.c_str(), &end, 10);
    if (end == text_.c_str() + text_.size() && errno == 0 && !std::isspace(static_cast<unsigned char>(text_.front())))
        return v;
    double d = 0.0;
    // The bound lies just below 2^63, about 9.223e18, because casting a larger double to int64_t
    // is undefined.
    if (ParseDouble(text_, d) && std::fabs(d) < 9.2e18) return static_cast<int64_t>(d);
    return 0;
}

double ConfigValue::DoubleValue() const {
    double d = 0.0;
    // "1.5x" leaves 1.5 in d although parsing failed, so the result must depend on the return
    // value.
    return ParseDouble(text_, d) ? d : 0.0;
}

// Uses UTC, so the text does not depend on the machine's time zone, and drops fractions of a
// second.
std::string FormatWallTime(Clock::WallTime time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return buf;
}

RemoteConfigDef RemoteConfigDef::FromSettings(const Settings& s, std::string dataDirectory, std::string contentDirectory) {
    RemoteConfigDef d;
    d.dataDirectory = std::move(dataDirectory);
    d.contentDirectory = std::move(contentDirectory);
    // A missing, malformed or negative setting yields the default passed in; only the last two
    // cause a warning.
    auto number = [&](const char* key, double def) {
        if (!s.Has(key)) return def;
        double v = 0.0;
        if (ParseDouble(s.GetString(key), v) && v >= 0.0) return v;
        Log::Warn("Remote config: setting {} = \"{}\" is not a number >= 0; using {}", key, s.GetString(key), def);
        return def;
    };
    d.fetchLatencySeconds = number("remoteConfigFetchLatency", d.fetchLatencySeconds);
    d.throttleSeconds = number("remoteConfigThrottleSeconds", d.throttleSeconds);
    if (s.Has("remoteConfigOutcome")) {
        if (auto o = ParseOutcome(s.GetString("remoteConfigOutcome"))) d.outcome = *o;
        else Log::Warn("Remote config: setting remoteConfigOutcome = \"{}\" is not success, failure, pending or throttled",
                       s.GetString("remoteConfigOutcome"));
    }
    return d;
}

LocalRemoteConfig::LocalRemoteConfig(World& world, RemoteConfigDef def)
    : world_(world), queue_(MainLoopQueue::Of(world)), def_(std::move(def)) {}

LocalRemoteConfig::~LocalRemoteConfig() = default;

// Replaces the whole set, so a key absent from the new map loses its default. This takes effect at
// once, without the queue.
void LocalRemoteConfig::SetDefaults(const std::map<std::string, ConfigDefault>& defaults) {
    defaults_.clear();
    for (const auto& [key, value] : defaults) defaults_[key] = DefaultText(value);
}

// Only the latency is fixed at the call. Outcome, throttle and cache are judged on completion, so
// an outcome scripted during the wait still applies.
void LocalRemoteConfig::FetchAsync(double cacheExpirationSeconds, std::function<void(const FetchResult&)> done) {
    std::weak_ptr<int> alive = alive_;
    queue_.Post(def_.fetchLatencySeconds, [this, alive, cacheExpirationSeconds, done = std::move(done)] {
        if (!alive.lock()) return;
        const FetchResult result = Complete(cacheExpirationSeconds);
        if (done) done(result);
    });
}

// The order matters: a scripted outcome replaces the standing one, a running throttle overrides
// both, and the cache and the file are considered only for Success. A scripted failure therefore
// fails even when the cache is fresh.
FetchResult LocalRemoteConfig::Complete(double cacheExpirationSeconds) {
    ++fetchCount_;
    const Clock::WallTime now = world_.clock().WallNow();
    FetchOutcome outcome = def_.outcome;
    if (!scripted_.empty()) {
        outcome = scripted_.front();
        // Removed even if the throttle check below overrides it, so each scripted outcome is used
        // up by one fetch.
        scripted_.pop_front();
    }
    // A throttled client keeps being refused until the throttle is over.
    if (info_.throttledEndTime > now) outcome = FetchOutcome::Throttled;

    switch (outcome) {
        case FetchOutcome::Pending:
            info_.lastFetchStatus = LastFetchStatus::Pending;
            info_.lastFetchFailureReason = FetchFailureReason::None;
            return {FetchTaskStatus::Completed, ""};
        case FetchOutcome::Failure:
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Error;
            Log::Info("Remote config: the server did not answer (simulated failure)");
            return {FetchTaskStatus::Failed, "the server did not answer"};
        case FetchOutcome::Throttled:
            // Starts a throttle only when none is running, so refused fetches do not extend it.
            // With 3600 seconds, one begun at 12:00 ends at 13:00, and a fetch at 12:30 leaves
            // that end unchanged.
            if (info_.throttledEndTime <= now)
                info_.throttledEndTime = now + std::chrono::duration_cast<Clock::WallTime::duration>(
                                                   std::chrono::duration<double>(def_.throttleSeconds));
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Throttled;
            Log::Info("Remote config: fetch refused, throttled until {}", FormatWallTime(info_.throttledEndTime));
            return {FetchTaskStatus::Failed, "throttled"};
        case FetchOutcome::Success: break;
    }

    // fetchTime moves only when the file is read, so answers from the cache do not prolong it.
    // With an expiration of 60, a fetch 50 seconds after the read uses the cache and one at 60
    // reads again; 0 or less skips the cache.
    const bool cacheFresh = hasFetched_ && cacheExpirationSeconds > 0.0 &&
                            now - info_.fetchTime < std::chrono::duration<double>(cacheExpirationSeconds);
    if (cacheFresh) {
        lastSource_.clear();
        info_.lastFetchStatus = LastFetchStatus::Success;
        info_.lastFetchFailureReason = FetchFailureReason::None;
        return {FetchTaskStatus::Completed, ""};
    }
    // Read into a local map so that a failed read leaves the earlier fetched_ values ready for
    // activation.
    std::map<std::string, std::string> values;
    std::string error;
    if (!ReadFile(values, error)) {
        Log::Warn("Remote config: {}", error);
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Error;
        return {FetchTaskStatus::Failed, error};
    }
    fetched_ = std::move(values);
    hasFetched_ = true;
    info_.lastFetchStatus = LastFetchStatus::Success;
    info_.lastFetchFailureReason = FetchFailureReason::None;
    info_.fetchTime = now;
    Log::Info("Remote config: fetched {} values from {}", fetched_.size(), lastSource_);
    return {FetchTaskStatus::Completed, ""};
}

bool LocalRemoteConfig::ReadFile(std::map<std::string, std::string>& out, std::string& error) {
    namespace fs = std::filesystem;
    std::string path;
    // The first folder that has the file wins. A broken file in the data folder fails the fetch
    // and does not fall back to the content folder.
    for (const std::string& dir : {def_.dataDirectory, def_.contentDirectory}) {
        if (dir.empty()) continue;
        std::error_code ec;
        const fs::path candidate = fs::path(dir) / "remote_config.json";
        // With the error code argument, a path that cannot be examined counts as absent and does
        // not throw.
        if (fs::is_regular_file(candidate, ec)) {
            path = candidate.string();
            break;
        }
    }
    if (path.empty()) {
        error = fmt::format("no remote_config.json in the data folder \"{}\" or the content folder \"{}\"",
                            def_.dataDirectory, def_.contentDirectory);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Catches a file that could not be opened. An empty file passes this test and is rejected by
    // the parse below.
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    // The false turns parse exceptions off; bad JSON comes back as a discarded value.
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = path + ": expected one JSON object of key -> value";
        return false;
    }
    out.clear();
    for (const auto& [key, value] : doc.items()) {
        // Strings are stored bare because dump() would add quotes. null becomes "", 3 becomes "3",
        // and a nested object is kept as its JSON text.
        if (value.is_string()) out[key] = value.get<std::string>();
        else if (value.is_null()) out[key] = "";
        else out[key] = value.dump();
    }
    lastSource_ = path;
    return true;
}

void LocalRemoteConfig::ActivateAsync(std::function<void(bool changed)> done) {
    std::weak_ptr<int> alive = alive_;
    queue_.Post(def_.activateLatencySeconds, [this, alive, done = std::move(done)] {
        if (!alive.lock()) return;
        // Compared before the copy, since afterwards the maps are equal. A removed key also counts
        // as a change, and a second activation without a new fetch reports false.
        const bool changed = hasFetched_ && active_ != fetched_;
        if (hasFetched_) active_ = fetched_;
        if (done) done(changed);
    });
}

ConfigValue LocalRemoteConfig::GetValue(const std::string& key) const {
    // A key found here hides its default even when its text is empty, as for a null in the file.
    if (auto it = active_.find(key); it != active_.end()) return {it->second, ConfigValueSource::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, ConfigValueSource::Default};
    return {};
}

std::vector<std::string> LocalRemoteConfig::keys() const {
    std::vector<std::string> out;
    for (const auto& kv : active_) out.push_back(kv.first);
    for (const auto& kv : defaults_)
        if (!active_.count(kv.first)) out.push_back(kv.first);
    // The two key lists are each sorted but not when joined: active b, d and default a give b, d,
    // a before this sort.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine::platform
