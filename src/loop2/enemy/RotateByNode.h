#pragma once
// Game::Enemy::RotateByNode: turns the unit by _angle degrees (positive: toward increasing
// yaw) at the enemy's RotationSpeed, linearly over _angle / RotationSpeed seconds of game
// clock, playing Walk; done when the turn is complete (exactly _angle further). An angle of 0
// completes on the first frame after its entry; a negative angle never completes (give the
// graph positive angles). Idle when disposed.
#include <string>

#include "loop2/control/EnemyController.h"
#include "loop2/control/Node.h"

namespace Game::Enemy {

class RotateByNode : public Node {
public:
    RotateByNode() = default;
    explicit RotateByNode(float angle) : _angle(angle) {}
    std::string ToString() const override;
    void Process() override;

protected:
    void OnEnter() override;
    void OnDispose() override;

private:
    float _angle = 90.0f;
    EnemyController* _enemyController = nullptr;
    float _time = 0.0f;
    float _startAngle = 0.0f;
    float _startTime = 0.0f;

    INJECT_FIELDS(RotateByNode, Node, INJECT_PRIVATE(_enemyController))
};

}  // namespace Game::Enemy
