#include "loop2/states/GameInitializeState.h"

namespace Game::States {

std::shared_ptr<Game::Config::GameConfig> GameInitializeState::LoadConfig() {
    return std::make_shared<Game::Config::GameConfig>();
}

}  // namespace Game::States
