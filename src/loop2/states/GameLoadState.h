#pragma once
// Game::States::GameLoadState: loads the level scene of the model's Level in addition to the
// loop's scene. On entry it installs GameModel::Load(config) and asks the SceneLoader for the
// scene; when the scene has loaded it becomes the active scene, the model's LevelBounds become
// the x/z extent of the navigation mesh (min x, min z, max x, max z), the LevelView of the
// scene's first root object is installed, and the menu follows.
// A level whose navigation mesh has no vertices stops the load (logged; the loop stays here);
// a first root object without a LevelView installs nothing (logged; play then fails).
#include "loop2/states/GameState.h"
#include "loop2/config/GameConfig.h"
#include "loop2/injection/Context.h"
#include "loop2/states/GameStateManager.h"

namespace engine {
class Scene;
}
namespace Injection {
class Context;
}
namespace Game::Config {
class GameConfig;
}

namespace Game::States {

class GameStateManager;

class GameLoadState : public GameState {
public:
    void Initialize() override;
    void Dispose() override;

private:
    void OnSceneLoaded(engine::Scene& scene);

    Game::Config::GameConfig* _config = nullptr;
    Injection::Context* _context = nullptr;
    GameStateManager* _gameStateManager = nullptr;

    INJECT_FIELDS(GameLoadState, GameState, INJECT_PRIVATE(_config), INJECT_PRIVATE(_context),
                  INJECT_PRIVATE(_gameStateManager))
};

}  // namespace Game::States
