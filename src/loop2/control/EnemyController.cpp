/*
 * Gives a unit its own injection scope and runs it as an enemy through a state manager. Live sets
 * up the agent, flags and animation, then switches to a new live state; Kill and Dispose end that
 * state. The controller must be injected between construction and Live, because the agent's speeds
 * are read from the injected _config.
 */
#include "loop2/control/EnemyController.h"

#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "loop2/config/GameConfig.h"
#include "loop2/control/EnemyLiveState.h"
#include "loop2/units/UnitView.h"

namespace Game::Enemy {

namespace {
constexpr float kImmediateAcceleration = 10000.0f;  // velocity changes take effect at once
}

EnemyController::EnemyController(UnitView& view, Injection::Context& root)
    : _view(&view), _context(std::make_unique<Injection::Context>(&root)) {
    // This controller and its own injector enter the child context before the state manager is
    // injected from it, so the states resolve to this enemy and not another.
    _context->Install(this, std::make_shared<Injection::Injector>(*_context));
    _context->Get<Injection::Injector>().Inject(_enemyStateManager);
    _view->SetOutline({});
}

EnemyController::~EnemyController() = default;

engine::Vec2 EnemyController::Position() const { return _view->Position(); }
void EnemyController::SetPosition(const engine::Vec2& position) { _view->SetPosition(position); }

float EnemyController::Speed() const { return _config->GetValue(Game::Config::GameParam::EnemySpeed); }
float EnemyController::RotationSpeed() const { return _config->GetValue(Game::Config::GameParam::UnitRotateSpeed); }

void EnemyController::Live(bool isVictim) {
    if (engine::nav::NavAgent* agent = _view->MeshAgent()) {
        agent->SetEnabled(true);  // back in the crowd after a rescue
        agent->speed = Speed();
        agent->angularSpeed = RotationSpeed();
        agent->acceleration = kImmediateAcceleration;
    }
    _view->SetIsVictim(isVictim);
    _view->SetIsAI(true);
    _view->SetIsVissible(true);
    _view->Idle();
    _enemyStateManager.SwitchToState(std::make_unique<EnemyLiveState>());
    _view->gameObject().SetName(isVictim ? "Enemy_Victim" : "Enemy");
}

void EnemyController::Kill() {
    // The state ends first, so its node and subscriptions are gone before the unit dies.
    _enemyStateManager.Dispose();
    _view->Die();
}

void EnemyController::Dispose() { _enemyStateManager.Dispose(); }

engine::physics::Collider* EnemyController::GetSeenVictim() const { return _view->GetSeenVictim(); }

Node* EnemyController::CurrentNode() const {
    // The cast also yields null when no state is running.
    auto* live = dynamic_cast<EnemyLiveState*>(_enemyStateManager.Current());
    return live ? live->CurrentNode() : nullptr;
}

}  // namespace Game::Enemy
