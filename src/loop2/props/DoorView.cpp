/*
 * Finds units crossing the door leaf and sets the leaf's yaw by one of three outcomes per physics
 * step: push, hold or swing. OnCreate records the rest yaw that the rotations are measured from,
 * so the leaf must stand at rest by then. A push stores its deflection in _speed and resets
 * _angle, and the swing starts from those two values.
 */
#include "loop2/props/DoorView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "loop2/layers/LayerUtils.h"

namespace Game {

namespace {

// Into (-180, 180]: reduce modulo 360 into [0, 360), then subtract 360 above 180.
float Wrap180(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which belongs at 0.
    if (r >= 360.0f) r -= 360.0f;
    return r > 180.0f ? r - 360.0f : r;
}

engine::Quat Yaw(float degrees) { return engine::math::FromEuler({0.0f, degrees, 0.0f}); }

}  // namespace

void DoorView::Configure(const DoorSettings& settings) {
    _box = settings.box;
    _angleOffset = settings.angleOffset;
    _lerpFactor = settings.lerpFactor;
    _speedFading = settings.speedFading;
}

void DoorView::OnCreate() {
    if (!_box) _box = gameObject().GetComponent<engine::physics::BoxCollider>();
    if (!_box) engine::Log::Warn("DoorView on '{}': no box collider; give the leaf a BoxCollider", gameObject().name());
    _startAngle = transform().eulerAngles().y;
    _layerMask = Utilities::LayerUtils::GetDoorsLayerMask();
}

int DoorView::DirectionPointByTheLine(const engine::Vec3& p, const engine::Vec3& s, const engine::Vec3& e) {
    // With start (0, 0) and end (1, 0) in x and z, a point at z = 1 gives -1 and one at z = -1
    // gives 1; a point on the line counts as 1.
    const float v = (p.x - s.x) * (e.z - s.z) - (p.z - s.z) * (e.x - s.x);
    return v < 0.0f ? -1 : 1;
}

void DoorView::FixedUpdate() {
    if (!_box) return;
    const engine::Vec3 c = _box->center;
    const engine::Vec3 size = _box->size;
    const engine::Vec3 s = transform().TransformPoint({c.x - size.x * 0.5f, c.y, c.z});
    const engine::Vec3 e = transform().TransformPoint({c.x + size.x * 0.5f, c.y, c.z});

    auto& physics = engine::physics::PhysicsWorld::Of(world());
    using engine::physics::QueryTriggerInteraction;
    engine::physics::RaycastHit hit;
    bool found = physics.Linecast(s, e, hit, _layerMask, QueryTriggerInteraction::Ignore) ||
                 physics.Linecast(e, s, hit, _layerMask, QueryTriggerInteraction::Ignore);

    // A hit on anything but a capsule, such as a box, does not push the door and falls through to
    // hold or swing.
    if (found && dynamic_cast<engine::physics::CapsuleCollider*>(hit.collider)) {
        engine::physics::Collider& unit = *hit.collider;
        _lastDetectedCollisionTarget = &unit.gameObject();
        const engine::Vec3 p = unit.transform().position();
        const float phi = glm::degrees(std::atan2(p.z - s.z, p.x - s.x));
        const int side = DirectionPointByTheLine(p, s, e);
        // With rest yaw 0, phi 10, side -1 and offset 30 the deflection is -20, so the leaf turns
        // to yaw 20.
        const float deflection =
            std::clamp(Wrap180(_startAngle + phi + static_cast<float>(side) * _angleOffset), -90.0f, 90.0f);
        _speed = deflection;
        transform().SetRotation(Yaw(_startAngle - _speed));
        _angle = 0.0f;
        _collision.Invoke(unit);
        return;
    }

    if (_lastDetectedCollisionTarget) {
        const engine::Vec3 p = _lastDetectedCollisionTarget->transform().position();
        const float reach = glm::length(engine::Vec2(p.x - s.x, p.z - s.z));
        // Holding leaves amplitude and phase untouched, so the swing later resumes where it
        // stopped.
        if (reach <= size.x + kColliderRadius) return;  // the unit is still at the door
    }

    // This step uses the amplitude before fading. After a push of 40 with factor 0.97 and a phase
    // step of 0.12, it turns the leaf by 40 x cos(0.12), about 39.7, and the next step works with
    // 38.8.
    const float amplitude = _speed;
    _speed = amplitude * _speedFading;
    _angle += _lerpFactor * world().time().fixedDeltaTime;
    transform().SetRotation(Yaw(_startAngle - amplitude * std::cos(_angle)));
}

}  // namespace Game
