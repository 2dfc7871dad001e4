#pragma once
#include "engine/physics/Collider.h"

namespace engine::physics {

// A capsule along one local axis. height is the full length tip to tip (at least 2 x radius;
// shorter reads as a sphere). radius is scaled by the larger of the other two scale axes.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 = X, 1 = Y, 2 = Z

protected:
    detail::ShapeFields DescribeShape() const override;
};

}  // namespace engine::physics
