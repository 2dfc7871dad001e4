#pragma once
// Game::States::GameInitializeState: the first state of the second loop. LoadConfig gives the
// loop's configuration, which is the default tuning table (no external source is read).
#include <memory>

#include "loop2/config/GameConfig.h"

namespace Game::States {

class GameInitializeState {
public:
    // A new configuration holding the default table.
    static std::shared_ptr<Game::Config::GameConfig> LoadConfig();
};

}  // namespace Game::States
