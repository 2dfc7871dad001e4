#pragma once
// Collider: base of the collision shapes attached to scene objects (BoxCollider,
// SphereCollider, CapsuleCollider, MeshCollider, CapsuleMover). While it is enabled on an
// active object it is registered with the world's PhysicsWorld: queries see it and trigger
// contacts are reported for it. Its pose follows its object's transform (world position,
// rotation and lossy scale; shear is ignored).
//
// Fields may be changed at any time; the change is picked up at the next physics step, at
// PhysicsWorld::SyncTransforms, when the object moves, or (for a collider registered this
// physics step) at the next query.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine::physics {

class PhysicsWorld;
class Rigidbody;

namespace detail {
enum class ShapeKind : uint8_t { Box, Sphere, Capsule, Mesh };
// The shape fields of a collider in one comparable record (local, unscaled units).
struct ShapeFields {
    ShapeKind kind = ShapeKind::Box;
    bool upright = false;     // keeps its axis on world Y whatever the object's rotation
    int axis = 1;             // capsule axis: 0 = X, 1 = Y, 2 = Z
    Vec3 size{1.0f};          // box: full size; sphere: x = radius; capsule: x = radius, y = height
    const void* mesh = nullptr;
    bool operator==(const ShapeFields&) const = default;
};
struct ColliderBody;
struct ColliderAccess;
}  // namespace detail

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // Centre of the shape in the object's local space.
    Vec3 center{0.0f};
    // A trigger reports enter/exit contacts and blocks no mover; queries still hit it unless
    // they ask to ignore triggers.
    bool isTrigger = false;

    // Nearest Rigidbody on this object or up its parents, or nullptr. Looked up on each call.
    Rigidbody* attachedRigidbody() const;
    // Registered with its world's physics (enabled, object active, not destroyed).
    bool isRegistered() const { return id_ != 0; }
    // Registration order number (0 while unregistered); orders results deterministically.
    uint64_t registrationId() const { return id_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The shape as the subclass's fields describe it.
    virtual detail::ShapeFields DescribeShape() const = 0;

private:
    friend class PhysicsWorld;
    friend class CapsuleMover;
    friend struct detail::ColliderAccess;

    std::unique_ptr<detail::ColliderBody> body_;
    PhysicsWorld* physics_ = nullptr;
    uint64_t id_ = 0;
};

}  // namespace engine::physics
