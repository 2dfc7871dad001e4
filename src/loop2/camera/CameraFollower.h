#pragma once
// Game::Camera::CameraFollower: the camera rig of the second loop. It frames the level from its
// default position (where the rig stood when it was created) and follows the player's unit,
// keeping the rig's default position as the camera's offset from the target.
//
//   follower.ResetToDefaultPosition();
//   follower.ZoomTo(88, 0);               // field of view at once (the menu)
//   follower.SetTarget(&unit.transform()); // follows; SetTarget(nullptr) stops following
//   follower.ZoomTo(60, 1);               // over ZoomDuration seconds
//
// Every frame while following (after all updates): with f = lerpFactor clamped to [0, 1] the
// rig moves f of the way towards target + offset, the result is kept within Radius of the
// world origin, and the rig moves f of the way towards that clamped point. The smoothing is
// per frame (not per second). Zoom is the field of view (degrees) of the main camera: the
// Camera on the rig, else the scene's main camera.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine::render {
class Camera;
}

namespace Game::Camera {

class CameraFollower : public engine::Component {
public:
    // Scene data.
    float lerpFactor = 0.1f;   // per frame, [0, 1]
    float Radius = 50.0f;      // world units from the origin
    float ZoomDuration = 1.0f; // seconds of a full zoom (duration 1)

    void OnCreate() override;
    void LateUpdate() override;

    void ResetToDefaultPosition();
    // Follows the target (its transform's object must outlive the following or be destroyed
    // with it); null stops following.
    void SetTarget(engine::Transform* target);
    // Tweens the field of view to zoom over ZoomDuration x duration seconds; duration 0 sets
    // it at once.
    void ZoomTo(float zoom, float duration);

    float Zoom() const;
    engine::Transform* player() const { return _player ? &_player->transform() : nullptr; }
    const engine::Vec3& defaultPosition() const { return _defaultPosition; }
    const engine::Vec3& difference() const { return _difference; }

private:
    engine::render::Camera* MainCamera() const;
    void SetZoom(float value);

    engine::Ref<engine::SceneObject> _player;
    engine::Vec3 _difference{0.0f};
    engine::Vec3 _startPos{0.0f};
    engine::Vec3 _clampedPosition{0.0f};
    engine::Vec3 _defaultPosition{0.0f};
};

}  // namespace Game::Camera
