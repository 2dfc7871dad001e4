#pragma once
// What the command line asked for.
#include <cstdint>
#include <string>

struct RunOptions {
    bool headless = false;
    int frames = 0;           // 0: until the window closes (headless: kDefaultHeadlessFrames)
    uint64_t seed = 1;
    std::string dataDir;      // "" -> $XDG_DATA_HOME/hideseek
    std::string reportPath;   // "" -> no report file
    std::string screenshotDir;  // "" -> no screenshots

    static constexpr int kDefaultHeadlessFrames = 600;
};

// Runs the game as the options say; returns the process exit code.
int RunGame(const RunOptions& options);
