#pragma once
// Game::States::GameStateManager: the state manager of the game flow, one per loop, in the root
// context. States reached by type are created once and re-injected on every entry; the end
// screen hands over a fresh GameUnloadState each time.
//
//   Initialize -> Load -> Menu -> PlayHide | PlaySeek -> (end screen) new Unload -> Load -> ...
#include "loop2/core/StateManager.h"
#include "loop2/states/GameState.h"

namespace Game::States {

class GameStateManager : public Game::Core::StateManager<GameState> {};

}  // namespace Game::States
