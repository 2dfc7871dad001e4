/*
 * Holds a graph state until a game-clock deadline set on entry. The rotating variant reuses that
 * deadline and adds a capped turn per frame, so time can run out before the unit faces the sound.
 */
#include "loop2/enemy/TimeNode.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "loop2/control/EnemyController.h"
#include "loop2/core/Timer.h"
#include "loop2/units/UnitView.h"

namespace Game::Enemy {

std::string TimeNode::ToString() const { return fmt::format("{} Time: {}", Node::ToString(), _time); }

void TimeNode::OnEnter() { _endTime = Game::Core::Timer::time() + _time; }

void TimeNode::Process() {
    if (Game::Core::Timer::time() > _endTime) {
        Completed();
        NextNode();
    }
}

void RotateToPlayerNode::OnEnter() {
    TimeNode::OnEnter();
    if (!_enemyController->HasHeardVictim()) NextNode();  // nothing to turn toward
}

void RotateToPlayerNode::Process() {
    TimeNode::Process();
    UnitView& unit = _enemyController->View();
    const engine::Vec2 p = unit.Position();
    const engine::Vec2 h = _enemyController->LastHearVictim();
    // Yaw 0 faces the plane's +y and 90 faces +x: for a sound straight along +x, atan2 gives 180
    // degrees, so the target is 90.
    const float target = -glm::degrees(std::atan2(p.y - h.y, p.x - h.x)) + 270.0f;
    const float yaw = unit.Rotation();
    const float delta = engine::math::DeltaAngle(yaw, target);
    const float step = unit.world().time().deltaTime * _enemyController->RotationSpeed();
    // Clamping the signed difference makes the last step land on the target instead of swinging
    // past it.
    unit.SetRotation(yaw + std::clamp(delta, -step, step));
}

}  // namespace Game::Enemy
