#pragma once
// ParseCommandLine: the hideseek command line to RunOptions, touching nothing else. Every
// number flag has a stated range, and a value outside it is refused with a message that
// states it:
//   CommandLine cl = ParseCommandLine({"--headless", "--frames", "600"});
//   if (!cl.options) { std::fputs(cl.output.c_str(), cl.exitCode ? stderr : stdout); return cl.exitCode; }
#include <optional>
#include <string>
#include <vector>

#include "RunOptions.h"

struct CommandLine {
    std::optional<RunOptions> options;  // set when the game should run
    int exitCode = 0;                   // otherwise: 0 after --help, 2 for a bad argument
    std::string output;                 // the help text or the error message
};

// Ranges of the number flags.
inline constexpr int kMaxFrames = 100'000'000;  // about 19 days at 60 frames per second
inline constexpr int kMaxMatches = 10'000;

// args: the arguments after the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
