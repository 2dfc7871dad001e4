#pragma once
// Time: the clocks of one world, advanced by World::Tick.
#include <cstdint>

namespace engine {

struct Time {
    // Game time in seconds since the world started; follows timeScale.
    double time = 0.0;
    // Seconds since the world started, ignoring timeScale.
    double unscaledTime = 0.0;
    // Seconds of game time this frame (the fixed step inside FixedUpdate).
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    // Length of one physics step in seconds.
    float fixedDeltaTime = 0.02f;
    // Game time at the current physics step.
    double fixedTime = 0.0;
    // Multiplies game time; 0 pauses game time, physics steps and game-time waits.
    float timeScale = 1.0f;
    // A longer frame is cut to this many seconds (keeps a stall from running away).
    float maximumDeltaTime = 1.0f / 3.0f;
    // Frames completed; the frame being run has this number until it ends.
    uint64_t frameCount = 0;
    // Physics steps run so far.
    uint64_t fixedStepCount = 0;
    // True while FixedUpdate hooks run.
    bool inFixedStep = false;
    // True while World::Tick runs; between frames the next frame's number is frameCount.
    bool inFrame = false;
};

}  // namespace engine
