#pragma once
// What the command line asked for.
#include <cstdint>
#include <optional>
#include <string>

#include "bot/BotSkill.h"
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
    std::optional<BotSkill> skill;  // the bot's; unset: expert (--autoplay), both (--balance)
    bool balance = false;           // play the balance report and exit
    int firstLevel = 1, lastLevel = 20;  // --levels of the balance report
    int workers = 0;                // balance worker processes; 0: one per processor
    std::string audioWav;           // "" -> sound to the device (null back end headless)
    bool debugDraw = false;         // the debug overlay starts on (F3 toggles it in a window)

    static constexpr int kDefaultHeadlessFrames = 600;
    // A headless run with --matches gives up after this much game time per match.
    static constexpr double kMaxSecondsPerMatch = 180.0;
};

// Runs the game as the options say; returns the process exit code.
int RunGame(const RunOptions& options);
