/*
 * Sends each event to up to three places that share one process-wide state: a JSON line in the
 * file, a line on the console, and a listener. Emit works with none of them set up. Open and Close
 * bracket the file alone.
 */
#include "report/RunReport.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace {

struct ReportState {
    std::unique_ptr<std::ofstream> file;
    std::string path;
    bool writeFailed = false;  // a line did not reach the file
    bool print = false;
    int count = 0;
    std::function<void(const std::string&)> listener;
};

ReportState& State() {
    static ReportState state;
    return state;
}

}  // namespace

bool RunReport::Open(const std::string& path, std::string* error) {
    auto file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
    if (!*file) {
        if (error) *error = "cannot write the report file " + path;
        return false;
    }
    // Replaced after the new file has opened, so a failed Open leaves the earlier stream in use.
    State().file = std::move(file);
    State().path = path;
    State().writeFailed = false;
    return true;
}

bool RunReport::Close(std::string* error) {
    ReportState& s = State();
    const bool ok = !s.file || (s.file->flush() && !s.writeFailed);
    if (!ok && error) *error = "cannot write the report file " + s.path + " (is the disk full?)";
    s.file.reset();
    s.writeFailed = false;
    return ok;
}

void RunReport::SetPrintToConsole(bool print) { State().print = print; }

void RunReport::SetListener(std::function<void(const std::string& event)> listener) {
    State().listener = std::move(listener);
}

// A key named event in fields replaces the name in the JSON line, and fields that are not an
// object are left out. The listener comes last, when the event is counted and its line flushed.
void RunReport::Emit(const std::string& event, const nlohmann::json& fields) {
    ReportState& s = State();
    ++s.count;
    nlohmann::json line = {{"event", event}};
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    if (s.file) {
        *s.file << line.dump() << '\n';
        if (!s.file->flush()) s.writeFailed = true;
    }
    if (s.print) {
        // Strings lose their JSON quotes here: level 3 and mode hide read match_start level=3
        // mode=hide.
        std::string human = event;
        if (fields.is_object())
            for (auto it = fields.begin(); it != fields.end(); ++it)
                human += " " + it.key() + "=" + (it.value().is_string() ? it.value().get<std::string>() : it.value().dump());
        std::printf("%s\n", human.c_str());
        std::fflush(stdout);
    }
    if (s.listener) s.listener(event);
}

int RunReport::count() { return State().count; }
