#pragma once
// Internal: the Bullet collision world of a PhysicsWorld and the scratch state of its
// queries and trigger pass.
#include <btBulletCollisionCommon.h>

#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/ColliderBody.h"
#include "engine/physics/detail/ColliderIndex.h"

namespace engine::physics {

struct PhysicsWorld::Impl {
    // Keeps out of the broadphase's pair cache the pairs whose two objects are known not to
    // handle trigger contacts (the trigger pass would skip them anyway): a crowd's triggers
    // touching each other and the floor would otherwise be looked up again every step.
    struct DeafPairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };

    DeafPairFilter deafPairs;  // outlives the broadphase that calls it
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};

    // The broadphase keeps each moving collider's box fattened by gDbvtMargin and re-files it
    // (a tree update plus a search for new pairs) only when the collider leaves that box.
    // Bullet's 0.05 is less than a walking character covers in a frame, so every step re-filed
    // every character; half a unit lets most steps pass with a containment check (a wider box
    // saves no more: each one re-filed meets more neighbours and rays pass more boxes). Only
    // cost changes: the broadphase merely proposes candidates, and every ray, overlap and
    // trigger pair is decided by the exact shape tests, results ordered by registration id.
    // The new pairs of a re-filed box are searched at once, not deferred to the step's pair
    // pass (that walks both whole trees every step, which costs more here).
    static constexpr btScalar kTreeMargin = 0.5f;

    Impl() {
        // Bullet reads the margin from one global (ours are the only broadphases): set once,
        // before the first world's broadphase is used.
        [[maybe_unused]] static const bool marginSet = (gDbvtMargin = kTreeMargin, true);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&deafPairs);
    }

    struct Contact {
        uint64_t a = 0, b = 0;  // registration ids, a < b
        Ref<Collider> ca, cb;
        uint8_t entered = 0;    // bit 1: side a got its enter, bit 2: side b
    };
    std::vector<Contact> contacts;  // sorted by (a, b)
    static Contact* FindContact(std::vector<Contact>& list, uint64_t a, uint64_t b);
    std::vector<Contact> next;
    struct Event {
        uint64_t a, b;
        Ref<Collider> ca, cb;
        bool enter;
        uint8_t sides;  // exits: the sides that got the enter
    };
    std::vector<Event> events;
    std::vector<Collider*> candidates;
    // The registered colliders of each followed transform (for the per-query sync).
    detail::ColliderIndex byTransform;
    // Each collider's layer bit is copied into its Bullet object (user index 2, beside the
    // pointer every candidate reads anyway), so a query turns away what its layer mask excludes
    // without reaching the collider and its object: in a dense crowd most of a ground ray's
    // candidates are other characters. Re-copied for all whenever any object changed layer.
    uint64_t layersSeen = ~uint64_t(0);
    void RefreshLayerBits(const std::vector<Collider*>& colliders);

    // The broadphase keeps two trees: a collider goes into the moving one when it is added or
    // its box is set, and back to the resting one STAGECOUNT pair passes after that. In a
    // crowd the moving tree is full of characters that ground and sight rays never ask for, so
    // a query whose layer mask holds no layer touched within the last few passes walks only
    // the resting tree (what it skips could not have passed the mask).
    static constexpr uint64_t kMovingTreePasses = btDbvtBroadphase::STAGECOUNT + 1;  // one to spare
    uint64_t pairPasses = 0;
    std::array<uint64_t, 32> layerTouched{};  // pairPasses + 1 at the last touch; 0: never
    void AddObject(detail::ColliderBody& body, int group);
    // Moved colliders a query's layer mask left out of its sync, by layer (see SyncMovedFor).
    std::array<std::vector<Collider*>, 32> pendingByLayer;
    void FileWaiting(Collider& collider);
    void DropWaiting(Collider& collider);
    void Touched(const btCollisionObject& object);
    void TouchAllLayers() { layerTouched.fill(pairPasses + 1); }
    bool MovingTreeMayHold(uint32_t layerMask) const;
    // The broadphase's ray and box walks, skipping the moving tree when the mask allows.
    void RayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback, uint32_t layerMask);
    void AabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback,
                  uint32_t layerMask);
    btAlignedObjectArray<const btDbvtNode*> rayStack;
    size_t addedSinceOptimize = 0;  // registrations since the trees were last rebuilt
    int optimizeInSteps = 0;        // countdown to the next rebuild (0: none due)

    // True when the two objects' shapes touch (Bullet's convex/concave pair tests).
    bool ConvexOverlap(btCollisionObject& a, btCollisionObject& b);

    struct QueryShape {
        detail::WorldShape shape;
        btVector3 aabbMin, aabbMax;
    };
    // Fills candidates with the colliders touching the query shape, in registration order.
    int RunOverlap(const QueryShape& q, btCollisionShape& btShape, uint32_t layerMask, QueryTriggerInteraction triggers);
};

namespace detail {
// The layer bits copied by RefreshLayerBits: a collider whose bit is not in the mask is out.
// (An object without a copy holds -1, all bits, and goes on to the full test.)
inline bool MayBeInMask(const btCollisionObject& object, uint32_t layerMask) {
    return (static_cast<uint32_t>(object.getUserIndex2()) & layerMask) != 0;
}
inline void CopyLayerBit(btCollisionObject& object, const Collider& c) {
    object.setUserIndex2(static_cast<int>(Layers::Bit(c.gameObject().layer())));
}
// The filter every query applies: layer in the mask, triggers as asked.
inline bool QueryAccepts(const Collider& c, uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (!(layerMask & Layers::Bit(c.gameObject().layer()))) return false;
    return !(c.isTrigger && triggers == QueryTriggerInteraction::Ignore);
}
}  // namespace detail

}  // namespace engine::physics
