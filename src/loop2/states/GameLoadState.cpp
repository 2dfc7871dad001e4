/*
 * Chooses the level, starts its additive load and finishes the work in OnSceneLoaded. The model is
 * installed before the load is requested, because the handler fetches it from the context to store
 * the bounds. The level view is installed before the switch to the menu, ready for the states that
 * have it injected.
 */
#include "loop2/states/GameLoadState.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"
#include "loop2/config/GameModel.h"
#include "loop2/injection/Context.h"
#include "loop2/props/LevelView.h"
#include "loop2/states/GameMenuState.h"
#include "loop2/states/GameStateManager.h"
#include "loop2/states/SceneLoader.h"

namespace Game::States {

void GameLoadState::Initialize() {
    auto model = Game::Config::GameModel::Load(*_config);
    SceneLoader& loader = SceneLoader::Of(engine::World::Current());
    // A saved level the build does not have (a save from a build with more levels) would
    // load nothing and leave the screen blank: the last level is played instead.
    const int last = loader.sceneCountInBuildSettings() - 1;
    // With 4 scenes in the build, last is 3 and a saved level 5 becomes 3. With a single scene
    // last is 0, and the check on last keeps the level from being set to 0.
    if (model->Level() > last && last >= 1) {
        engine::Log::Warn("GameLoadState: the saved level {} is beyond the last level ({}); playing level {}",
                          model->Level(), last, last);
        model->SetLevel(last);
    }
    // Read before the move in the next statement gives the model away.
    const int level = model->Level();
    _context->Install(std::move(model));
    // Bound before the load is requested, so that a scene which loads at once is not missed.
    loader.sceneLoaded += Utils::Action<engine::Scene&>::Bind<&GameLoadState::OnSceneLoaded>(this);
    loader.LoadSceneAdditive(level);
}

void GameLoadState::OnSceneLoaded(engine::Scene& scene) {
    engine::World& world = scene.world();
    world.SetActiveScene(scene);

    const engine::nav::NavTriangulation triangulation = engine::nav::NavigationSystem::Of(world).CalculateTriangulation();
    if (triangulation.vertices.empty()) {
        engine::Log::Error("{}", "GameLoadState: the level scene \"" + scene.name() +
                           "\" has no navigation mesh, so it has no bounds; give the level walkable ground");
        return;
    }
    // Starting from the opposite extremes lets the first vertex set all four values. Vertices with
    // x/z of (-2, 5) and (4, 1) give {-2, 1, 4, 5}. lowest() is needed because min() is the
    // smallest positive float, which would be wrong for a level lying wholly at negative
    // coordinates.
    float minX = std::numeric_limits<float>::max(), minZ = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxZ = maxX;
    for (const engine::Vec3& v : triangulation.vertices) {
        minX = std::min(minX, v.x);
        minZ = std::min(minZ, v.z);
        maxX = std::max(maxX, v.x);
        maxZ = std::max(maxZ, v.z);
    }
    _context->Get<Game::Config::GameModel>().LevelBounds = {minX, minZ, maxX, maxZ};

    const auto roots = scene.roots();
    Game::LevelView* level = roots.empty() ? nullptr : roots.front()->GetComponent<Game::LevelView>();
    if (level)
        _context->Install(level);
    else
        engine::Log::Error("{}", "GameLoadState: the first root object of \"" + scene.name() + "\" has no LevelView");

    _gameStateManager->SwitchToState<GameMenuState>();
}

void GameLoadState::Dispose() {
    SceneLoader::Of(engine::World::Current()).sceneLoaded -=
        Utils::Action<engine::Scene&>::Bind<&GameLoadState::OnSceneLoaded>(this);
}

}  // namespace Game::States
