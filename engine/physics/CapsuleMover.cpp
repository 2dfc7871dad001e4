#include "engine/physics/CapsuleMover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace engine::physics {

namespace {

constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr int kSlideIterations = 5;

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct SweepHit {
    bool hit = false;
    Vec3 normal{0.0f};
    Vec3 point{0.0f};
};

// Sweep filter: non-trigger colliders on layers that collide with the mover's layer, not the
// mover itself nor anything below its object; hits that face away from the motion are skipped
// (the capsule is leaving that surface).
struct MoverSweep : btCollisionWorld::ConvexResultCallback {
    const CapsuleMover& self;
    int layer;
    Vec3 dir;
    Vec3 normal{0.0f}, point{0.0f};

    MoverSweep(const CapsuleMover& mover, const Vec3& d) : self(mover), layer(mover.gameObject().layer()), dir(d) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Collider* c = detail::ColliderOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!c || c == &self) return false;
        if (c->isTrigger && !detail::BodyOf(*c).mover) return false;
        if (Physics::GetIgnoreLayerCollision(layer, c->gameObject().layer())) return false;
        return !c->transform().IsChildOf(self.transform());
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        Vec3 wn = detail::FromBt(n);
        float len = glm::length(wn);
        if (!(len > 1e-6f)) return m_closestHitFraction;
        wn /= len;
        if (glm::dot(wn, dir) > -1e-4f) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            normal = wn;
            point = detail::FromBt(r.m_hitPointLocal);
        }
        return r.m_hitFraction;
    }
};

}  // namespace

detail::ShapeFields CapsuleMover::DescribeShape() const {
    return {.kind = detail::ShapeKind::Capsule, .upright = true, .axis = 1, .size = Vec3(radius, height, 0.0f)};
}

uint8_t CapsuleMover::Move(const Vec3& displacement) {
    if (!Finite(displacement)) {
        Log::Warn("{}: CapsuleMover::Move got a non-finite displacement; pass a finite vector", name());
        return kCollidedNone;
    }
    if (!physics_) {
        Log::Warn("{}: CapsuleMover::Move on a disabled or inactive mover does nothing; enable it first", name());
        return kCollidedNone;
    }
    PhysicsWorld& pw = *physics_;
    if (pw.autoSyncTransforms) pw.SyncMoved();
    pw.SyncOne(*this, false);
    btCollisionWorld& cw = pw.impl_->world;

    const detail::WorldShape& ws = body_->world;
    const float r = ws.radius;
    const float skin = std::max(skinWidth, 1e-4f);
    const float cosLimit = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));
    btCapsuleShape shape(r, 2.0f * ws.halfSegment);
    const Vec3 start = ws.center;

    // Moves the capsule centre p along the unit dir by at most dist, stopping skin short of the
    // first blocking surface; returns the distance moved.
    auto sweep = [&](const Vec3& p, const Vec3& dir, float dist, SweepHit& hit) -> float {
        hit = {};
        if (dist <= 0.0f) return 0.0f;
        MoverSweep cb(*this, dir);
        btTransform from(btQuaternion::getIdentity(), detail::ToBt(p));
        btTransform to(btQuaternion::getIdentity(), detail::ToBt(p + dir * (dist + skin)));
        cw.convexSweepTest(&shape, from, to, cb, 0.0f);
        if (!cb.hasHit()) return dist;
        hit.hit = true;
        hit.normal = cb.normal;
        hit.point = cb.point;
        return std::clamp(cb.m_closestHitFraction * (dist + skin) - skin, 0.0f, dist);
    };

    // Normal of the surface under a contact (the contact normal at an edge says little about
    // whether the surface is walkable): a short probe just above the contact, a little away
    // from the capsule's axis.
    auto surfaceNormal = [&](const SweepHit& h, const Vec3& capsuleCenter) -> Vec3 {
        Vec3 out = h.point - capsuleCenter;
        out.y = 0.0f;
        float len = glm::length(out);
        out = len > 1e-5f ? out / len : Vec3(0.0f);
        Vec3 origin = h.point + kUp * 0.05f + out * 0.01f;
        RaycastHit probe;
        bool sync = pw.autoSyncTransforms;
        pw.autoSyncTransforms = false;
        bool found = pw.Raycast(origin, -kUp, probe, 0.1f, Physics::GetLayerCollisionMask(gameObject().layer()),
                                QueryTriggerInteraction::Ignore);
        pw.autoSyncTransforms = sync;
        return found && probe.collider != this ? probe.normal : h.normal;
    };

    const float up = std::max(displacement.y, 0.0f);
    const float down = std::max(-displacement.y, 0.0f);
    Vec3 horizontal(displacement.x, 0.0f, displacement.z);
    const bool sideways = glm::dot(horizontal, horizontal) > 1e-12f;

    struct Result {
        Vec3 p;
        uint8_t flags = kCollidedNone;
        bool landedSteep = false;
    };
    auto attempt = [&](float step) -> Result {
        Result res{start};
        SweepHit hit;
        // Up: the upward part of the move plus the step height.
        float raised = sweep(res.p, kUp, up + step, hit);
        res.p += kUp * raised;
        if (hit.hit) res.flags |= kCollidedAbove;
        float stepApplied = std::max(0.0f, raised - up);
        // Sideways: collide and slide. Walkable slopes lift the capsule; steeper surfaces and
        // ceilings act as vertical walls.
        Vec3 rem = horizontal;
        for (int i = 0; i < kSlideIterations && glm::dot(rem, rem) > 1e-12f; ++i) {
            float len = glm::length(rem);
            Vec3 dir = rem / len;
            float moved = sweep(res.p, dir, len, hit);
            res.p += dir * moved;
            if (!hit.hit) break;
            Vec3 n = hit.normal;
            if (n.y < cosLimit) {
                n.y = 0.0f;
                float nl = glm::length(n);
                if (nl < 1e-5f) break;
                n /= nl;
                res.flags |= kCollidedSides;
            }
            rem = dir * (len - moved);
            rem -= n * glm::dot(rem, n);
            if (glm::dot(rem, horizontal) <= 0.0f) break;
        }
        // Down: the downward part of the move plus the step taken back.
        float drop = down + stepApplied;
        float lowered = sweep(res.p, -kUp, drop, hit);
        res.p -= kUp * lowered;
        if (hit.hit && hit.normal.y > 0.0f) {
            res.flags |= kCollidedBelow;
            res.landedSteep = surfaceNormal(hit, res.p).y < cosLimit;
        }
        return res;
    };

    float step = (sideways && grounded_) ? std::max(stepOffset, 0.0f) : 0.0f;
    Result res = attempt(step);
    // Stepping must not carry the capsule up a slope too steep to walk.
    if (step > 0.0f && res.landedSteep && res.p.y > start.y + 1e-4f) res = attempt(0.0f);

    const Vec3 delta = res.p - start;
    transform().SetPosition(transform().position() + delta);
    pw.SyncOne(*this, false);
    const float dt = world().time().deltaTime;
    velocity_ = dt > 0.0f ? delta / dt : Vec3(0.0f);
    flags_ = res.flags;
    grounded_ = (res.flags & kCollidedBelow) != 0;
    return flags_;
}

bool CapsuleMover::SimpleMove(const Vec3& velocity) {
    if (!Finite(velocity)) {
        Log::Warn("{}: CapsuleMover::SimpleMove got a non-finite velocity; pass a finite vector", name());
        return grounded_;
    }
    if (!physics_) {
        Log::Warn("{}: CapsuleMover::SimpleMove on a disabled or inactive mover does nothing; enable it first", name());
        return grounded_;
    }
    const float dt = world().time().deltaTime;
    const float g = physics_->gravity.y;
    verticalSpeed_ = (grounded_ ? 0.0f : verticalSpeed_) + g * dt;
    Move(Vec3(velocity.x * dt, verticalSpeed_ * dt, velocity.z * dt));
    return grounded_;
}

}  // namespace engine::physics
