#pragma once
// BuildLoop2: the second game loop as a running scene, the entry point the application calls.
//
// What it does
//   - Reads content/loop2 (loop.json, levels/*.json, graphs/*.json), validated: on any error it
//     returns false with every message ("file: path: expectation") and builds nothing.
//   - Registers the loop's scenes with the SceneLoader (build index 0: the loop's own scene,
//     1..N: the levels in file order) and builds the loop scene now: the camera rig with its
//     CameraFollower, the four screens, the pools of cages, coin sparks and footstep marks, the
//     outline material, the GameView and the GameStartBehaviour that starts the loop at the next
//     frame (initialise, load level, menu, ...).
//   - Reports the run: "level_loaded" (level, template = the level scene's name, position),
//     "match_start" (mode, level), "caught" (hider = unit index), "released" (hider, rescuer),
//     "coins" (value, unit, balance = the player's coins this match), "match_end" (mode, level,
//     result "win"/"lose", caught, rescued, coins, seconds since the mode button) and "screen"
//     (name) whenever one of the four screens opens, through RunReport.
//   - Optional autoplay: a bot drives the player's stick (hiding: keeps away from the seeker;
//     seeking: chases the nearest hider in plain view, else roams) and, with autoStart, presses
//     the menu's mode button and the end screen's button after autoPressDelay seconds.
// What it does not: no window, renderer or services set-up (the application's), no store.
//
//   Loop2Options options;
//   options.contentDir = "content";
//   options.autoplay = true;  options.autoStart = Loop2AutoStart::Alternate;
//   options.onMatchEnd = [&](const Loop2MatchResult& r) { ++played; };
//   if (!BuildLoop2(world, options, &errors)) ... print errors, exit 2
#include <functional>
#include <string>
#include <vector>

namespace engine {
class World;
}
namespace Game {
class GameStartBehaviour;
}

enum class Loop2AutoStart { Off, Hide, Seek, Alternate };

struct Loop2MatchResult {
    std::string mode;  // "hide" or "seek"
    int level = 0;
    bool win = false;
    int caught = 0;
    int rescued = 0;
    int coins = 0;        // the player's coins this match
    double seconds = 0.0; // game time from the mode button to the end screen
};

struct Loop2Options {
    std::string contentDir = "content";
    // The bot steers the player's unit.
    bool autoplay = false;
    // Presses the menu's mode button (and the end screen's) without a click. With autoplay and
    // Off, Alternate is used (a bot that cannot leave the menu would play nothing).
    Loop2AutoStart autoStart = Loop2AutoStart::Off;
    float autoPressDelay = 0.8f;  // seconds a screen stays before the automatic press
    // Called when a match's end screen opens.
    std::function<void(const Loop2MatchResult&)> onMatchEnd;
};

bool BuildLoop2(engine::World& world, const Loop2Options& options, std::vector<std::string>* errors);

// Matches whose end screen opened since BuildLoop2 (0 when the loop is not built).
int Loop2MatchesFinished(engine::World& world);
// The loop's start-up component (its Context() is the root context once started), or null.
Game::GameStartBehaviour* FindLoop2(engine::World& world);
