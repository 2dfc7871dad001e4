/*
 * Connects one enemy to its node graph, the frame tick and the sounds of the match. An entered
 * node becomes current and is activated, a tick looks for a victim and then advances the current
 * node, and sounds update the controller's pending position. The fields must be injected before
 * Initialize, and _subscribed records whether the handlers are attached.
 */
#include "loop2/control/EnemyLiveState.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "loop2/control/EnemyController.h"
#include "loop2/control/GameManager.h"
#include "loop2/control/Node.h"
#include "loop2/core/Timer.h"
#include "loop2/units/UnitView.h"

namespace Game::Enemy::States {

void EnemyLiveState::Initialize() {
    UnitView& unit = _enemyController->View();
    unit.RestartNodes();
    unit.NodeEntered += Utils::Action<Node&>::Bind<&EnemyLiveState::OnNodeEntered>(this);
    _timer->POST_TICK += Utils::Action<>::Bind<&EnemyLiveState::OnPostTick>(this);
    _gameManager->UNIT_SOUND += Utils::Action<engine::Vec3>::Bind<&EnemyLiveState::OnSound>(this);
    _subscribed = true;
}

void EnemyLiveState::Dispose() {
    if (_currentNode) _currentNode->Dispose();
    _currentNode = nullptr;
    if (!_subscribed) return;
    _subscribed = false;
    _enemyController->View().NodeEntered -= Utils::Action<Node&>::Bind<&EnemyLiveState::OnNodeEntered>(this);
    if (_timer) _timer->POST_TICK -= Utils::Action<>::Bind<&EnemyLiveState::OnPostTick>(this);
    _gameManager->UNIT_SOUND -= Utils::Action<engine::Vec3>::Bind<&EnemyLiveState::OnSound>(this);
}

void EnemyLiveState::OnNodeEntered(Node& node) {
    // Disposal precedes activation because a re-entered node may already be the current one; the
    // other order would switch it off again.
    if (_currentNode) _currentNode->Dispose();
    _currentNode = &node;
    node.Activate(*_injector);
}

void EnemyLiveState::OnPostTick() {
    if (engine::physics::Collider* victim = _enemyController->GetSeenVictim()) {
        if (UnitView* seen = victim->gameObject().GetComponentInParent<UnitView>()) _gameManager->Kill(*seen);
        if (!_subscribed) return;  // the kill ended this state
    }
    if (!_currentNode) return;
    if (!_currentNode->IsCompleted()) {
        _currentNode->Process();
    } else {
        _currentNode->Dispose();
        // Until the graph enters another node there is no current one, and ticks only look for
        // victims.
        _currentNode = nullptr;
    }
}

void EnemyLiveState::OnSound(engine::Vec3 p) {
    if (_enemyController->View().IsVictim()) return;
    const engine::Vec2 heard(p.x, p.z);
    const engine::Vec2 pending = _enemyController->LastHearVictim();
    if (!_enemyController->HasHeardVictim()) {
        _enemyController->SetLastHearVictim(heard);
        return;
    }
    const engine::Vec2 self = _enemyController->Position();
    // With the enemy at (0, 0) and a pending sound at (3, 4), distance 5, one at (0, 4) replaces
    // it; one at (5, 0) ties and is dropped.
    if (glm::distance(heard, self) < glm::distance(pending, self)) _enemyController->SetLastHearVictim(heard);
}

}  // namespace Game::Enemy::States
