#pragma once
// Internal: the Bullet side of one registered collider and its world-space shape.
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine::physics::detail {

// World-space shape read by the analytic ray and overlap tests.
struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    Vec3 center{0.0f};
    Quat rotation{1, 0, 0, 0};
    Vec3 halfExtents{0.5f};  // box
    float radius = 0.0f;     // sphere, capsule
    Vec3 axis{0, 1, 0};      // capsule: unit axis
    float halfSegment = 0.0f;  // capsule: half the distance between the cap centres
};

struct ColliderBody {
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    // Triangle data of a mesh shape (Bullet reads it in place).
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;

    WorldShape world;
    ShapeFields fields;      // as last synced
    Vec3 center{0.0f};       // as last synced
    Vec3 scale{1.0f};        // lossy scale as last synced
    unsigned version = 0;
    bool synced = false;
    Rigidbody* rigidbody = nullptr;  // cached attachedRigidbody
    uint64_t hierarchySeen = 0;      // HierarchyChangeCount when it was looked up
    bool mover = false;              // the collider is a CapsuleMover (its type never changes)
    int group = 0;                   // broadphase filter group it was added with (0: not yet)
    bool recentlyMoving = false;     // moved within the last few full syncs: re-synced per query
    int pendingLayer = -1;           // waiting in that layer's list for a sync (-1: not waiting)
    size_t pendingIndex = 0;         // its place in that list
    // The object's components when they were last all found not to handle trigger contacts
    // (count and last one: components are only appended); 0 while unknown or some may.
    size_t deafComponents = 0;
    const Component* deafLast = nullptr;
};

struct ColliderAccess {
    static ColliderBody& Body(const Collider& c) { return *c.body_; }
};
inline ColliderBody& BodyOf(const Collider& c) { return ColliderAccess::Body(c); }

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }

inline Collider* ColliderOf(const btCollisionObject* object) {
    return object ? static_cast<Collider*>(object->getUserPointer()) : nullptr;
}

}  // namespace engine::physics::detail
