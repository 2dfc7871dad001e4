#pragma once
// Game::States::GameState: the abstract base of the second loop's game states (initialise,
// load, menu, the two play states, unload), run by the GameStateManager.
#include "loop2/core/State.h"

namespace Game::States {

class GameState : public Game::Core::State {};

}  // namespace Game::States
