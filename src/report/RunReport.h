#pragma once
// RunReport: the events of a run that matter (a level loaded, a match started or ended, a
// catch, a screen opened), printed as one human line each on headless runs and written as
// JSON lines ({"event": name, ...}) to the --report file.
//
//   RunReport::Emit("match_start", {{"mode", "hide"}, {"level", 3}});
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

class RunReport {
public:
    // Opens the report file (truncating it); false with a message when it cannot be written.
    static bool Open(const std::string& path, std::string* error);
    // Closes the report file; false with a message when a line could not be written (a full
    // disk, /dev/full), so the run can say so instead of ending as if all were well.
    static bool Close(std::string* error = nullptr);
    // Whether events are printed to standard output as they happen.
    static void SetPrintToConsole(bool print);
    static void Emit(const std::string& event, const nlohmann::json& fields);
    // Called after every event (e.g. to save a screenshot); one listener, empty to remove.
    static void SetListener(std::function<void(const std::string& event)> listener);
    // Number of events emitted since the process started.
    static int count();
};
