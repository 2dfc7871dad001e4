#pragma once
// Game::Enemy::EnemyController: makes a unit a computer-driven enemy. Created by
// GameManager.CreateEnemy with the root context; it makes a child context holding itself and
// an injector of its own, so its live state and the behaviour nodes of its graph receive this
// controller. Construction clears the unit's outline.
//
//   Live(isVictim)  agent speed EnemySpeed, angular speed UnitRotateSpeed, acceleration 10000;
//                   victim or not; node graph on; body shown; Idle; a new EnemyLiveState;
//                   the object is renamed "Enemy_Victim" or "Enemy".
//   Kill()          the live state ends, then the unit's Die().   Dispose(): the state ends.
//   LastHearVictim  (world x, world z) of the sound it follows; (0, 0) means none
//                   (HasHeardVictim false).
#include <memory>

#include "engine/core/MathUtil.h"
#include "loop2/config/GameConfig.h"
#include "loop2/control/EnemyState.h"
#include "loop2/core/StateManager.h"
#include "loop2/injection/Context.h"
#include "loop2/injection/Injector.h"

namespace engine::physics {
class Collider;
}
namespace Game {
class UnitView;
}

namespace Game::Enemy {

class Node;

class EnemyController : public Injection::Injectable {
public:
    EnemyController(UnitView& view, Injection::Context& root);
    ~EnemyController() override;
    EnemyController(const EnemyController&) = delete;
    EnemyController& operator=(const EnemyController&) = delete;

    UnitView& View() const { return *_view; }
    engine::Vec2 Position() const;
    void SetPosition(const engine::Vec2& position);
    // EnemySpeed, units per second.
    float Speed() const;
    // UnitRotateSpeed, degrees per second.
    float RotationSpeed() const;
    engine::Vec2 LastHearVictim() const { return _lastHearVictim; }
    // A sound is pending: LastHearVictim is not (0, 0) (within a squared length of 1e-10).
    bool HasHeardVictim() const { return glm::dot(_lastHearVictim, _lastHearVictim) >= 1e-10f; }
    void SetLastHearVictim(const engine::Vec2& position) { _lastHearVictim = position; }

    void Live(bool isVictim);
    void Kill();
    void Dispose();
    engine::physics::Collider* GetSeenVictim() const;

    // The running state (an EnemyLiveState while alive) and its current node, or null.
    EnemyState* CurrentState() const { return _enemyStateManager.Current(); }
    Node* CurrentNode() const;

private:
    Game::Config::GameConfig* _config = nullptr;
    UnitView* _view;
    engine::Vec2 _lastHearVictim{0.0f};
    std::unique_ptr<Injection::Context> _context;
    Game::Core::StateManager<EnemyState> _enemyStateManager;

    INJECT_FIELDS(EnemyController, Injection::Injectable, INJECT_PRIVATE(_config))
};

}  // namespace Game::Enemy
