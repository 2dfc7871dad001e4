#pragma once
// Game::States::BaseGamePlayState: what both play states share. On entry the match display is
// shown, the seeker's release time is set to game clock + GameStartDelayDuration, and the
// level managers are added: CagesManager (on the GameView), RescueUnitsManager and
// CoinsManager (on the level). Leaving hides the match display and unmediates every mediator
// in the order of addition (the subclasses' and the end screen's too).
//
// AddMediator(mediator, view): injects the mediator with the root injector, mediates the view
// and keeps the mediator until the state is left. Mediators left behind stay alive until the
// next entry, so a mediator may end the state from inside its own handler.
// AddLevelManager: the same for a mediator that plays the match (rescues, coins, footsteps):
// EndMatch unmediates it.
//
// EndMatch(won): nothing plays on behind the end screen. Every unit's controller ends (the AI's
// nodes and the player's stick; no unit moves or catches), the level managers stop (no rescue,
// coin or sound), the living player's unit idles, the match display goes and the end screen
// shows the result. Cages and the caught-units row stay as they are.
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "loop2/config/GameConfig.h"
#include "loop2/config/GameModel.h"
#include "loop2/control/GameManager.h"
#include "loop2/core/Mediator.h"
#include "loop2/core/Timer.h"
#include "loop2/injection/Injector.h"
#include "loop2/props/LevelView.h"
#include "loop2/states/GameState.h"
#include "loop2/states/GameStateManager.h"
#include "loop2/ui/GameView.h"

namespace Game {
class GameManager;
class LevelView;
}  // namespace Game
namespace Game::Config {
class GameConfig;
class GameModel;
}  // namespace Game::Config
namespace Game::Core {
class Timer;
}
namespace Game::UI {
class GameView;
}

namespace Game::States {

class GameStateManager;

class BaseGamePlayState : public GameState {
public:
    void Initialize() override;
    void Dispose() override;

    template <class M, class V>
    M& AddMediator(std::unique_ptr<M> mediator, V& view) {
        M& m = *mediator;
        _injector->Inject(m);
        m.Mediate(view);
        _mediators.push_back(std::move(mediator));
        return m;
    }

    template <class M, class V>
    M& AddLevelManager(std::unique_ptr<M> mediator, V& view) {
        M& m = AddMediator(std::move(mediator), view);
        _levelManagers.push_back(&m);
        return m;
    }

    // The game-clock moment the seeker is released (the largest float once it happened).
    float startTime() const { return _startTime; }
    const std::vector<std::unique_ptr<Game::Core::Mediator<>>>& mediators() const { return _mediators; }

protected:
    static constexpr float kNever = std::numeric_limits<float>::max();

    void EndMatch(bool won);

    std::vector<std::unique_ptr<Game::Core::Mediator<>>> _mediators;
    float _startTime = 0.0f;

    Game::GameManager* _gameManager = nullptr;
    engine::Ref<Game::LevelView> _levelView;
    engine::Ref<Game::UI::GameView> _gameView;
    engine::Ref<Game::Core::Timer> _timer;
    GameStateManager* _gameStateManager = nullptr;
    Game::Config::GameModel* _gameModel = nullptr;
    Injection::Injector* _injector = nullptr;
    Game::Config::GameConfig* _config = nullptr;

private:
    std::vector<std::unique_ptr<Game::Core::Mediator<>>> _retired;
    std::vector<Game::Core::Mediator<>*> _levelManagers;  // owned by _mediators

    INJECT_FIELDS(BaseGamePlayState, GameState, INJECT_PROTECTED(_gameManager), INJECT_PROTECTED(_levelView),
                  INJECT_PROTECTED(_gameView), INJECT_PROTECTED(_timer), INJECT_PROTECTED(_gameStateManager),
                  INJECT_PROTECTED(_gameModel), INJECT_PROTECTED(_injector), INJECT_PROTECTED(_config))
};

}  // namespace Game::States
