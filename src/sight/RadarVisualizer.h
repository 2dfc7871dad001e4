#pragma once
// RadarVisualizer: the seeker's sight cone drawn on the level. The match driver sets the
// seeker as its target when the seeker's match starts and shows its object; clearing a
// level hides the object again. Display only: catching and hearing are decided by the
// characters.
//
// What it does now: follows the target every frame (its object takes the target's position
// plus `offset` and the target's rotation). The depth camera and the cone drawing are added
// by the sight work.
//
//   radar.SetTarget(&seeker.transform());
//   radar.gameObject().SetActive(true);
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine { class Transform; }

class RadarVisualizer : public engine::Component {
public:
    // Added to the target's position when following it.
    engine::Vec3 offset{0.0f};
    int textureWith = 512;     // depth image size in pixels (spelled so)
    int textureHeight = 256;
    float fov = 60.0f;         // half-angle of the cone, degrees
    bool isTargetAvailable = false;

    // Follows target from now on; a missing target is ignored (the previous one stays).
    void SetTarget(engine::Transform* target);
    void SetTarget(engine::Transform& target) { SetTarget(&target); }
    // The followed object, or nullptr.
    engine::SceneObject* target() const { return target_.get(); }

    void Update() override;

private:
    engine::Ref<engine::SceneObject> target_;
};
