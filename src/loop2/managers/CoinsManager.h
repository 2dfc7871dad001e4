#pragma once
// Game::CoinsManager: coin pick-up during a match. Every POST_TICK each coin not yet collected
// looks for colliders (any layer) within CoinRadius of it; the first that belongs to a unit
// collects it: the coin's disappearance plays, a spark from the GameView's sparks pool bursts
// at the coin, the unit is credited the coin's Value (COINS_COLLECTED), and a victim's pick-up
// makes a sound enemies hear. Sparks that have finished go back to the pool. Several coins may
// go to one unit in one post-tick.
#include <vector>

#include "engine/core/Ref.h"
#include "loop2/config/GameConfig.h"
#include "loop2/control/GameManager.h"
#include "loop2/core/Mediator.h"
#include "loop2/core/Timer.h"
#include "loop2/props/LevelView.h"
#include "loop2/ui/GameView.h"

namespace engine::fx {
class ParticleSystem;
}
namespace engine::physics {
class Collider;
}
namespace Game::Config {
class GameConfig;
}
namespace Game::Core {
class Timer;
}
namespace Game::UI {
class GameView;
}

namespace Game {

class GameManager;

class CoinsManager : public Game::Core::Mediator<LevelView> {
public:
    int playingEffects() const { return static_cast<int>(_effects.size()); }

protected:
    void Show() override;
    void Hide() override;

private:
    void OnPostTick();

    std::vector<engine::Ref<engine::fx::ParticleSystem>> _effects;
    std::vector<engine::physics::Collider*> _hits;  // reused query buffer
    engine::Ref<Game::Core::Timer> _timer;
    Game::Config::GameConfig* _config = nullptr;
    GameManager* _gameManager = nullptr;
    engine::Ref<Game::UI::GameView> _gameView;

    INJECT_FIELDS(CoinsManager, Game::Core::Mediator<LevelView>, INJECT_PRIVATE(_timer), INJECT_PRIVATE(_config),
                  INJECT_PRIVATE(_gameManager), INJECT_PRIVATE(_gameView))
};

}  // namespace Game
