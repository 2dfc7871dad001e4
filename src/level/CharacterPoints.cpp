/*
 * Turns a place index into a spawn position; indices past count wrap round, so with six places 7
 * lands on 1.
 */
#include "level/CharacterPoints.h"

#include <cmath>

#include "engine/core/Transform.h"

engine::Vec3 CharacterPoints::GetPosition(int idx) const {
    engine::Vec3 center = transform().position();
    if (idx == -1) return center;
    float a = glm::radians(360.0f / static_cast<float>(count) * static_cast<float>(idx));
    return {center.x + std::cos(a) * radius, center.y, center.z + std::sin(a) * radius};
}
