#include "sight/SightFan.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "sight/RadarVisualizer.h"

using namespace engine;

namespace {

constexpr float kFar = 1e9f;

std::shared_ptr<render::Mesh> DynamicMesh(const char* name, render::MeshRenderer* renderer) {
    auto mesh = std::make_shared<render::Mesh>(name);
    mesh->MarkDynamic();
    if (renderer) renderer->mesh = mesh;
    return mesh;
}

}  // namespace

void SightFan::Start() {
    blockMask_ = physics::Layers::GetMask({"Wall", "Door"});
    floorMask_ = physics::Layers::GetMask({"Floor"});
    if (RadarVisualizer* r = radar.get()) {
        inSight_ = DynamicMesh("SightInSight", r->renderer1.get());
        outOfSight_ = DynamicMesh("SightOutOfSight", r->renderer2.get());
    }
}

void SightFan::LateUpdate() {
    // The meshes only shape what is drawn: with nothing drawn (headless runs, the null
    // renderer) the rays would be pure cost.
    if (!engine::render::RenderSystem::Of(world()).isGL()) return;
    if (inSight_ && radar && radar->depthRenderCamera) Rebuild();
}

void SightFan::FindFloor(const Vec3& feet) {
    physics::RaycastHit hit;
    auto& physics = physics::PhysicsWorld::Of(world());
    if (!physics.Raycast(feet + Vec3(0, 0.5f, 0), Vec3(0, -1, 0), hit, 2.0f, floorMask_)) return;
    auto* box = dynamic_cast<physics::BoxCollider*>(hit.collider);
    if (!box || box == floor_.get()) return;
    floor_ = box;
    // The floor's top face in world space (levels are placed without turning them).
    const Transform& t = box->transform();
    const Vec3 a = t.TransformPoint(box->center - box->size * 0.5f);
    const Vec3 b = t.TransformPoint(box->center + box->size * 0.5f);
    rect_ = {Vec2(std::min(a.x, b.x), std::min(a.z, b.z)), Vec2(std::max(a.x, b.x), std::max(a.z, b.z)), true};
}

// Distance along dir (unit, ground plane) from a point inside the floor to its edge.
float SightFan::ExitDistance(const Vec2& from, const Vec2& dir) const {
    if (!rect_.valid) return kFar;
    float t = kFar;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(dir[axis]) < 1e-6f) continue;
        const float edge = dir[axis] > 0 ? rect_.hi[axis] : rect_.lo[axis];
        t = std::min(t, (edge - from[axis]) / dir[axis]);
    }
    return std::max(t, 0.0f);
}

void SightFan::Rebuild() {
    RadarVisualizer& r = *radar;
    const Transform& eye = r.depthRenderCamera->transform();
    const Vec3 feet = transform().position();
    FindFloor(feet);
    const Vec3 f = eye.forward();
    const Vec3 p = eye.position();
    const Vec2 centre(p.x, p.z);
    // The cone's heading on the ground, as the view shader measures it (0 along +Z).
    const float heading = glm::radians(math::HeadingOf(f));
    const float half = glm::radians(r.fov + edgeMargin);
    const int segments = std::max(2, static_cast<int>(std::ceil(2.0f * (r.fov + edgeMargin) / rayStep)));
    hit_.resize(segments + 1);
    exit_.resize(segments + 1);
    auto direction = [&](int i) {
        const float a = heading - half + 2.0f * half * static_cast<float>(i) / static_cast<float>(segments);
        return Vec2(std::sin(a), std::cos(a));
    };
    auto& physics = physics::PhysicsWorld::Of(world());
    physics::RaycastHit hit;
    const Vec3 origin(p.x, feet.y + rayHeight, p.z);
    for (int i = 0; i <= segments; ++i) {
        const Vec2 d = direction(i);
        exit_[i] = std::min(radius, ExitDistance(centre, d));
        hit_[i] = physics.Raycast(origin, Vec3(d.x, 0, d.y), hit, radius, blockMask_) ? hit.distance : kFar;
    }

    // Meshes in each renderer's own space, on the floor plane of that renderer.
    auto build = [&](render::MeshRenderer* renderer, const std::shared_ptr<render::Mesh>& mesh, bool lit) {
        if (!renderer || !mesh) return;
        const Transform& space = renderer->transform();
        const float y = space.position().y;
        vertices_.clear();
        uvs_.clear();
        indices_.clear();
        auto add = [&](const Vec2& d, float distance) {
            const Vec2 q = centre + d * distance;
            vertices_.push_back(space.InverseTransformPoint({q.x, y, q.y}));
            uvs_.push_back(d * (distance / radius) * 0.5f + Vec2(0.5f));
            return static_cast<uint32_t>(vertices_.size() - 1);
        };
        const uint32_t apex = lit ? add(Vec2(0.0f), 0.0f) : 0;
        for (int i = 0; i < segments; ++i) {
            const Vec2 a = direction(i), b = direction(i + 1);
            if (lit) {
                // Out to the farther of the two first walls: the shader trims what a corner hides.
                const float reach = std::max(hit_[i], hit_[i + 1]);
                const uint32_t u = add(a, std::min(reach, exit_[i])), v = add(b, std::min(reach, exit_[i + 1]));
                indices_.insert(indices_.end(), {apex, u, v});
            } else {
                // From the nearer first wall to the end of the reach (inside the floor).
                const float near = std::min(hit_[i], hit_[i + 1]);
                if (near >= std::min(exit_[i], exit_[i + 1])) continue;
                const uint32_t a0 = add(a, near), a1 = add(a, exit_[i]), b0 = add(b, near), b1 = add(b, exit_[i + 1]);
                indices_.insert(indices_.end(), {a0, a1, b1, a0, b1, b0});
            }
        }
        mesh->Clear();
        mesh->SetVertices(vertices_);
        mesh->SetUVs(uvs_);
        mesh->SetTriangles(indices_);
    };
    build(r.renderer1.get(), inSight_, true);
    build(r.renderer2.get(), outOfSight_, false);
}
