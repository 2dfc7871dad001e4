#pragma once
// CameraFollowPlayer: on the game camera. After all per-frame updates, while enabled, the
// camera's local position moves toward the target's local position + offset by the fraction
// clamp(frame time x 10, 0, 1) (exponential smoothing: a frame of 0.1 s or more jumps there,
// at 60 fps it covers one sixth of the remaining distance), and the sound listener is kept on
// the target. Targets are top-level characters, so local positions are world positions.
//
//   auto& follow = camera.AddComponent<CameraFollowPlayer>();
//   follow.SetTarget(hider.gameObject(), {0, 18.79f, -6.84f});
//   follow.SetEnabled(true);
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class CameraFollowPlayer : public engine::Component {
public:
    // Followed character; nothing moves while it is empty.
    engine::Ref<engine::SceneObject> target;
    // Camera position relative to the target.
    engine::Vec3 offset{0.0f};
    // The sound listener, kept on the target; may be empty.
    engine::Ref<engine::SceneObject> audioListenerTransform;
    // The camera's own object, cached when created.
    engine::Ref<engine::SceneObject> cachedTransform;

    // Smoothing rate per second.
    static constexpr float kFollowRate = 10.0f;

    void SetTarget(engine::SceneObject& newTarget, const engine::Vec3& newOffset);

    void OnCreate() override;
    void LateUpdate() override;
};
