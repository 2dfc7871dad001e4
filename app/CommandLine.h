#pragma once
// The command line of hideseek, read into RunOptions.
#include <optional>

#include "RunOptions.h"

// Fills options from the arguments. Nothing when the game should run; otherwise the exit
// code, the help or the error already printed: 0 after --help, 2 for any bad argument.
std::optional<int> ParseCommandLine(int argc, const char* const* argv, RunOptions& options);
