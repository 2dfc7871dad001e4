#pragma once
// Game::States::GameUnloadState: leaves a level. The loop's own scene (scene 0) becomes the
// active scene and the level scene (scene 1) is unloaded; once the SceneLoader reports it gone,
// the cached GameLoadState runs again. The end screen hands over a new instance each time.
#include <string>

#include "loop2/states/GameState.h"
#include "loop2/states/GameStateManager.h"

namespace Game::States {

class GameStateManager;

class GameUnloadState : public GameState {
public:
    void Initialize() override;
    void Dispose() override;

private:
    void OnSceneUnloaded(const std::string& name);

    GameStateManager* _gameStateManager = nullptr;

    INJECT_FIELDS(GameUnloadState, GameState, INJECT_PRIVATE(_gameStateManager))
};

}  // namespace Game::States
