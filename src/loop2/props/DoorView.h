#pragma once
// Game::DoorView: a swinging door leaf that units push open as they walk through it, and that
// swings back with a damped oscillation. Every physics step:
//   - the door's line (its box's local x extent through the box centre, hinge end first) is
//     cast against "Default" and "Victim" (triggers ignored), hinge to tip, then tip to hinge;
//   - a capsule hit (a unit) snaps the door to point _angleOffset degrees past the unit, on the
//     side away from it, never more than 90 degrees from rest, and raises COLLISION;
//   - otherwise, while the last pusher is within _box size.x + 0.8 of the hinge, the door holds;
//   - otherwise it swings: amplitude x _speedFading per step, phase + _lerpFactor x step, yaw =
//     rest - amplitude x cos(phase), so it leaves the pushed position without a jump.
// Scene choices: the door's own box must not be hit by its casts (make it a trigger, or put the
// door on a layer outside "Default"/"Victim"); the leaf's pivot is at the hinge end.
//
//   auto& door = leaf.AddComponentWith<Game::DoorView>([&](Game::DoorView& d) {
//       d.Configure({.box = &box, .angleOffset = 30, .lerpFactor = 6, .speedFading = 0.97f});
//   });
//   door.COLLISION += Utils::Action<engine::physics::Collider&>::Bind<&Steps::OnDoor>(&steps);
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "loop2/core/OneListener.h"

namespace engine::physics {
class BoxCollider;
class Collider;
}  // namespace engine::physics

namespace Game {

struct DoorSettings {
    engine::physics::BoxCollider* box = nullptr;  // the leaf's box; null: the object's own
    float angleOffset = 30.0f;                    // degrees past the pushing unit
    float lerpFactor = 6.0f;                      // radians per second of the free swing
    float speedFading = 0.97f;                    // amplitude factor per physics step [0, 1]
};

class DoorView : public engine::Component {
    Game::Core::OneListener<engine::physics::Collider&> _collision;

public:
    // Raised with the collider of the unit that pushed the door (once per pushing step).
    Game::Core::Event<engine::physics::Collider&> COLLISION{_collision};

    // Reach around a pushing unit, world units.
    static constexpr float kColliderRadius = 0.8f;

    // Call before the component is created (in AddComponentWith's init).
    void Configure(const DoorSettings& settings);

    void OnCreate() override;
    void FixedUpdate() override;

    // 1 or -1: the side of the line start..end on which position lies, in the horizontal plane.
    static int DirectionPointByTheLine(const engine::Vec3& position, const engine::Vec3& start,
                                       const engine::Vec3& end);

    // Current deflection from rest (degrees), phase of the free swing (radians), rest yaw.
    float deflection() const { return _speed; }
    float phase() const { return _angle; }
    float restYaw() const { return _startAngle; }

private:
    engine::Ref<engine::physics::BoxCollider> _box;
    float _angleOffset = 30.0f;
    float _lerpFactor = 6.0f;
    float _speedFading = 0.97f;
    float _speed = 0.0f;
    float _angle = 0.0f;
    float _startAngle = 0.0f;
    engine::Ref<engine::SceneObject> _lastDetectedCollisionTarget;
    uint32_t _layerMask = 0;
};

}  // namespace Game
