/*
 * Ties colliders and rigidbodies to the world's physics system and turns each collider type's
 * fields into a common shape description. Enabling a collider registers it and disabling
 * unregisters it, while rigidbodies only flag that the set of bodies changed.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/ColliderBody.h"

namespace engine::physics {

Collider::Collider() = default;

Collider::~Collider() {
    // Normally OnDisable has unregistered it; this covers a collider freed without it.
    if (physics_) physics_->Unregister(*this, false);
}

// Searched afresh on each call rather than cached, so the answer follows changes in the hierarchy.
Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

void Collider::OnEnable() { PhysicsWorld::Of(world()).Register(*this); }

void Collider::OnDisable() {
    if (physics_) physics_->Unregister(*this);
}

detail::ShapeFields BoxCollider::DescribeShape() const {
    return {.kind = detail::ShapeKind::Box, .size = size};
}

detail::ShapeFields SphereCollider::DescribeShape() const {
    return {.kind = detail::ShapeKind::Sphere, .size = Vec3(radius, 0, 0)};
}

// Packs radius into x and full tip-to-tip height into y; the defaults give (0.5, 2, 0) along axis
// 1.
detail::ShapeFields CapsuleCollider::DescribeShape() const {
    return {.kind = detail::ShapeKind::Capsule, .axis = direction, .size = Vec3(radius, height, 0)};
}

detail::ShapeFields MeshCollider::DescribeShape() const {
    // Passes a raw pointer, so the description doesn't keep the mesh alive.
    return {.kind = detail::ShapeKind::Mesh, .size = Vec3(0.0f), .mesh = mesh.get()};
}

// Without a physics system there is nothing to flag, so the null result is skipped.
void Rigidbody::OnEnable() {
    if (auto* p = world().FindSystem<PhysicsWorld>()) p->MarkBodiesChanged();
}

void Rigidbody::OnDisable() {
    if (auto* p = world().FindSystem<PhysicsWorld>()) p->MarkBodiesChanged();
}

}  // namespace engine::physics
