#include "engine/physics/PhysicsDebugDraw.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/ColliderBody.h"

namespace engine::physics {

namespace {

// A circle of `radius` round `center` in the plane spanned by the unit vectors u and v.
void Circle(render::DebugDraw& draw, const Vec3& center, const Vec3& u, const Vec3& v, float radius, const Vec4& color) {
    constexpr int kSegments = 16;
    Vec3 prev = center + u * radius;
    for (int i = 1; i <= kSegments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kSegments;
        const Vec3 p = center + (u * std::cos(a) + v * std::sin(a)) * radius;
        draw.Line(prev, p, color);
        prev = p;
    }
}

// Two unit vectors at right angles to the unit vector `axis`.
void Across(const Vec3& axis, Vec3& u, Vec3& v) {
    const Vec3 other = std::abs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    u = glm::normalize(glm::cross(axis, other));
    v = glm::cross(axis, u);
}

void DrawShape(render::DebugDraw& draw, const detail::ColliderBody& body, const Vec4& color) {
    const detail::WorldShape& w = body.world;
    switch (w.kind) {
        case detail::ShapeKind::Box: draw.Box(w.center, w.halfExtents, w.rotation, color); break;
        case detail::ShapeKind::Sphere: draw.Sphere(w.center, w.radius, color); break;
        case detail::ShapeKind::Capsule: {
            // The rings at both cap centres and four lines joining them: reads as a capsule
            // from above and from the side.
            Vec3 u, v;
            Across(w.axis, u, v);
            const Vec3 top = w.center + w.axis * w.halfSegment, bottom = w.center - w.axis * w.halfSegment;
            Circle(draw, top, u, v, w.radius, color);
            Circle(draw, bottom, u, v, w.radius, color);
            for (const Vec3& side : {u, -u, v, -v}) draw.Line(top + side * w.radius, bottom + side * w.radius, color);
            break;
        }
        case detail::ShapeKind::Mesh: {
            if (!body.shape) break;
            btVector3 lo, hi;
            body.shape->getAabb(body.object.getWorldTransform(), lo, hi);
            const Vec3 a = detail::FromBt(lo), b = detail::FromBt(hi);
            draw.Box((a + b) * 0.5f, (b - a) * 0.5f, Quat(1, 0, 0, 0), color);
            break;
        }
    }
}

}  // namespace

int DrawColliders(const PhysicsWorld& physics, render::DebugDraw& draw, uint32_t layerMask, const ColliderDrawColors& colors) {
    if (!draw.enabled) return 0;
    int drawn = 0;
    for (const Collider* c : physics.colliders()) {
        if (!c || !(layerMask & (1u << (c->gameObject().layer() & 31)))) continue;
        const detail::ColliderBody& body = detail::BodyOf(*c);
        if (!body.synced) continue;
        DrawShape(draw, body, c->isTrigger ? colors.trigger : colors.solid);
        ++drawn;
    }
    return drawn;
}

}  // namespace engine::physics
