#pragma once
// PaintPuddle: a puddle of paint on the floor. While a character stands in it no footprints
// are placed; when it walks out, its footprint controller starts with the puddle's colour
// and durations (FootStepParticleController.h). At its first frame the puddle shows its
// colour through its renderer's own property block ("_Color"), so puddles sharing a
// material keep their own colours.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine::physics { class Collider; }
namespace engine::render { class MeshRenderer; }

class PaintPuddle : public engine::Component {
public:
    engine::Ref<engine::render::MeshRenderer> renderer;
    engine::Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // paint colour (RGBA)
    float fadeDuration = 5.0f;   // seconds each footprint lives
    float stickDuration = 3.0f;  // seconds until footprints are fully transparent

    // "_Color" = color in the renderer's property block (read, set, write back).
    void UpdateMaterialProperty();

    void Start() override;
    void OnTriggerEnter(engine::physics::Collider& other) override;
    void OnTriggerExit(engine::physics::Collider& other) override;
};
