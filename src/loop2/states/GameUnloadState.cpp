/*
 * Closes the level scene and then moves the game on to loading. Initialize subscribes to the
 * loader and requests the unload, the handler switches state, and Dispose removes the
 * subscription.
 */
#include "loop2/states/GameUnloadState.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "loop2/states/GameLoadState.h"
#include "loop2/states/GameStateManager.h"
#include "loop2/states/SceneLoader.h"

namespace Game::States {

void GameUnloadState::Initialize() {
    engine::World& world = engine::World::Current();
    SceneLoader& loader = SceneLoader::Of(world);
    if (engine::Scene* loop = loader.GetSceneAt(0)) world.SetActiveScene(*loop);
    // Subscribed before the request below, so the report cannot come too early to be heard.
    loader.sceneUnloaded += Utils::Action<const std::string&>::Bind<&GameUnloadState::OnSceneUnloaded>(this);
    if (engine::Scene* level = loader.GetSceneAt(1))
        loader.UnloadSceneAsync(*level);
    else
        engine::Log::Error("{}", "GameUnloadState: no level scene is open; nothing to unload");
}

// The scene's name is not compared.
void GameUnloadState::OnSceneUnloaded(const std::string&) { _gameStateManager->SwitchToState<GameLoadState>(); }

void GameUnloadState::Dispose() {
    SceneLoader::Of(engine::World::Current()).sceneUnloaded -=
        Utils::Action<const std::string&>::Bind<&GameUnloadState::OnSceneUnloaded>(this);
}

}  // namespace Game::States
