#pragma once
// RunBalanceCommand: `hideseek --balance`: plays the balance report on the content, prints
// a progress line and the table, and writes balance.json and balance.png into the data
// folder. Returns the process exit code.
#include <string>

#include "RunOptions.h"

int RunBalanceCommand(const RunOptions& options, const std::string& contentDir, const std::string& dataDir);
