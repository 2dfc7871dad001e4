#pragma once
// PhysicsWorld: the world system that owns the collision world (Bullet's collision world
// only, no dynamics), keeps the registered colliders in step with their transforms and, in
// every physics step (FramePhase::FixedStep, after the FixedUpdate hooks), reports trigger
// contacts.
//
// Sync: a collider is re-posed only when its transform's version or its shape fields
// changed. Every physics step and SyncTransforms check both for every collider. With
// autoSyncTransforms (the default) every query first re-syncs the colliders registered since
// the last step and those on the query's layers that moved during the last half second of
// physics steps, so moving things are seen where they are now (one on other layers waits for
// a query that can see it, or the next step); the transforms report their changes, so a
// query costs nothing for what did not move. Resting colliders (level geometry) are not
// re-synced per query: one that is moved or resized after resting shows from the next
// physics step or SyncTransforms. Without autoSyncTransforms queries see the state of the last physics step
// or SyncTransforms call.
//
// Trigger contacts: after each step the overlapping pairs are compared with the previous
// step's. A pair counts when at least one side is a trigger, at least one side has an
// attachedRigidbody or is a CapsuleMover, their layers collide (Physics collision matrix),
// they do not belong to the same body, and a component of either object may handle trigger
// contacts (Component::mayHandleTriggers). OnTriggerEnter/OnTriggerExit(other) go to the
// active-and-enabled components of both objects, lower registration id first, exits before
// enters, pairs in registration order. A collider that is disabled, deactivated or
// destroyed while in a pair sends the exits at once (from its OnDisable).
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace engine::physics {

class Collider;
class CapsuleMover;

class PhysicsWorld : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    static PhysicsWorld& Of(World& world) { return world.GetSystem<PhysicsWorld>(); }

    // Queries first re-sync the recently moving colliders (one version check each).
    bool autoSyncTransforms = true;
    // Gravity of CapsuleMover::SimpleMove, units per second squared.
    Vec3 gravity{0.0f, -9.81f, 0.0f};

    // Nearest hit along the ray within maxDistance. direction need not be unit length.
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                 uint32_t layerMask = kAllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // Nearest hit on the segment start..end (no hit when start == end).
    bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, uint32_t layerMask = kAllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // Colliders touching or inside the sphere / oriented box, in registration order. The span
    // overload writes at most results.size() and returns the number written; the vector
    // overload clears it, fills it (reusing its capacity) and returns the count.
    int OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results, uint32_t layerMask = kAllLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& results,
                      uint32_t layerMask = kAllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    int OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation, std::span<Collider*> results,
                   uint32_t layerMask = kAllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    int OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                   std::vector<Collider*>& results, uint32_t layerMask = kAllLayers,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    bool CheckSphere(const Vec3& center, float radius, uint32_t layerMask = kAllLayers,
                     QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    bool CheckBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation = math::kIdentity,
                  uint32_t layerMask = kAllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // Re-poses every collider whose transform or shape fields changed since its last sync.
    void SyncTransforms();
    // Re-poses the colliders registered since the last full sync and the recently moving ones
    // whose transform moved.
    void SyncMoved();

    // Registered colliders (enabled, on active objects), in registration order.
    const std::vector<Collider*>& colliders() const { return colliders_; }
    // Trigger pairs currently inside each other.
    int triggerPairCount() const;

    void RunPhase(FramePhase phase, World& world) override;

private:
    friend class Collider;
    friend class CapsuleMover;
    friend class Rigidbody;
    struct Impl;

    void Register(Collider& collider);
    void Unregister(Collider& collider, bool notify = true);
    void MarkBodiesChanged() { bodiesChanged_ = true; }
    void SyncOne(Collider& collider, bool force);
    // The per-query sync for a query that sees only layerMask: moved colliders on other layers
    // wait (by layer) for a query that can see them or for the next full sync.
    void SyncMovedFor(uint32_t layerMask);
    void SyncPending(uint32_t layerMask);
    // What every query does first: the per-query sync (when on) and current layer bits.
    void PrepareQuery(uint32_t layerMask);
    void RefreshIfNoLongerDeaf(Collider& collider);
    void StepTriggers();

    World& world_;
    std::unique_ptr<Impl> impl_;
    std::vector<Collider*> colliders_;
    // Parallel to colliders_: their transforms and the versions last synced (a dense scan).
    std::vector<const Transform*> transforms_;
    std::vector<unsigned> versions_;
    std::vector<uint64_t> lastMoved_;  // full-sync number at which each last moved
    std::vector<Collider*> fresh_;     // registered since the last full sync
    TransformChanges changes_;         // followed transforms moved since the last sync
    uint64_t fullSyncs_ = 0;
    uint64_t nextId_ = 1;
    bool bodiesChanged_ = false;
};

}  // namespace engine::physics
