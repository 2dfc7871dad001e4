#pragma once
// Log: the diagnostic log over spdlog. Game log lines are plain texts; tests can capture
// every line written while a LogCapture lives.
//
//   Log::Info("Fetch completed successfully!");
//   Log::Warn("{}: unknown state {}", name, state);
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <spdlog/fmt/fmt.h>

namespace engine {

// Off is only a console level: nothing is printed (fuzzing, where every input is bad).
enum class LogLevel { Debug, Info, Warn, Error, Off };

class Log {
public:
    template <class... Args>
    static void Debug(fmt::format_string<Args...> f, Args&&... a) { Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(a)...)); }
    template <class... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<Args>(a)...)); }
    template <class... Args>
    static void Warn(fmt::format_string<Args...> f, Args&&... a) { Write(LogLevel::Warn, fmt::format(f, std::forward<Args>(a)...)); }
    template <class... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<Args>(a)...)); }

    static void Write(LogLevel level, const std::string& message);
    // Lowest level printed to standard error (captures see every line).
    static void SetConsoleLevel(LogLevel level);
    // Also append every line to a file.
    static void AddFileSink(const std::string& path);
};

// Collects every log line written while it lives (for tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // Number of lines containing the text.
    int Count(const std::string& text) const;
    bool Contains(const std::string& text) const { return Count(text) > 0; }
    void Clear();

    void Append(const std::string& line);

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace engine
