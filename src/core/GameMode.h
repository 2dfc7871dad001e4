#pragma once
// GameMode: the player's role in a match. Stored and compared as a 32-bit int.
#include <cstdint>

enum class GameMode : int32_t {
    Hide = 0,  // the player controls hider 0; the computer drives the seeker
    Seek = 1,  // the player controls the seeker; the computer drives the six hiders
};

// The role's name in reports and analytics: "hide" or "seek".
inline const char* GameModeText(GameMode mode) { return mode == GameMode::Seek ? "seek" : "hide"; }
