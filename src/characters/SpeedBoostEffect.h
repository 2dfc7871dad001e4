#pragma once
// SpeedBoostEffect: the glow at the feet of a speed-boosted character. The speed booster
// enables it when a boost starts and disables it when the slow-down begins; it is meant to
// start disabled, with its two effect objects inactive. While enabled it moves the effect
// objects onto the feet after all per-frame updates, so they stay there as the pose moves.
// Every reference may be empty or outlive its object.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine { class SceneObject; }

class SpeedBoostEffect : public engine::Component {
public:
    // The objects whose transforms are meant (transforms themselves carry no handle).
    engine::Ref<engine::SceneObject> footLeftTransform;
    engine::Ref<engine::SceneObject> footRightTransform;
    engine::Ref<engine::SceneObject> vfxLeftTransform;
    engine::Ref<engine::SceneObject> vfxRightTransform;

    // Activates both effect objects.
    void OnEnable() override;
    // Deactivates each effect object that still exists.
    void OnDisable() override;
    // Each effect object to the world position of its foot.
    void LateUpdate() override;
};
