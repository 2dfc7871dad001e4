/*
 * Installs the configuration before switching, so that it is already in the root context when
 * GameLoadState, which has it injected, is entered.
 */
#include "loop2/states/GameInitializeState.h"

#include "loop2/injection/Context.h"
#include "loop2/states/GameLoadState.h"
#include "loop2/states/GameStateManager.h"

namespace Game::States {

std::shared_ptr<Game::Config::GameConfig> GameInitializeState::LoadConfig() {
    return std::make_shared<Game::Config::GameConfig>();
}

void GameInitializeState::Initialize() {
    _context->Install(LoadConfig());
    _gameStateManager->SwitchToState<GameLoadState>();
}

}  // namespace Game::States
