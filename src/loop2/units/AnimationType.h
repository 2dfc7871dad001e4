#pragma once
// Game::AnimationType: the body animations of a second-loop unit; the names are the animation
// states played ("Idle", "Walk", "Died").
#include <cstdint>

namespace Game {

enum class AnimationType : int32_t { Idle = 0, Walk = 1, Died = 2 };

// "Idle", "Walk" or "Died".
const char* AnimationStateName(AnimationType type);

}  // namespace Game
