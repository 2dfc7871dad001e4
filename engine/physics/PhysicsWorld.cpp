/*
 * Mirrors the scene's colliders into a Bullet collision world, then answers ray and overlap
 * queries from it and turns trigger overlaps into enter and exit calls. SyncOne carries a
 * collider's pose and fields to its Bullet object. A fixed step runs it for the whole list, while
 * a query runs it just for what moved on the layers it can see. Queries take candidates from the
 * broadphase trees and test them against the stored world shapes. StepTriggers builds a sorted
 * contact list and compares it with the one from the step before. The collider, transform, version
 * and last-moved arrays share one index and must be edited together.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/HierarchyChanges.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/Narrowphase.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace engine::physics {

using detail::ColliderBody;
using detail::ShapeKind;
using detail::WorldShape;

namespace {

// Broadphase filter groups: a trigger contact needs a trigger on at least one side, so pairs of
// two solid colliders (a crowd on its floor, walls, movers side by side) are never made.
constexpr int kSolidGroup = 1, kTriggerGroup = 2;
// A mover counts as solid even when its isTrigger flag is set, so it pairs with triggers but not
// with other movers or walls.
int FilterGroup(const Collider& c, bool mover) { return c.isTrigger && !mover ? kTriggerGroup : kSolidGroup; }
// Triggers accept both groups (mask 1|2 = 3) and solids accept triggers alone (mask 2). Two solids
// give 1 & 2 = 0 and are turned away.
int FilterMask(int group) { return group == kTriggerGroup ? kSolidGroup | kTriggerGroup : kTriggerGroup; }

// Longest ray the broadphase is asked about (an infinite distance is cut to this).
constexpr float kMaxRayLength = 1.0e6f;
// Floor for half extents and radii, so a zero size or a flattened scale still gives Bullet a shape
// with some volume.
constexpr float kMinExtent = 1.0e-4f;
// A collider that moved within this many full syncs (physics steps) is checked per query.
constexpr uint64_t kMovingSyncs = 25;

// NaN makes every ordered comparison false, so range checks alone could let it through. The
// queries test their vectors with this first.
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quat& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

bool IsDescendantOrSelf(const SceneObject& child, const SceneObject& ancestor) {
    return child.transform().IsChildOf(ancestor.transform());
}

// The cast needs a fully constructed object. Register stores the answer in the body's mover flag,
// so the per-step code does not repeat it.
bool IsMover(const Collider& c) { return dynamic_cast<const CapsuleMover*>(&c) != nullptr; }

// Added to a proxy's filter group while its object is known not to handle trigger contacts:
// the broadphase filter reads it from the proxies it is handed, without reaching the objects
// (no mask has the bit, so the group tests ignore it).
constexpr int kDeafGroup = 4;


// Whether a component of the collider's object may handle trigger contacts. A "no" is kept
// until a component is added to the object.
bool MayHandleTriggers(const Collider& c) {
    ColliderBody& body = detail::BodyOf(c);
    const auto& components = c.gameObject().components();
    if (components.empty()) return false;
    // The component count and the last component's address stand for the whole list. While both
    // match the remembered values, the virtual calls below are skipped.
    if (body.deafComponents == components.size() && body.deafLast == components.back().get()) return false;
    // A "yes" is not remembered: it costs a new walk each time, which ends at the first component
    // that may handle contacts.
    for (const auto& comp : components)
        if (comp->mayHandleTriggers()) return true;
    body.deafComponents = components.size();
    body.deafLast = components.back().get();
    // Marks the live proxy in place, so DeafPairFilter can refuse new pairs at once. Pairs already
    // in the cache are still turned away by the check in StepTriggers.
    if (btBroadphaseProxy* proxy = body.object.getBroadphaseHandle()) proxy->m_collisionFilterGroup |= kDeafGroup;
    return false;
}

// Known from the last look (without looking again) not to handle trigger contacts.
bool KnownDeaf(const Collider& c) {
    const ColliderBody& body = detail::BodyOf(c);
    const auto& components = c.gameObject().components();
    // The test for 0 means "nothing remembered". Together with the equal size it also proves the
    // list is not empty before back() is called.
    return body.deafComponents != 0 && body.deafComponents == components.size() &&
           body.deafLast == components.back().get();
}

// Tells the components of self about other, in one direction. Callers make a second call with the
// arguments swapped for the other side, and look both colliders up again in between.
void Deliver(Collider& self, Collider& other, bool enter) {
    SceneObject& object = self.gameObject();
    // Index loop: a hook may add components to the object.
    for (size_t i = 0; i < object.components().size(); ++i) {
        Component* comp = object.components()[i].get();
        // Asked right before each call, so a component that an earlier hook in this loop switched
        // off is passed over.
        if (!comp->isActiveAndEnabled()) continue;
        if (enter)
            comp->OnTriggerEnter(other);
        else
            comp->OnTriggerExit(other);
    }
}

// Broadphase ray walk; the narrow phase is exact for boxes, spheres and capsules and
// Bullet's triangle ray test for meshes.
struct RayQuery : btBroadphaseRayCallback {
    Vec3 o, d;
    // Serves as both the search limit and the distance of the nearest hit so far. The direction
    // has unit length, so it is in world units.
    float best;
    Collider* bestCollider = nullptr;
    Vec3 bestNormal{0.0f};
    uint32_t mask;
    QueryTriggerInteraction triggers;

    RayQuery(const Vec3& origin, const Vec3& dir, float maxT, uint32_t layerMask, QueryTriggerInteraction q)
        : o(origin), d(dir), best(maxT), mask(layerMask), triggers(q) {
        for (int i = 0; i < 3; ++i) {
            // Bullet's box test multiplies by these inverses, so a zero component gets a huge
            // finite number instead of an infinity. Direction (0, 0, -1) gives (large, large, -1)
            // and signs 0, 0, 1.
            m_rayDirectionInverse[i] = d[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0;
        }
        m_lambda_max = maxT;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // The layer test on the Bullet object comes first, so most of the work for objects on
        // other layers is avoided before the collider itself is read.
        if (!detail::MayBeInMask(*object, mask)) return true;
        Collider* c = detail::ColliderOf(object);
        if (!c || !detail::QueryAccepts(*c, mask, triggers)) return true;
        const ColliderBody& body = detail::BodyOf(*c);
        float t;
        Vec3 n;
        if (body.world.kind == ShapeKind::Mesh) {
            // The segment ends at the best distance so far, so the hit fraction is relative to
            // that and not to the full ray. With best = 20, a fraction of 0.25 means t = 5.
            btVector3 from = detail::ToBt(o), to = detail::ToBt(o + d * best);
            btCollisionWorld::ClosestRayResultCallback rc(from, to);
            btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
            btCollisionWorld::rayTestSingle(a, b, object, object->getCollisionShape(), object->getWorldTransform(), rc);
            if (!rc.hasHit()) return true;
            t = rc.m_closestHitFraction * best;
            n = glm::normalize(detail::FromBt(rc.m_hitNormalWorld));
            // Mesh triangles can be hit from behind, so the normal is turned to face the ray's
            // origin.
            if (glm::dot(n, d) > 0.0f) n = -n;
        } else if (!detail::RayShape(body.world, o, d, best, t, n)) {
            return true;
        }
        // At equal distance the collider registered first wins. The answer then does not depend on
        // the order in which the trees hand out their leaves.
        if (t < best || (t == best && (!bestCollider || c->registrationId() < bestCollider->registrationId()))) {
            best = t;
            bestCollider = c;
            bestNormal = n;
            // Lowers the broadphase limit to the new hit. The small floor keeps the limit positive
            // when the hit is at distance 0.
            m_lambda_max = std::max(t, 1e-6f);
        }
        return true;
    }
};

// Collects candidates by bounding box, layer and trigger setting only. RunOverlap must still test
// the real shapes, because a box can overlap where the shape inside it does not.
struct AabbQuery : btBroadphaseAabbCallback {
    std::vector<Collider*>& out;
    uint32_t mask;
    QueryTriggerInteraction triggers;
    AabbQuery(std::vector<Collider*>& o, uint32_t m, QueryTriggerInteraction q) : out(o), mask(m), triggers(q) {}
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!detail::MayBeInMask(*object, mask)) return true;
        Collider* c = detail::ColliderOf(object);
        if (c && detail::QueryAccepts(*c, mask, triggers)) out.push_back(c);
        return true;
    }
};

// Registration order, used to sort results and to search colliders_. The search works only while
// the collider still has its id, so Unregister clears the id afterwards.
bool ById(const Collider* a, const Collider* b) { return a->registrationId() < b->registrationId(); }

// Box, sphere and capsule sizes in w already include the object's scale. A mesh keeps its local
// vertices and gets the scale on the Bullet shape instead. The vertex and index buffers live in
// the body because Bullet reads them in place and does not copy them.
std::unique_ptr<btCollisionShape> MakeShape(ColliderBody& b, const detail::ShapeFields& f, const WorldShape& w,
                                            const Vec3& scale, const Collider& owner) {
    switch (w.kind) {
        case ShapeKind::Box: {
            auto box = std::make_unique<btBoxShape>(detail::ToBt(w.halfExtents));
            float minHalf = std::min({w.halfExtents.x, w.halfExtents.y, w.halfExtents.z});
            // The margin shrinks with thin boxes so it cannot use up the whole thickness: a
            // smallest half extent of 0.02 gives a margin of 0.005. From 0.16 upwards it stays at
            // 0.04.
            box->setMargin(std::min(0.04f, 0.25f * minHalf));
            return box;
        }
        case ShapeKind::Sphere: return std::make_unique<btSphereShape>(w.radius);
        case ShapeKind::Capsule: {
            // Bullet's capsule height is the distance between the cap centres, without the caps.
            // Radius 0.5 and total height 2 give halfSegment 0.5 and h = 1.
            float h = 2.0f * w.halfSegment;
            if (f.axis == 0) return std::make_unique<btCapsuleShapeX>(w.radius, h);
            if (f.axis == 2) return std::make_unique<btCapsuleShapeZ>(w.radius, h);
            return std::make_unique<btCapsuleShape>(w.radius, h);
        }
        case ShapeKind::Mesh: {
            // The array object points into the two buffers, so it goes before they are cleared and
            // refilled.
            b.meshArray.reset();
            b.meshVertices.clear();
            b.meshIndices.clear();
            auto* mesh = static_cast<const TriangleMesh*>(f.mesh);
            if (mesh) {
                const size_t nv = mesh->vertices.size();
                for (const Vec3& v : mesh->vertices) b.meshVertices.insert(b.meshVertices.end(), {v.x, v.y, v.z});
                bool dropped = false;
                // The bound leaves out one or two leftover indices. With 7 indices the loop reads
                // triangles at 0 and 3, and the remainder test below reports the seventh.
                for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
                    uint32_t i0 = mesh->indices[i], i1 = mesh->indices[i + 1], i2 = mesh->indices[i + 2];
                    // An index past the last vertex would make Bullet read outside the vertex
                    // buffer, so the whole triangle is dropped and the rest of the mesh stays
                    // usable.
                    if (i0 >= nv || i1 >= nv || i2 >= nv) {
                        dropped = true;
                        continue;
                    }
                    b.meshIndices.insert(b.meshIndices.end(), {int(i0), int(i1), int(i2)});
                }
                if (dropped || mesh->indices.size() % 3 != 0)
                    Log::Warn("{}: MeshCollider mesh has indices out of range or a partial triangle; those triangles are left out",
                              owner.name());
            }
            // A null mesh, or one with no usable triangle, gets a shape that nothing can hit. The
            // collider stays registered and can receive a real mesh later.
            if (b.meshIndices.empty()) return std::make_unique<btEmptyShape>();
            b.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                int(b.meshIndices.size() / 3), b.meshIndices.data(), int(3 * sizeof(int)), int(b.meshVertices.size() / 3),
                b.meshVertices.data(), int(3 * sizeof(btScalar)));
            auto shape = std::make_unique<btBvhTriangleMeshShape>(b.meshArray.get(), true);
            shape->setLocalScaling(detail::ToBt(scale));
            return shape;
        }
    }
    return nullptr;
}

}  // namespace

// Binary search, so the list must be sorted by (a, b) and the smaller id must be passed first: a
// pair stored as (3, 7) is not found as (7, 3). The pointer holds only until the list is next
// edited; null means the pair has ended.
PhysicsWorld::Impl::Contact* PhysicsWorld::Impl::FindContact(std::vector<Contact>& contacts, uint64_t a, uint64_t b) {
    auto it = std::lower_bound(contacts.begin(), contacts.end(), std::pair(a, b),
                               [](const auto& c, const std::pair<uint64_t, uint64_t>& k) {
                                   return c.a != k.first ? c.a < k.first : c.b < k.second;
                               });
    return it != contacts.end() && it->a == a && it->b == b ? &*it : nullptr;
}

bool PhysicsWorld::Impl::ConvexOverlap(btCollisionObject& a, btCollisionObject& b) {
    struct Result : btCollisionWorld::ContactResultCallback {
        bool hit = false;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            // Bullet reports penetration as a negative distance. Gaps up to 1e-4 also count, so
            // shapes that just touch are taken as overlapping.
            if (cp.getDistance() <= 1e-4f) hit = true;
            return 0;
        }
    } result;
    world.contactPairTest(&a, &b, result);
    return result.hit;
}

// Both proxies must accept each other's group. A pair is then dropped only if both sides are
// marked deaf, since one side that handles contacts is enough to need it.
bool PhysicsWorld::Impl::DeafPairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    // A mark left on an object whose components changed since is cleared (and its pairs offered
    // again) by the next full sync.
    return !((a->m_collisionFilterGroup & kDeafGroup) && (b->m_collisionFilterGroup & kDeafGroup));
}

// ---------------------------------------------------------------- lifetime

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    world.Subscribe(FramePhase::FixedStep, *this);
}

PhysicsWorld::~PhysicsWorld() {
    // The colliders outlive this object, so each is taken out of Bullet before its body is freed.
    // Clearing physics_ turns a later Unregister into a no-op. No exit calls are sent here.
    for (Collider* c : colliders_) {
        impl_->world.removeCollisionObject(&c->body_->object);
        c->body_.reset();
        c->physics_ = nullptr;
        c->id_ = 0;
    }
}

void PhysicsWorld::Register(Collider& c) {
    if (c.physics_) return;
    c.physics_ = this;
    c.id_ = nextId_++;
    c.body_ = std::make_unique<ColliderBody>();
    c.body_->object.setUserPointer(&c);
    // The layer bit must be in place before AddObject, which uses it to stamp the layer as
    // touched.
    detail::CopyLayerBit(c.body_->object, c);
    c.body_->mover = IsMover(c);  // registered from OnEnable, so the object is fully built
    // The forced sync gives the object its shape and pose before it joins the collision world,
    // because Bullet computes the bounding box on joining.
    SyncOne(c, true);
    impl_->AddObject(*c.body_, FilterGroup(c, c.body_->mover));
    ++impl_->addedSinceOptimize;
    colliders_.push_back(&c);  // ids only grow, so the list stays in registration order
    transforms_.push_back(&c.transform());
    versions_.push_back(c.transform().version());
    // Counts as moved now, so the collider is watched by queries for the next full syncs even if
    // it stands still.
    lastMoved_.push_back(fullSyncs_);
    // Fresh colliders are compared on each synced query until the next full sync. Fields set right
    // after enabling, such as a new size or center, are picked up even though the transform did
    // not change.
    fresh_.push_back(&c);
    impl_->byTransform.Insert(&c.transform(), &c);
    changes_.Follow(c.transform());
}

void PhysicsWorld::Unregister(Collider& c, bool notify) {
    if (c.physics_ != this) return;
    // Kept because the id is cleared below, while the contact list is still searched by it.
    const uint64_t id = c.id_;
    impl_->world.removeCollisionObject(&c.body_->object);
    // From here to the body reset the order matters: the search needs the id, and dropping the
    // collider from the waiting list needs the body.
    auto it = std::lower_bound(colliders_.begin(), colliders_.end(), &c, ById);
    if (it != colliders_.end() && *it == &c) {
        size_t index = size_t(it - colliders_.begin());
        colliders_.erase(it);
        transforms_.erase(transforms_.begin() + index);
        versions_.erase(versions_.begin() + index);
        lastMoved_.erase(lastMoved_.begin() + index);
    }
    fresh_.erase(std::remove(fresh_.begin(), fresh_.end(), &c), fresh_.end());
    impl_->DropWaiting(c);
    impl_->byTransform.Erase(&c.transform(), &c);
    changes_.Unfollow(c.transform());
    c.physics_ = nullptr;
    c.id_ = 0;
    c.body_.reset();

    // Pairs it was in end now; the other side hears of it at once.
    std::vector<Impl::Contact> ended;
    auto& contacts = impl_->contacts;
    for (auto ci = contacts.begin(); ci != contacts.end();) {
        if (ci->a == id || ci->b == id) {
            // A contact with no side told yet ends silently, so no one gets an exit without an
            // enter.
            if (ci->entered) ended.push_back(std::move(*ci));
            ci = contacts.erase(ci);
        } else {
            ++ci;
        }
    }
    if (!notify) return;
    // Runs on a local list because hooks may register or unregister colliders and so edit the
    // contact list. Both references are read again before the second call, since the first hook
    // may have destroyed either collider.
    for (auto& e : ended) {
        Collider* a = e.ca.get();
        Collider* b = e.cb.get();
        if (a && b && (e.entered & 1)) Deliver(*a, *b, false);
        a = e.ca.get();
        b = e.cb.get();
        if (a && b && (e.entered & 2)) Deliver(*b, *a, false);
    }
}

// ---------------------------------------------------------------- sync

void PhysicsWorld::SyncOne(Collider& c, bool force) {
    ColliderBody& b = *c.body_;
    // A collider that became or stopped being a trigger pairs anew.
    if (const int group = FilterGroup(c, b.mover); group != b.group && b.object.getBroadphaseHandle()) {
        // Bullet fixes an object's filter group when it is added, so a new group needs a removal
        // and a new entry.
        impl_->world.removeCollisionObject(&b.object);
        impl_->AddObject(b, group);
    }
    const Transform& t = c.transform();
    const detail::ShapeFields f = c.DescribeShape();
    const bool moved = !b.synced || b.version != t.version();
    // The transform version does not cover the collider's own fields, so shape fields and center
    // are compared as well. With nothing changed this is the whole cost of a sync.
    if (!force && !moved && b.fields == f && b.center == c.center) return;

    const Vec3 scale = t.lossyScale();
    WorldShape w;
    w.kind = f.kind;
    w.center = t.TransformPoint(c.center);
    // An upright shape ignores the object's rotation and stays aligned with the world.
    w.rotation = f.upright ? math::kIdentity : t.rotation();
    switch (f.kind) {
        case ShapeKind::Box:
            // Negative sizes and mirrored scales are made positive. Size (2, -1, 0) at scale 1
            // gives half extents (1, 0.5, 0.0001).
            w.halfExtents = glm::max(glm::abs(f.size * scale) * 0.5f, Vec3(kMinExtent));
            break;
        case ShapeKind::Sphere:
            // A sphere stays a sphere under uneven scale by using the largest axis: radius 0.5 at
            // scale (1, 3, 2) becomes 1.5.
            w.radius = std::max(std::fabs(f.size.x) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}),
                                kMinExtent);
            break;
        case ShapeKind::Capsule: {
            int a = std::clamp(f.axis, 0, 2);
            // The radius follows the two axes across the capsule's own: for axis 1 these are 2 and
            // 0, so z and x.
            float radialScale = f.upright ? MaxAbs(scale.x, scale.z) : MaxAbs(scale[(a + 1) % 3], scale[(a + 2) % 3]);
            w.radius = std::max(std::fabs(f.size.x) * radialScale, kMinExtent);
            // The total height is at least one diameter, so halfSegment cannot go negative. Radius
            // 0.5 with height 2 gives 0.5; with height 0.6 the height is raised to 1 and the
            // capsule becomes a sphere.
            float h = std::max(std::fabs(f.size.y * scale[a]), 2.0f * w.radius);
            w.halfSegment = 0.5f * h - w.radius;
            Vec3 axis(0.0f);
            axis[a] = 1.0f;
            w.axis = w.rotation * axis;
            break;
        }
        case ShapeKind::Mesh: break;
    }
    // Movement alone keeps the Bullet shape. A changed field or scale builds a new one, which for
    // a mesh means copying its triangles and building its tree again.
    if (!b.shape || !(b.fields == f) || b.scale != scale) {
        auto shape = MakeShape(b, f, w, scale, c);
        b.object.setCollisionShape(shape.get());
        // The object already points at the new shape when this assignment frees the old one.
        b.shape = std::move(shape);
    }
    b.object.setWorldTransform(btTransform(detail::ToBt(w.rotation), detail::ToBt(w.center)));
    // During registration there is no proxy yet, and AddObject does this work when the object
    // joins.
    if (b.object.getBroadphaseHandle()) {
        impl_->world.updateSingleAabb(&b.object);
        impl_->Touched(b.object);
    }
    // The nearest body up the parents changes only with a reparenting or a body added or removed.
    if (!b.synced || bodiesChanged_ || (moved && b.hierarchySeen != HierarchyChangeCount())) {
        b.rigidbody = c.attachedRigidbody();
        b.hierarchySeen = HierarchyChangeCount();
    }
    b.world = w;
    b.fields = f;
    b.center = c.center;
    b.scale = scale;
    b.version = t.version();
    b.synced = true;
}

// An object known not to handle trigger contacts got or lost a component: its pairs were kept
// out of the broadphase, so it joins it anew to have them all offered again.
void PhysicsWorld::RefreshIfNoLongerDeaf(Collider& c) {
    ColliderBody& b = *c.body_;
    if (b.deafComponents == 0 || KnownDeaf(c)) return;
    // Cleared before AddObject, which would otherwise put the deaf mark back on the new proxy.
    b.deafComponents = 0;
    b.deafLast = nullptr;
    if (!b.object.getBroadphaseHandle()) return;
    impl_->world.removeCollisionObject(&b.object);
    impl_->AddObject(b, b.group);
}

void PhysicsWorld::SyncTransforms() {
    const bool bodies = bodiesChanged_;
    ++fullSyncs_;
    for (size_t i = 0; i < colliders_.size(); ++i) {
        RefreshIfNoLongerDeaf(*colliders_[i]);
        SyncOne(*colliders_[i], false);
        // Compared with the version at the last full sync and not with the body's own. A query may
        // have synced the body since then, which would hide the movement.
        unsigned v = transforms_[i]->version();
        if (v != versions_[i]) lastMoved_[i] = fullSyncs_;
        versions_[i] = v;
        // A collider that last moved at sync 100 is still flagged at 124 (24 < 25) and loses the
        // flag at 125.
        colliders_[i]->body_->recentlyMoving = fullSyncs_ - lastMoved_[i] < kMovingSyncs;
    }
    changes_.Clear();
    fresh_.clear();
    // Every collider was synced above, so the waiting lists are emptied and the marks that point
    // into them reset.
    for (auto& waiting : impl_->pendingByLayer) {
        for (Collider* c : waiting) c->body_->pendingLayer = -1;
        waiting.clear();
    }
    if (bodies) {
        // SyncOne returns early for colliders that did not change, so the owning body is looked up
        // again for all of them here.
        for (Collider* c : colliders_) c->body_->rigidbody = c->attachedRigidbody();
        bodiesChanged_ = false;
    }
}

void PhysicsWorld::SyncMoved() { SyncMovedFor(kAllLayers); }

void PhysicsWorld::PrepareQuery(uint32_t layerMask) {
    if (autoSyncTransforms) SyncMovedFor(layerMask);
    impl_->RefreshLayerBits(colliders_);  // also after a full sync, and without the per-query sync
}

void PhysicsWorld::SyncMovedFor(uint32_t layerMask) {
    // An added or removed body can change the owner of colliders that did not move, so the short
    // path is not enough.
    if (bodiesChanged_) {
        SyncTransforms();
        return;
    }
    impl_->RefreshLayerBits(colliders_);  // the masks below test the layers as they are now
    // Only what moved since the last sync; a resting collider waits for the next full sync.
    // What this query cannot see waits too: in a crowd, ground and sight rays would otherwise
    // re-pose every character that turned since the last step, and the step does it again.
    for (const Transform* t : changes_.changed())
        impl_->byTransform.ForEach(t, [&](Collider* c) {
            ColliderBody& b = *c->body_;
            if (!b.recentlyMoving) return;
            if (detail::MayBeInMask(b.object, layerMask)) {
                SyncOne(*c, false);
            } else if (b.pendingLayer < 0) {
                // Filed once only: a collider that keeps moving between queries has its mark set
                // and is not added a second time.
                impl_->FileWaiting(*c);
            }
        });
    changes_.Clear();
    SyncPending(layerMask);
    for (Collider* c : fresh_) SyncOne(*c, false);
}

// Syncs the waiting colliders of the layers in the mask.
void PhysicsWorld::SyncPending(uint32_t layerMask) {
    // Visits the set bits from the lowest up, clearing one per pass: mask 0b100100 gives layer 2,
    // then layer 5.
    for (uint32_t bits = layerMask; bits; bits &= bits - 1) {
        auto& waiting = impl_->pendingByLayer[static_cast<size_t>(std::countr_zero(bits))];
        for (Collider* c : waiting) {
            c->body_->pendingLayer = -1;
            SyncOne(*c, false);
        }
        waiting.clear();
    }
}


// ---------------------------------------------------------------- queries

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance <= 0.0f) return false;
    const float len = glm::length(direction);
    // Written as a negated comparison so a NaN length is refused too. Very large finite directions
    // are also refused when their squared length overflows to infinity, as with a component of
    // 1e30.
    if (!(len > 1e-12f) || !std::isfinite(len)) return false;
    const Vec3 d = direction / len;
    // An infinite distance would make the end point non-finite, so it is cut before that point is
    // computed.
    const float maxT = std::min(maxDistance, kMaxRayLength);
    PrepareQuery(layerMask);

    RayQuery query(origin, d, maxT, layerMask, triggers);
    impl_->RayTest(detail::ToBt(origin), detail::ToBt(origin + d * maxT), query, layerMask);
    // On a miss the caller's hit is left as it was.
    if (!query.bestCollider) return false;
    hit.collider = query.bestCollider;
    hit.distance = query.best;
    hit.point = origin + d * query.best;
    hit.normal = query.bestNormal;
    return true;
}

bool PhysicsWorld::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, uint32_t layerMask,
                            QueryTriggerInteraction triggers) {
    if (!Finite(start) || !Finite(end)) return false;
    const Vec3 d = end - start;
    // The length becomes the maximum distance, and Raycast normalizes the direction. From (0, 0,
    // 0) to (0, 3, 4) the limit is 5; equal points give 0, which Raycast answers with no hit.
    return Raycast(start, d, hit, glm::length(d), layerMask, triggers);
}

// Adds the collider's object to the collision world in its filter group, with its deaf mark.
void PhysicsWorld::Impl::AddObject(ColliderBody& b, int group) {
    b.group = group;
    world.addCollisionObject(&b.object, group | (b.deafComponents ? kDeafGroup : 0), FilterMask(group));
    Touched(b.object);
}

void PhysicsWorld::Impl::RefreshLayerBits(const std::vector<Collider*>& colliders) {
    // The change counter lets queries leave here at once while no layer has changed.
    if (layersSeen == LayerChangeCount()) return;
    layersSeen = LayerChangeCount();
    for (Collider* c : colliders) detail::CopyLayerBit(detail::BodyOf(*c).object, *c);
    TouchAllLayers();  // a collider in the moving tree may have come to a layer not marked there
    // A collider waiting for a sync waits under its new layer.
    std::vector<Collider*> waiting;
    // All lists are emptied before anything is filed again, because FileWaiting appends to these
    // same lists.
    for (auto& list : pendingByLayer) {
        waiting.insert(waiting.end(), list.begin(), list.end());
        list.clear();
    }
    for (Collider* c : waiting) FileWaiting(*c);
}

void PhysicsWorld::Impl::FileWaiting(Collider& c) {
    ColliderBody& b = detail::BodyOf(c);
    // Turns the stored layer bit back into its number, so the bit must be set: countr_zero of 0
    // would give 32.
    const int layer = std::countr_zero(static_cast<uint32_t>(b.object.getUserIndex2()));
    auto& list = pendingByLayer[static_cast<size_t>(layer)];
    b.pendingLayer = layer;
    b.pendingIndex = list.size();
    list.push_back(&c);
}

void PhysicsWorld::Impl::DropWaiting(Collider& c) {
    ColliderBody& b = detail::BodyOf(c);
    if (b.pendingLayer < 0) return;
    auto& list = pendingByLayer[static_cast<size_t>(b.pendingLayer)];
    // Removes by moving the last entry into the gap, so no search is needed. Dropping A from [A,
    // B, C] leaves [C, B], and the next line corrects C's stored index to 0.
    list[b.pendingIndex] = list.back();
    detail::BodyOf(*list[b.pendingIndex]).pendingIndex = b.pendingIndex;
    list.pop_back();
    b.pendingLayer = -1;
}

// Stamps the object's layer with the pass count plus one, so that 0 can mean the layer was never
// touched.
void PhysicsWorld::Impl::Touched(const btCollisionObject& object) {
    for (uint32_t bits = static_cast<uint32_t>(object.getUserIndex2()); bits; bits &= bits - 1)
        layerTouched[static_cast<size_t>(std::countr_zero(bits))] = pairPasses + 1;
}

// Tells whether a layer in the mask was touched within the last kMovingTreePasses pair passes. A
// stamp of 11 was made at pass 10, so at pass 12 the age is 12 + 1 - 11 = 2.
bool PhysicsWorld::Impl::MovingTreeMayHold(uint32_t layerMask) const {
    for (uint32_t bits = layerMask; bits; bits &= bits - 1) {
        const uint64_t touched = layerTouched[static_cast<size_t>(std::countr_zero(bits))];
        if (touched != 0 && pairPasses + 1 - touched < kMovingTreePasses) return true;
    }
    return false;
}

namespace {
// Hands each leaf a tree walk reaches to the query's callback, as the broadphase's own walks do.
template <class Callback>
struct LeafTester : btDbvt::ICollide {
    Callback& callback;
    explicit LeafTester(Callback& c) : callback(c) {}
    void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
};
}  // namespace

void PhysicsWorld::Impl::RayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                                 uint32_t layerMask) {
    if (MovingTreeMayHold(layerMask)) {
        broadphase.rayTest(from, to, callback);
        return;
    }
    // No layer in the mask was touched lately, so its colliders are expected in the fixed tree,
    // and the walk through the moving tree is saved.
    btDbvt& resting = broadphase.m_sets[btDbvtBroadphase::FIXED_SET];
    LeafTester<btBroadphaseRayCallback> tester(callback);
    // The two zero vectors mean a ray without thickness. The stack is a member so its memory is
    // reused between calls.
    resting.rayTestInternal(resting.m_root, from, to, callback.m_rayDirectionInverse, callback.m_signs,
                            callback.m_lambda_max, btVector3(0, 0, 0), btVector3(0, 0, 0), rayStack, tester);
}

void PhysicsWorld::Impl::AabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback,
                                  uint32_t layerMask) {
    if (MovingTreeMayHold(layerMask)) {
        broadphase.aabbTest(aabbMin, aabbMax, callback);
        return;
    }
    btDbvt& resting = broadphase.m_sets[btDbvtBroadphase::FIXED_SET];
    LeafTester<btBroadphaseAabbCallback> tester(callback);
    resting.collideTV(resting.m_root, btDbvtVolume::FromMM(aabbMin, aabbMax), tester);
}

// Leaves the full result in candidates, sorted by registration order, where the public methods
// read it. It is overwritten by the next overlap query.
int PhysicsWorld::Impl::RunOverlap(const QueryShape& q, btCollisionShape& btShape, uint32_t layerMask,
                                   QueryTriggerInteraction triggers) {
    auto& out = candidates;
    out.clear();
    AabbQuery cb(out, layerMask, triggers);
    AabbTest(q.aabbMin, q.aabbMax, cb, layerMask);
    // A temporary object that is not added to the world. It only carries the caller's shape and
    // pose into Bullet's pair test.
    btCollisionObject queryObject;
    queryObject.setCollisionShape(&btShape);
    queryObject.setWorldTransform(btTransform(detail::ToBt(q.shape.rotation), detail::ToBt(q.shape.center)));
    size_t kept = 0;
    for (Collider* c : out) {
        ColliderBody& body = detail::BodyOf(*c);
        int r = detail::OverlapShapes(q.shape, body.world);
        // A negative result means there is no direct answer for this pair of shapes, so Bullet
        // decides.
        if (r < 0) r = ConvexOverlap(queryObject, body.object) ? 1 : 0;
        // Compacts in place: kept is at most the read position, so no unread candidate is
        // overwritten.
        if (r) out[kept++] = c;
    }
    out.resize(kept);
    std::sort(out.begin(), out.end(), ById);
    return int(kept);
}

// Returns the number copied, not the number found. With 5 results and room for 3, the caller gets
// the 3 that were registered first.
static int CopyOut(const std::vector<Collider*>& from, std::span<Collider*> to) {
    size_t n = std::min(from.size(), to.size());
    std::copy_n(from.begin(), n, to.begin());
    return int(n);
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results, uint32_t layerMask,
                                QueryTriggerInteraction triggers) {
    if (!Finite(center) || !std::isfinite(radius) || radius < 0.0f) return 0;
    PrepareQuery(layerMask);
    Impl::QueryShape q;
    q.shape.kind = ShapeKind::Sphere;
    q.shape.center = center;
    q.shape.radius = radius;
    q.aabbMin = detail::ToBt(center - Vec3(radius));
    q.aabbMax = detail::ToBt(center + Vec3(radius));
    // A radius of 0 is allowed and tests a point. Only the Bullet shape is raised to the minimum
    // size; the direct tests use the real radius.
    btSphereShape shape(std::max(radius, kMinExtent));
    impl_->RunOverlap(q, shape, layerMask, triggers);
    return CopyOut(impl_->candidates, results);
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& results, uint32_t layerMask,
                                QueryTriggerInteraction triggers) {
    results.clear();
    // Checked here as well because the call below returns early on bad input and would leave the
    // candidates of an earlier query to be copied.
    if (!Finite(center) || !std::isfinite(radius) || radius < 0.0f) return 0;
    // The empty span skips the copy; the complete result is then taken from candidates.
    OverlapSphere(center, radius, std::span<Collider*>(), layerMask, triggers);
    results.assign(impl_->candidates.begin(), impl_->candidates.end());
    return int(results.size());
}

int PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                             std::span<Collider*> results, uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (!Finite(center) || !Finite(halfExtents) || !Finite(orientation)) return 0;
    if (halfExtents.x < 0.0f || halfExtents.y < 0.0f || halfExtents.z < 0.0f) return 0;
    float qlen = glm::length(orientation);
    // A quaternion of length zero has no direction to normalize, so it is refused before the
    // division.
    if (!(qlen > 1e-6f)) return 0;
    PrepareQuery(layerMask);
    Impl::QueryShape q;
    q.shape.kind = ShapeKind::Box;
    q.shape.center = center;
    q.shape.rotation = orientation / qlen;
    q.shape.halfExtents = halfExtents;
    glm::mat3 m = glm::mat3_cast(q.shape.rotation);
    // World half size of the box around the turned box. Half extents (1, 1, 1) turned 45 degrees
    // about y reach about (1.414, 1, 1.414).
    Vec3 reach = glm::abs(m[0]) * halfExtents.x + glm::abs(m[1]) * halfExtents.y + glm::abs(m[2]) * halfExtents.z;
    q.aabbMin = detail::ToBt(center - reach);
    q.aabbMax = detail::ToBt(center + reach);
    Vec3 he = glm::max(halfExtents, Vec3(kMinExtent));
    btBoxShape shape(detail::ToBt(he));
    shape.setMargin(std::min(0.04f, 0.25f * std::min({he.x, he.y, he.z})));
    impl_->RunOverlap(q, shape, layerMask, triggers);
    return CopyOut(impl_->candidates, results);
}

int PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                             std::vector<Collider*>& results, uint32_t layerMask, QueryTriggerInteraction triggers) {
    results.clear();
    // Emptied first so that input refused by the call below gives an empty result instead of an
    // older one.
    impl_->candidates.clear();
    OverlapBox(center, halfExtents, orientation, std::span<Collider*>(), layerMask, triggers);
    results.assign(impl_->candidates.begin(), impl_->candidates.end());
    return int(results.size());
}

bool PhysicsWorld::CheckSphere(const Vec3& center, float radius, uint32_t layerMask, QueryTriggerInteraction triggers) {
    // Without this, a refused center or radius would be answered from the previous query's
    // candidates.
    impl_->candidates.clear();
    OverlapSphere(center, radius, std::span<Collider*>(), layerMask, triggers);
    return !impl_->candidates.empty();
}

bool PhysicsWorld::CheckBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation, uint32_t layerMask,
                            QueryTriggerInteraction triggers) {
    impl_->candidates.clear();
    OverlapBox(center, halfExtents, orientation, std::span<Collider*>(), layerMask, triggers);
    return !impl_->candidates.empty();
}

// ---------------------------------------------------------------- triggers

int PhysicsWorld::triggerPairCount() const { return int(impl_->contacts.size()); }

void PhysicsWorld::RunPhase(FramePhase phase, World&) {
    if (phase == FramePhase::FixedStep) StepTriggers();
}

void PhysicsWorld::StepTriggers() {
    // Must come first: the pair search and the shape tests below read the poses, owners and filter
    // groups that this brings up to date.
    SyncTransforms();
    Impl& im = *impl_;
    // Trees grown one insertion at a time (a level load) answer rays slowly: after a large
    // batch, rebuild them once the broadphase has moved the resting colliders into its
    // static tree (it does so after two quiet steps).
    if (im.addedSinceOptimize >= std::max<size_t>(8, colliders_.size() / 4)) {
        im.addedSinceOptimize = 0;
        // The countdown includes this step: 3 becomes 2 now, 1 on the next step and 0 on the
        // third, when the trees are rebuilt. Another large batch starts it again.
        im.optimizeInSteps = 3;
    }
    if (im.optimizeInSteps > 0 && --im.optimizeInSteps == 0) im.broadphase.optimize();
    im.broadphase.calculateOverlappingPairs(&im.dispatcher);
    ++im.pairPasses;

    auto hasBody = [](const Collider& c) { return c.body_->rigidbody != nullptr || c.body_->mover; };
    auto isTrigger = [](const Collider& c) { return c.isTrigger && !c.body_->mover; };
    // Parts of one body do not trigger each other. Two colliders without a rigidbody do not count
    // as sharing one, and a mover also ignores colliders on its own object and below it.
    auto sameBody = [](const Collider& a, const Collider& b) {
        Rigidbody* ra = a.body_->rigidbody;
        if (ra && ra == b.body_->rigidbody) return true;
        if (a.body_->mover && IsDescendantOrSelf(b.gameObject(), a.gameObject())) return true;
        if (b.body_->mover && IsDescendantOrSelf(a.gameObject(), b.gameObject())) return true;
        return false;
    };

    im.next.clear();
    btBroadphasePairArray& pairs = im.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* oa = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* ob = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        Collider* a = detail::ColliderOf(oa);
        Collider* b = detail::ColliderOf(ob);
        if (!a || !b) continue;
        if (!isTrigger(*a) && !isTrigger(*b)) continue;
        // At least one side needs a rigidbody or must be a mover, so two triggers fixed in the
        // level make no contact.
        if (!hasBody(*a) && !hasBody(*b)) continue;
        if (Physics::GetIgnoreLayerCollision(a->gameObject().layer(), b->gameObject().layer())) continue;
        if (sameBody(*a, *b)) continue;
        // Asked before the costlier shape test. The second collider is looked at only if the first
        // is deaf, since one side that handles contacts is enough.
        if (!MayHandleTriggers(*a) && !MayHandleTriggers(*b)) continue;
        int r = detail::OverlapShapes(a->body_->world, b->body_->world);
        if (r < 0) r = im.ConvexOverlap(*oa, *ob) ? 1 : 0;
        if (!r) continue;
        // The smaller id goes first, so a pair has the same key in every step whichever way round
        // the broadphase lists it.
        if (a->registrationId() > b->registrationId()) std::swap(a, b);
        // The final 0 means neither side has been told. Bit 1 stands for the first collider and
        // bit 2 for the second.
        im.next.push_back({a->registrationId(), b->registrationId(), Ref<Collider>(a), Ref<Collider>(b), 0});
    }
    auto byKey = [](const Impl::Contact& x, const Impl::Contact& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; };
    std::sort(im.next.begin(), im.next.end(), byKey);

    // Compare with the previous step: exits first, then enters, each in pair order.
    im.events.clear();
    size_t i = 0, j = 0;
    std::vector<Impl::Event> enters;
    // Merges two sorted lists. With old (1,4), (2,3) and new (2,3), (2,5), the pair (1,4) exits,
    // (2,3) carries on and (2,5) enters.
    while (i < im.contacts.size() || j < im.next.size()) {
        if (j == im.next.size() || (i < im.contacts.size() && byKey(im.contacts[i], im.next[j]))) {
            auto& c = im.contacts[i++];
            if (c.entered) im.events.push_back({c.a, c.b, c.ca, c.cb, false, c.entered});
        } else if (i == im.contacts.size() || byKey(im.next[j], im.contacts[i])) {
            auto& n = im.next[j++];
            enters.push_back({n.a, n.b, n.ca, n.cb, true, 0});
        } else {
            // A lasting pair keeps its record of who was told. If a side is still missing, the
            // pair is queued as an enter again, and the check at delivery skips the side that
            // already knows.
            im.next[j].entered = im.contacts[i].entered;
            if (im.next[j].entered != 3) enters.push_back({im.next[j].a, im.next[j].b, im.next[j].ca, im.next[j].cb, true, 0});
            ++i;
            ++j;
        }
    }
    im.events.insert(im.events.end(), enters.begin(), enters.end());
    // Swapped before delivery, because FindContact and an Unregister called from a hook must work
    // on the current list.
    im.contacts.swap(im.next);

    // Deliver from a copy: hooks may disable colliders, which edits the contact list.
    std::vector<Impl::Event> events;
    events.swap(im.events);
    for (auto& e : events) {
        if (e.enter) {
            // Each side is told once; a hook may end the pair (its exits then go to the sides
            // already told) or free either side's collider in between.
            for (uint8_t side : {uint8_t(1), uint8_t(2)}) {
                // Looked up again for each side, since the hook before may have edited the list
                // and left an older pointer invalid.
                Impl::Contact* contact = Impl::FindContact(im.contacts, e.a, e.b);
                Collider* a = e.ca.get();
                Collider* b = e.cb.get();
                if (!contact || !a || !b || (contact->entered & side)) continue;
                // Set before the hook runs: if the hook unregisters a collider, Unregister sees
                // this side as told and sends it the matching exit.
                contact->entered |= side;
                if (side == 1)
                    Deliver(*a, *b, true);
                else
                    Deliver(*b, *a, true);
            }
        } else {
            for (uint8_t side : {uint8_t(1), uint8_t(2)}) {
                Collider* a = e.ca.get();
                Collider* b = e.cb.get();
                // Only sides that received the enter are sent the exit, and both references are
                // read again in case the first hook destroyed a collider.
                if (!a || !b || !(e.sides & side)) continue;
                if (side == 1)
                    Deliver(*a, *b, false);
                else
                    Deliver(*b, *a, false);
            }
        }
    }
    events.clear();
    // Hands the buffer back only if nothing was queued in the meantime, so events added during
    // delivery are not lost.
    if (im.events.empty()) im.events.swap(events);  // keep the capacity
}

}  // namespace engine::physics
