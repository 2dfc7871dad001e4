/*
 * Moves the camera rig after its target with per-frame smoothing and tweens the field of view.
 * OnCreate records the default position, SetTarget derives the follow offset from it, and
 * LateUpdate uses that offset until the target is cleared or destroyed. Zoom works separately, on
 * whichever camera MainCamera finds at the time of each call.
 */
#include "loop2/camera/CameraFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"

namespace Game::Camera {

void CameraFollower::OnCreate() { _defaultPosition = transform().position(); }

engine::render::Camera* CameraFollower::MainCamera() const {
    if (auto* own = gameObject().GetComponentInChildren<engine::render::Camera>()) return own;
    return engine::render::Camera::Main(world());
}

float CameraFollower::Zoom() const {
    engine::render::Camera* camera = MainCamera();
    return camera ? camera->fieldOfView : 0.0f;
}

void CameraFollower::SetZoom(float value) {
    if (engine::render::Camera* camera = MainCamera()) camera->fieldOfView = value;
}

void CameraFollower::ResetToDefaultPosition() { transform().SetPosition(_defaultPosition); }

void CameraFollower::SetTarget(engine::Transform* target) {
    SetEnabled(target != nullptr);
    if (!target) {
        _player = engine::Ref<engine::SceneObject>();
        return;
    }
    // Going back to the default first keeps the offset the same on every call; starting from the
    // current spot would add the previous target's position to it.
    transform().SetPosition(_defaultPosition);
    _player = engine::Ref<engine::SceneObject>(&target->gameObject());
    _clampedPosition = transform().position();
    _startPos = transform().position() + target->position();
    transform().SetPosition(_startPos);
    // This comes to minus the default position. With default (0, 10, -8) and target (3, 0, 2) the
    // rig starts at (3, 10, -6) and the difference is (0, -10, 8).
    _difference = target->position() - transform().position();
}

void CameraFollower::LateUpdate() {
    if (!_player) return;
    const float f = std::clamp(lerpFactor, 0.0f, 1.0f);
    engine::Transform& t = transform();
    const engine::Vec3 goal = _player->transform().position() - _difference;
    t.SetPosition(t.position() + (goal - t.position()) * f);
    _clampedPosition = t.position();
    const float distance = glm::length(_clampedPosition);
    if (distance > Radius && distance > 0.0f) _clampedPosition *= Radius / distance;
    // A soft limit: with f 0.1 and Radius 50, a rig 60 from the origin is drawn back to 59, not to
    // 50.
    t.SetPosition(t.position() + (_clampedPosition - t.position()) * f);
}

void CameraFollower::ZoomTo(float zoom, float duration) {
    // An earlier zoom still running would write the field of view against the new one.
    engine::tween::KillTweensOf(*this);
    // The tween's callbacks hold a Ref, not a bare this, so they do nothing once the rig is
    // destroyed.
    engine::Ref<CameraFollower> self(this);
    engine::tween::To([self] { return self ? self->Zoom() : 0.0f; },
                             [self](float v) {
                                 if (self) self->SetZoom(v);
                             },
                             zoom, ZoomDuration * duration)
        .SetTarget(*this);
    if (std::fabs(duration) < 1e-5f) SetZoom(zoom);
}

}  // namespace Game::Camera
