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
//     frame (initialise, load level, menu, ...), and the loop's analytics controller and the
//     advertising manager on the shared phone services.
//   - Reports the run through RunReport (Loop2RunReporter) and, when asked, plays it by itself
//     (Loop2Bot: the stick, the screens' buttons).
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

#include "loop2/bot/Loop2AutoStart.h"
#include "loop2/report/Loop2RunReporter.h"

namespace engine {
class World;
}
namespace Game {
class GameStartBehaviour;
}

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
