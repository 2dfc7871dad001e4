#pragma once
// Game::Player::PlayerController: makes a unit the player's. Created by GameManager.CreatePlayer
// with the root context; it makes a child context holding itself and an injector of its own, so
// the states it runs (PlayerLiveState) receive this controller. Construction renames the unit's
// object "Player" and outlines it with the PlayerLinks' outline materials (PlayerLinks must be
// installed in the root context).
//
//   Live(isVictim)  the unit is a victim or not, node graph off, body shown, Idle, and a new
//                   PlayerLiveState runs (joystick movement, catching what the unit sees).
//   Kill()          the live state ends, then the unit's Die().   Dispose(): the state ends.
#include <memory>

#include "engine/core/MathUtil.h"
#include "loop2/config/GameConfig.h"
#include "loop2/control/PlayerState.h"
#include "loop2/core/StateManager.h"
#include "loop2/injection/Context.h"
#include "loop2/injection/Injector.h"

namespace engine::physics {
class Collider;
}

namespace Game {
class UnitView;
}

namespace Game::Player {

class PlayerController : public Injection::Injectable {
public:
    PlayerController(Injection::Context& root, UnitView& view);
    ~PlayerController() override;
    PlayerController(const PlayerController&) = delete;
    PlayerController& operator=(const PlayerController&) = delete;

    UnitView& View() const { return *_view; }
    engine::Vec2 Position() const;
    bool IsDied() const;
    void Live(bool isVictim);
    void Kill();
    void Dispose();
    // The collider of a victim the unit sees, or null.
    engine::physics::Collider* RaycastVictim() const;

    // The running state (a PlayerLiveState while alive), or null.
    PlayerState* CurrentState() const { return _playerStateManager.Current(); }

private:
    Game::Config::GameConfig* _config = nullptr;
    UnitView* _view;
    std::unique_ptr<Injection::Context> _context;
    Game::Core::StateManager<PlayerState> _playerStateManager;

    INJECT_FIELDS(PlayerController, Injection::Injectable, INJECT_PRIVATE(_config))
};

}  // namespace Game::Player
