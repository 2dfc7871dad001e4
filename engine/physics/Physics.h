#pragma once
// Physics: the global layer collision matrix and static-style queries on the current world
// (World::Current(); the same queries with an explicit world are methods of PhysicsWorld).
//
// Queries test the colliders registered with the world's PhysicsWorld (enabled colliders on
// active objects), hit triggers unless asked not to, and answer "no hit" for a zero
// direction, a non-positive distance or any non-finite input. A ray or line that starts
// inside a box, sphere or capsule does not hit that collider. Nothing is allocated per call
// once the world's scratch buffers have grown to the largest result seen.
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/physics/Layers.h"

namespace engine::physics {

class Collider;

// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction : uint8_t { Collide, Ignore };

// One ray or line hit. Transient: the collider pointer is valid until the end of the frame.
struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0.0f};       // world point on the collider's surface
    Vec3 normal{0.0f};      // unit world surface normal, facing the ray's origin
    float distance = 0.0f;  // world units from the ray's origin (line: from its start)
};

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

class Physics {
public:
    // Collision matrix (global: every world, every object on the layers). All pairs collide
    // until ignored. Layers outside 0..31 are logged and ignored.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Mask of the layers that collide with the given one (kAllLayers for an unknown number).
    static uint32_t GetLayerCollisionMask(int layer);
    // Every pair collides again (tests restore the matrix with it).
    static void ResetLayerCollisionMatrix();

    // Queries on World::Current() (see PhysicsWorld for the contracts).
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        uint32_t layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, uint32_t layerMask = kAllLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool Linecast(const Vec3& start, const Vec3& end, uint32_t layerMask = kAllLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static int OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results,
                             uint32_t layerMask = kAllLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& results,
                             uint32_t layerMask = kAllLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static int OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                          std::span<Collider*> results, uint32_t layerMask = kAllLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static int OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                          std::vector<Collider*>& results, uint32_t layerMask = kAllLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool CheckSphere(const Vec3& center, float radius, uint32_t layerMask = kAllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool CheckBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation = math::kIdentity,
                         uint32_t layerMask = kAllLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
};

}  // namespace engine::physics
