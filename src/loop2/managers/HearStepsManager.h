#pragma once
// Game::HearStepsManager: footsteps and door noises enemies can hear. Once a player exists,
// every POST_TICK each unit that has just started walking (Walk now, not Walk at the previous
// post-tick) makes a sound if it is a victim (GameManager.FireSound at its position) and, with
// footstep marks on, leaves a mark (from the GameView's footsteps pool, lying flat and pointing
// where the unit faces) unless it is the player's own unit. A door pushed by a unit on the
// "Victim" layer makes a sound at that unit. Marks that have faded go back to the pool.
// The play states show marks in seek mode (the player sees where hiders start to run) and not
// in hide mode; the sounds are the same in both.
#include <vector>

#include "engine/core/Ref.h"
#include "loop2/control/GameManager.h"
#include "loop2/core/Mediator.h"
#include "loop2/core/Timer.h"
#include "loop2/props/LevelView.h"
#include "loop2/ui/GameView.h"
#include "loop2/units/AnimationType.h"

namespace engine::fx {
class ParticleSystem;
}
namespace engine::physics {
class Collider;
}
namespace Game::Core {
class Timer;
}
namespace Game::UI {
class GameView;
}

namespace Game {

class GameManager;

class HearStepsManager : public Game::Core::Mediator<LevelView> {
public:
    explicit HearStepsManager(bool isShowEffects) : _isShowEffects(isShowEffects) {}

    int playingEffects() const { return static_cast<int>(_effects.size()); }

protected:
    void Show() override;
    void Hide() override;

private:
    void OnPostTick();
    void OnDoorCollision(engine::physics::Collider& collider);
    void ShowFootstep(UnitView& unit);

    bool _isShowEffects;
    std::vector<engine::Ref<engine::fx::ParticleSystem>> _effects;
    std::vector<AnimationType> _animations;
    std::vector<engine::Ref<DoorView>> _doors;  // the doors subscribed to
    engine::Ref<Game::Core::Timer> _timer;
    engine::Ref<Game::UI::GameView> _gameView;
    GameManager* _gameManager = nullptr;
    engine::Ref<LevelView> _levelView;

    INJECT_FIELDS(HearStepsManager, Game::Core::Mediator<LevelView>, INJECT_PRIVATE(_timer), INJECT_PRIVATE(_gameView),
                  INJECT_PRIVATE(_gameManager), INJECT_PRIVATE(_levelView))
};

}  // namespace Game
