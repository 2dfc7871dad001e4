/*
 * Drives the player's unit from the timer: Initialize hooks OnTick, which tries a catch first and
 * then turns and moves the unit by the stick. Injection must come before Initialize, which
 * dereferences the controller and timer. Dispose unhooks the tick and clears the flag OnTick
 * rereads after a kill.
 */
#include "loop2/control/PlayerLiveState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "loop2/config/GameConfig.h"
#include "loop2/control/GameManager.h"
#include "loop2/control/PlayerController.h"
#include "loop2/control/PlayerLinks.h"
#include "loop2/core/Timer.h"
#include "loop2/units/UnitView.h"

namespace Game::Player::States {

namespace {
constexpr float kMaxSpeed = 4.0f;  // units per second, whatever the stick and Speed
}

void PlayerLiveState::Initialize() {
    _joystick = _view;
    _transform = &_playerController->View().transform();
    _timer->TICK += Utils::Action<>::Bind<&PlayerLiveState::OnTick>(this);
    _subscribed = true;
}

void PlayerLiveState::Dispose() {
    if (!_subscribed) return;
    _subscribed = false;
    if (_timer) _timer->TICK -= Utils::Action<>::Bind<&PlayerLiveState::OnTick>(this);
}

void PlayerLiveState::OnTick() {
    UnitView& unit = _playerController->View();
    if (engine::physics::Collider* victim = _playerController->RaycastVictim()) {
        if (UnitView* seen = victim->gameObject().GetComponentInParent<UnitView>()) _gameManager->Kill(*seen);
        // The state manager keeps a left state until a later switch, so this member is still
        // readable here.
        if (!_subscribed) return;  // the kill ended this state
    }

    if (!_joystick->StickTouched()) {
        unit.Idle();
        return;
    }
    unit.Walk();
    const engine::Vec2 stick = _joystick->StickValue();
    const float h = stick.x, v = stick.y;
    const float dt = unit.world().time().deltaTime;

    // With h first, stick up gives 0 degrees and right gives 90.
    const float target = glm::degrees(std::atan2(h, v));
    const float yaw0 = unit.Rotation();
    const float delta0 = engine::math::DeltaAngle(yaw0, target);

    const engine::Vec3 move = _transform->forward() * v + _transform->right() * h;
    const float s = glm::dot(move, move);

    // Capping at 1 keeps a long frame from turning past the target.
    const float t = std::clamp(s * _config->GetValue(Game::Config::GameParam::AngleLerpFactor) * dt, 0.0f, 1.0f);
    unit.SetRotation(yaw0 + t * engine::math::DeltaAngle(yaw0, target));

    // Uses the angle before the turn: 45 degrees off gives 0.5, so full stick with Speed 6 moves
    // at 3; aligned, 6 is capped to 4.
    const float alignment = 1.0f - std::min(std::fabs(delta0) / 90.0f, 1.0f);
    const float speed =
        std::min(std::sqrt(s) * alignment * _config->GetValue(Game::Config::GameParam::Speed), kMaxSpeed);
    engine::Vec3 facing = _transform->forward();
    facing.y = 0.0f;
    const float length = glm::length(facing);
    // Avoids dividing by zero when the facing has no horizontal part; the turn above still stands.
    if (length <= 1e-6f || speed <= 0.0f) return;
    _transform->SetPosition(_transform->position() + facing / length * (speed * dt));
}

}  // namespace Game::Player::States
