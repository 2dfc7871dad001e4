#pragma once
// Game::States::GameInitializeState: the first state of the second loop: installs the loop's
// configuration (LoadConfig: the default tuning table, no external source is read) in the
// root context and moves on to GameLoadState.
#include <memory>

#include "loop2/config/GameConfig.h"
#include "loop2/states/GameState.h"
#include "loop2/injection/Context.h"
#include "loop2/states/GameStateManager.h"

namespace Injection {
class Context;
}

namespace Game::States {

class GameStateManager;

class GameInitializeState : public GameState {
public:
    // A new configuration holding the default table.
    static std::shared_ptr<Game::Config::GameConfig> LoadConfig();

    void Initialize() override;
    void Dispose() override {}

private:
    GameStateManager* _gameStateManager = nullptr;
    Injection::Context* _context = nullptr;

    INJECT_FIELDS(GameInitializeState, GameState, INJECT_PRIVATE(_gameStateManager), INJECT_PRIVATE(_context))
};

}  // namespace Game::States
