/*
 * Keeps the shown number as text and, while no camera is set, leaves the rotation as it was.
 */
#include "ui/WorldCountdownText.h"

#include <string>

#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

void WorldCountdownText::SetCoutdownTime(int second, bool /*anim*/) {
    text_ = std::to_string(second);
    if (textLabel) textLabel->SetText(text_);
}

void WorldCountdownText::LateUpdate() {
    engine::SceneObject* camera = cameraTransform.get();
    if (!camera) return;
    // Without a label the component's own object is turned instead, so the rotation still has a
    // target.
    engine::Transform& label = textLabel ? textLabel->transform() : transform();
    const engine::Transform& cam = camera->transform();
    label.SetRotation(engine::math::LookRotation(-cam.forward(), cam.up()));
}
