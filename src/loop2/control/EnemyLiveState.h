#pragma once
// Game::Enemy::States::EnemyLiveState: an enemy while it is alive.
//   Initialize: the unit's node graph restarts; listens to the unit's NodeEntered, the timer's
//     POST_TICK and the game manager's UNIT_SOUND.
//   Node entered: the previous node is disposed; the new one becomes current, injected with
//     the enemy's own injector (so its _enemyController is this enemy's).
//   POST_TICK: a victim the unit sees is killed; then the current node is processed, or, once
//     it has completed, disposed and forgotten.
//   UNIT_SOUND(p): ignored by victims; taken when nothing is pending (LastHearVictim (0, 0)) or
//     when p is strictly nearer to the enemy than the pending one, at any distance. A sound at
//     exactly (0, 0) therefore reads as no sound.
//   Dispose: the current node is disposed; the three subscriptions end.
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "loop2/control/EnemyController.h"
#include "loop2/control/EnemyState.h"
#include "loop2/control/GameManager.h"
#include "loop2/core/Timer.h"
#include "loop2/injection/Injector.h"

namespace Game::Enemy {

class Node;

namespace States {

class EnemyLiveState : public EnemyState {
public:
    void Initialize() override;
    void Dispose() override;

    Node* CurrentNode() const { return _currentNode; }

private:
    void OnNodeEntered(Node& node);
    void OnPostTick();
    void OnSound(engine::Vec3 position);

    engine::Ref<Game::Core::Timer> _timer;
    EnemyController* _enemyController = nullptr;
    Injection::Injector* _injector = nullptr;
    Game::GameManager* _gameManager = nullptr;
    Node* _currentNode = nullptr;
    bool _subscribed = false;

    INJECT_FIELDS(EnemyLiveState, EnemyState, INJECT_PRIVATE(_timer), INJECT_PRIVATE(_enemyController),
                  INJECT_PRIVATE(_injector), INJECT_PRIVATE(_gameManager))
};

}  // namespace States

using States::EnemyLiveState;

}  // namespace Game::Enemy
