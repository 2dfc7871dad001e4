#pragma once
// Game::Player::States::PlayerLiveState: the player's unit while it is alive. Every TICK:
//   1. a victim the unit sees is killed (only a seeking player sees anything);
//   2. stick not touched: Idle; otherwise Walk and
//   3. turn toward the stick direction theta = atan2(h, v) by t = clamp(|m|^2 x AngleLerpFactor
//      x dt, 0, 1) of the shortest angle (m = forward v + right h, the move vector), and
//   4. advance along the new facing at min(|m| x (1 - min(|d0| / 90, 1)) x Speed, 4) units per
//      second, d0 being the angle between facing and stick before the turn: a stick 90 degrees
//      or more away from the facing turns the unit without moving it.
// dt is the engine's frame time. The stick comes from the injected PlayerLinks.
#include "engine/core/Ref.h"
#include "loop2/config/GameConfig.h"
#include "loop2/control/GameManager.h"
#include "loop2/control/PlayerController.h"
#include "loop2/control/PlayerLinks.h"
#include "loop2/control/PlayerState.h"
#include "loop2/core/Timer.h"

namespace engine {
class Transform;
}

namespace Game::Player {

// The state itself lives in Game::Player::States; the alias keeps Game::Player code short.
namespace States {

class PlayerLiveState : public PlayerState {
public:
    void Initialize() override;
    void Dispose() override;

private:
    void OnTick();

    engine::Ref<Game::Core::Timer> _timer;
    PlayerLinks* _view = nullptr;
    PlayerController* _playerController = nullptr;
    Game::Config::GameConfig* _config = nullptr;
    Game::GameManager* _gameManager = nullptr;
    const PlayerLinks* _joystick = nullptr;
    engine::Transform* _transform = nullptr;
    bool _subscribed = false;

    INJECT_FIELDS(PlayerLiveState, PlayerState, INJECT_PRIVATE(_timer), INJECT_PRIVATE(_view),
                  INJECT_PRIVATE(_playerController), INJECT_PRIVATE(_config), INJECT_PRIVATE(_gameManager))
};

}  // namespace States

using States::PlayerLiveState;

}  // namespace Game::Player
