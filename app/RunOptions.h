#pragma once
// What the command line asked for.
#include <cstdint>
#include <optional>
#include <string>

#include "core/GameMode.h"

struct RunOptions {
    bool headless = false;
    int frames = 0;                 // 0: no frame limit (headless without --matches: kDefaultHeadlessFrames)
    uint64_t seed = 1;
    std::string dataDir;            // "" -> $XDG_DATA_HOME/hideseek
    std::string reportPath;         // "" -> no report file
    std::string screenshotDir;      // "" -> no screenshots
    std::string tracePath;          // "" -> no match trace
    std::optional<GameMode> mode;   // picks the role on every start screen without a click
    int matches = 0;                // 0: no match limit
    bool validateContent = false;   // check all content and exit
    bool paintDemo = false;         // the paint scene instead of the game
    bool autoplay = false;          // a bot drives the player's joystick
    bool loop2 = false;             // the second game loop instead of the primary one
    std::string audioWav;           // "" -> sound to the device (null back end headless)

    static constexpr int kDefaultHeadlessFrames = 600;
    // A headless run with --matches gives up after this much game time per match.
    static constexpr double kMaxSecondsPerMatch = 180.0;
};

// Runs the game as the options say; returns the process exit code.
int RunGame(const RunOptions& options);
