#pragma once
// CageGlow: lights the glow under a caught hider's cage while a hider that may rescue it is
// within `reach`, pulsing faster the closer the rescuer comes; dark otherwise, and whenever
// the cage is hidden. It only shows what the rescue rule will do; it decides nothing.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine { class SceneObject; }
class Hider;

class CageGlow : public engine::Component {
public:
    engine::Ref<Hider> hider;               // the caged hider
    engine::Ref<engine::SceneObject> cage;  // shown while caught
    engine::Ref<engine::SceneObject> glow;  // the light, switched here
    float reach = 2.5f;                     // units from the caged hider

    // The nearest free hider of the match that may rescue, or nullptr; `distance` gets its distance.
    Hider* NearestRescuer(float* distance = nullptr) const;

    void Update() override;

private:
    float phase_ = 0.0f;
    engine::Vec3 baseScale_{0.0f};  // the glow's scale when first lit
};
