/*
 * Sends each line to one shared spdlog logger, then to the LogCapture objects alive at that
 * moment. Captures add themselves to the shared list when constructed and leave it when destroyed.
 * The level set on the logger filters its sinks only, so captures also get lines that the console
 * drops.
 */
#include "engine/core/Log.h"

#include <algorithm>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {

namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> logger;
    std::mutex mutex;
    std::vector<LogCapture*> captures;

    LogState() {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        logger = std::make_shared<spdlog::logger>("hideseek", sink);
        logger->set_pattern("[%l] %v");
        logger->set_level(spdlog::level::info);
    }
};

LogState& State() {
    // Built on the first call, so logging already works while other static objects are being
    // constructed.
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warn: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
        case LogLevel::Off: return spdlog::level::off;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, const std::string& message) {
    LogState& s = State();
    s.logger->log(ToSpd(level), message);
    // Held through the loop so that no capture can finish its destructor while being appended to.
    // The order is this mutex first, then the capture's own in Append.
    std::lock_guard lock(s.mutex);
    for (LogCapture* c : s.captures) c->Append(message);
}

void Log::SetConsoleLevel(LogLevel level) { State().logger->set_level(ToSpd(level)); }

void Log::AddFileSink(const std::string& path) {
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path);
    State().logger->sinks().push_back(sink);
}

LogCapture::LogCapture() {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(State().mutex);
    auto& c = State().captures;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

void LogCapture::Append(const std::string& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    // The copy is made under the lock, so callers can walk it while other threads append.
    return lines_;
}

int LogCapture::Count(const std::string& text) const {
    std::lock_guard lock(mutex_);
    // A line holding the text twice counts once, and an empty text matches every line.
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
