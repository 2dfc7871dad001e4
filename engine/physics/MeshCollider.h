#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine::physics {

// Triangle soup in local units: every three indices make one triangle.
struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
};

// A static triangle mesh (level geometry). The object may move; the triangles may not:
// to change them assign a new mesh (the collider compares the pointer, not the contents).
// Triangles have no inside: rays and overlaps hit either face.
class MeshCollider : public Collider {
public:
    std::shared_ptr<const TriangleMesh> mesh;

protected:
    detail::ShapeFields DescribeShape() const override;
};

}  // namespace engine::physics
