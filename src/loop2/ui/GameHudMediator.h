#pragma once
// Game::UI::GameHudMediator: drives the match display during a play state.
//   Show: caption "Time to Hide" (hide mode) or "Starting in" (seek mode); the countdown runs
//         from GameStartDelayDuration to 0 in game time (a linear tween on the screen) and then
//         starts the match clock; clock hidden, coins 0; counts the player's coins.
//   Match clock: from its start, every POST_TICK SetTimeLeft(start, level Duration, isHided);
//         when it runs out the model's IsTimeOut is set (once; a duration of 0 or less never
//         runs out).
//   Hide: stops the screen's tweens and unsubscribes.
#include "engine/core/Ref.h"
#include "loop2/config/GameConfig.h"
#include "loop2/config/GameModel.h"
#include "loop2/control/GameManager.h"
#include "loop2/core/Mediator.h"
#include "loop2/core/Timer.h"
#include "loop2/props/LevelView.h"
#include "loop2/ui/GameHud.h"

namespace Game {
class GameManager;
class LevelView;
class UnitView;
}  // namespace Game
namespace Game::Config {
class GameConfig;
class GameModel;
}  // namespace Game::Config
namespace Game::Core {
class Timer;
}

namespace Game::UI {

class GameHudMediator : public Game::Core::Mediator<GameHud> {
public:
    explicit GameHudMediator(bool isHided) : _isHided(isHided) {}

protected:
    void Show() override;
    void Hide() override;

private:
    void StartMatchClock();
    void OnPostTick();
    void OnCoinsCollected(Game::UnitView& unit, int32_t value);

    bool _isHided;
    float _startTime = 0.0f;
    Game::Config::GameConfig* _config = nullptr;
    engine::Ref<Game::Core::Timer> _timer;
    engine::Ref<Game::LevelView> _levelView;
    Game::Config::GameModel* _gameModel = nullptr;
    Game::GameManager* _gameManager = nullptr;

    INJECT_FIELDS(GameHudMediator, Game::Core::Mediator<GameHud>, INJECT_PRIVATE(_config), INJECT_PRIVATE(_timer),
                  INJECT_PRIVATE(_levelView), INJECT_PRIVATE(_gameModel), INJECT_PRIVATE(_gameManager))
};

}  // namespace Game::UI
