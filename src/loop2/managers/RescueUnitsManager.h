#pragma once
// Game::RescueUnitsManager: caged hiders are freed by living hiders touching them. On every
// POST_TICK of an odd frame, each caught unit (animation Died) whose last rescue lies at least
// RescueReloadDuration seconds of game clock back looks for "Victim" colliders within its
// capsule radius of its position; with one found it is rescued (GameManager.Rescue, which
// leaves the player's own unit caged), the rescuer (the unit of the first collider) is credited
// CoinsByRescue coins and the rescue makes a sound. A caught unit lies on "Default", and the
// seeker is never on "Victim", so only living hiders rescue.
#include <vector>

#include "engine/core/Ref.h"
#include "loop2/config/GameConfig.h"
#include "loop2/control/GameManager.h"
#include "loop2/core/Mediator.h"
#include "loop2/core/Timer.h"
#include "loop2/props/LevelView.h"

namespace engine::physics {
class Collider;
}
namespace Game::Config {
class GameConfig;
}
namespace Game::Core {
class Timer;
}

namespace Game {

class GameManager;

class RescueUnitsManager : public Game::Core::Mediator<LevelView> {
protected:
    void Show() override;
    void Hide() override;

private:
    void OnPostTick();

    std::vector<float> _lastRescueTime;
    uint32_t _victimLayerMask = 0;
    std::vector<engine::physics::Collider*> _hits;  // reused query buffer
    engine::Ref<Game::Core::Timer> _timer;
    GameManager* _gameManager = nullptr;
    Game::Config::GameConfig* _config = nullptr;

    INJECT_FIELDS(RescueUnitsManager, Game::Core::Mediator<LevelView>, INJECT_PRIVATE(_timer),
                  INJECT_PRIVATE(_gameManager), INJECT_PRIVATE(_config))
};

}  // namespace Game
