#pragma once
#include "engine/physics/Collider.h"

namespace engine::physics {

// An oriented box. size: full edge lengths in local units (each > 0), scaled by the object.
class BoxCollider : public Collider {
public:
    Vec3 size{1.0f};

protected:
    detail::ShapeFields DescribeShape() const override;
};

}  // namespace engine::physics
