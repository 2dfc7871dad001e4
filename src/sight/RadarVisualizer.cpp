#include "sight/RadarVisualizer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

void RadarVisualizer::SetTarget(engine::Transform* target) {
    if (!target) return;
    target_ = &target->gameObject();
    isTargetAvailable = true;
}

void RadarVisualizer::Update() {
    engine::SceneObject* t = target_.get();
    if (!t) return;
    // Characters are top-level objects, so their local pose is their world pose.
    transform().SetLocalPosition(t->transform().localPosition() + offset);
    transform().SetLocalRotation(t->transform().localRotation());
}
