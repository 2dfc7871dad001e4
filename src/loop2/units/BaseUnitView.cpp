/*
 * Converts between a unit's 3D transform and flat coordinates, where the second component is world
 * z; it also names the animation states.
 */
#include "loop2/units/BaseUnitView.h"

#include "engine/core/Transform.h"
#include "loop2/units/AnimationType.h"

namespace Game {

const char* AnimationStateName(AnimationType type) {
    switch (type) {
        case AnimationType::Idle: return "Idle";
        case AnimationType::Walk: return "Walk";
        case AnimationType::Died: return "Died";
    }
    // Reached only by a value outside the enumerators.
    return "Idle";
}

engine::Vec2 BaseUnitView::Position() const {
    const engine::Vec3 p = transform().position();
    return {p.x, p.z};
}

void BaseUnitView::SetPosition(const engine::Vec2& position) { transform().SetPosition({position.x, 0.0f, position.y}); }

float BaseUnitView::Rotation() const { return transform().localEulerAngles().y; }

// Pitch and roll are reset to zero, and the yaw is relative to the parent.
void BaseUnitView::SetRotation(float yaw) { transform().SetLocalEulerAngles({0.0f, yaw, 0.0f}); }

}  // namespace Game
