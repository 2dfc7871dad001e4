#pragma once
// The match driver's camera angles: a pitch of the camera about the world X axis, and the
// direction a rotation looks along (the rotation applied to +Z). The driver stands the
// camera behind its target along that direction, at the distance of the screen it frames.
//
//   const engine::Quat rotation = CameraPitch(45.0f);
//   const engine::Vec3 position = target - CameraForward(rotation) * 30.0f;
#include "engine/core/MathUtil.h"

inline engine::Quat CameraPitch(float degrees) {
    return glm::angleAxis(glm::radians(degrees), engine::math::kRight);
}
inline engine::Vec3 CameraForward(const engine::Quat& rotation) { return rotation * engine::math::kForward; }
