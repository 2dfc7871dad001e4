#pragma once
// Internal: exact ray and overlap tests on world shapes (boxes, spheres, capsules).
#include "engine/physics/detail/ColliderBody.h"

namespace engine::physics::detail {

// Ray o + d t (d unit), 0 <= t <= maxT, against a box, sphere or capsule. A ray starting
// inside the shape does not hit it. On a hit sets t and the unit outward normal.
bool RayShape(const WorldShape& shape, const Vec3& o, const Vec3& d, float maxT, float& t, Vec3& normal);

// 1 when the shapes touch or overlap, 0 when apart, -1 when the pair has no exact test here
// (the caller falls back to Bullet's convex tests): every pair with a mesh.
int OverlapShapes(const WorldShape& a, const WorldShape& b);

// Squared distance from p to the segment a..b.
float SegmentPointDistanceSq(const Vec3& a, const Vec3& b, const Vec3& p);

}  // namespace engine::physics::detail
