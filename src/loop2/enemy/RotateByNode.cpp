/*
 * Interpolates the unit's yaw from the value captured on entry instead of adding a step each
 * frame, so uneven frame times cannot accumulate error, and moves the graph on once the fraction
 * reaches 1.
 */
#include "loop2/enemy/RotateByNode.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "loop2/control/EnemyController.h"
#include "loop2/core/Timer.h"
#include "loop2/units/UnitView.h"

namespace Game::Enemy {

std::string RotateByNode::ToString() const { return fmt::format("{} Angle: {}", Node::ToString(), _angle); }

void RotateByNode::OnEnter() {
    _startAngle = Animator()->transform().localEulerAngles().y;
    _startTime = Game::Core::Timer::time();
    _time = _angle / _enemyController->RotationSpeed();
    _enemyController->View().Walk();
}

void RotateByNode::Process() {
    // With 120 degrees at 60 degrees per second _time is 2, so after 0.5 s t is 0.25 and 30
    // degrees are done.
    float t = (Game::Core::Timer::time() - _startTime) / _time;
    if (std::isnan(t)) t = 0.0f;  // an angle of 0 in its entry frame: nothing elapsed yet
    t = std::clamp(t, 0.0f, 1.0f);
    Animator()->transform().SetLocalEulerAngles({0.0f, _startAngle + _angle * t, 0.0f});
    if (t >= 1.0f) NextNode();
}

void RotateByNode::OnDispose() {
    if (_enemyController) _enemyController->View().Idle();
}

}  // namespace Game::Enemy
