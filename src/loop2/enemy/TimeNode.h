#pragma once
// Game::Enemy::TimeNode: waits _time seconds of game clock; done on the first Process strictly
// after the end time (Completed() runs first; it does nothing here).
// Game::Enemy::RotateToPlayerNode: a timed node that also turns the unit toward the heard
// position (LastHearVictim) by at most RotationSpeed x frame time per frame, including the
// frame in which its time runs out. With nothing heard it is done at once.
#include <string>

#include "loop2/control/EnemyController.h"
#include "loop2/control/GameManager.h"
#include "loop2/control/Node.h"

namespace Game::Enemy {

class TimeNode : public Node {
public:
    TimeNode() = default;
    explicit TimeNode(float seconds) : _time(seconds) {}
    std::string ToString() const override;
    void Process() override;

protected:
    void OnEnter() override;
    virtual void Completed() {}

    float _time = 1.0f;

private:
    float _endTime = 0.0f;
};

class RotateToPlayerNode : public TimeNode {
public:
    RotateToPlayerNode() = default;
    explicit RotateToPlayerNode(float seconds) : TimeNode(seconds) {}
    void Process() override;

protected:
    void OnEnter() override;

private:
    Game::GameManager* _gameManager = nullptr;
    EnemyController* _enemyController = nullptr;

    INJECT_FIELDS(RotateToPlayerNode, TimeNode, INJECT_PRIVATE(_gameManager), INJECT_PRIVATE(_enemyController))
};

}  // namespace Game::Enemy
