#pragma once
#include "engine/physics/Collider.h"

namespace engine::physics {

// A sphere. radius in local units (> 0), scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

protected:
    detail::ShapeFields DescribeShape() const override;
};

}  // namespace engine::physics
