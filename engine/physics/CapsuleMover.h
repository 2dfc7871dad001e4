#pragma once
// CapsuleMover: a character controller. An upright capsule (it keeps its axis on world Y
// whatever the object's rotation) that Move slides along the colliders it meets, by convex
// sweeps against non-trigger colliders whose layers collide with the mover's object layer.
// It is also a collider itself (for queries and trigger contacts; never a trigger).
//
//   auto& mover = hero.AddComponent<CapsuleMover>();
//   mover.center = {0, 0.4f, 0}; mover.radius = 0.25f; mover.height = 0.8f;
//   mover.SimpleMove(forward * speed);   // every frame: walks along the ground, with gravity
//   if (mover.isGrounded()) ...
#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine::physics {

// What the last Move touched.
enum CollisionFlags : uint8_t { kCollidedNone = 0, kCollidedSides = 1, kCollidedAbove = 2, kCollidedBelow = 4 };

class CapsuleMover : public Collider {
public:
    float radius = 0.5f;      // world units (> 0)
    float height = 2.0f;      // full height tip to tip, world units (>= 2 x radius)
    float slopeLimit = 45.0f; // degrees from horizontal: steeper surfaces act as walls
    float stepOffset = 0.3f;  // highest ledge walked onto without climbing, world units
    float skinWidth = 0.08f;  // gap kept between the capsule and what it touches (> 0)

    // Moves by a world displacement, sliding along what it hits; the object's position ends
    // where the capsule stopped. Returns what was touched. Non-finite input does nothing.
    uint8_t Move(const Vec3& displacement);
    // Moves at a horizontal velocity (units per second; the y part is ignored) for this
    // frame's delta time, adding gravity while airborne and hugging the ground on the way
    // down slopes and steps. Returns isGrounded().
    bool SimpleMove(const Vec3& velocity);

    // The last Move ended standing on something.
    bool isGrounded() const { return grounded_; }
    // Displacement of the last Move divided by that frame's delta time (units per second).
    Vec3 velocity() const { return velocity_; }
    uint8_t collisionFlags() const { return flags_; }

protected:
    detail::ShapeFields DescribeShape() const override;

private:
    bool grounded_ = false;
    uint8_t flags_ = kCollidedNone;
    float verticalSpeed_ = 0.0f;
    Vec3 velocity_{0.0f};
};

}  // namespace engine::physics
