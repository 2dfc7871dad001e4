#pragma once
// Game::Enemy::EnemyState: the base of an enemy's life-cycle states (EnemyLiveState).
#include "loop2/core/State.h"

namespace Game::Enemy {

class EnemyState : public Game::Core::State {};

}  // namespace Game::Enemy
