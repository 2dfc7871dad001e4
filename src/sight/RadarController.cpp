/*
 * Builds a fan mesh whose rim points come from ray casts around a target. Start checks the
 * settings, sizes the arrays and writes the triangle indices once; Update then triggers a rebuild
 * on alternate frames, which refills only positions and texture coordinates. If Start rejects the
 * settings, frames are still counted but no rebuild runs.
 */
#include "sight/RadarController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

void RadarController::Start() {
    if (!meshFilter) {
        Log::Warn("RadarController on '{}': no meshFilter; set one to receive the view mesh", gameObject().name());
        return;
    }
    // Written as a negated comparison so that a NaN radius is refused too.
    if (resolution < 1 || !(radius > 0.0f)) {
        Log::Warn("RadarController on '{}': resolution {} and radius {} must be at least 1 and above 0; no mesh is built",
                  gameObject().name(), resolution, radius);
        return;
    }
    blockMask_ = physics::Layers::GetMask({"Wall", "Door"});
    // A fov of 90 with resolution 32 gives 2.8125 degrees per step. The step and the array sizes
    // are fixed here while Rebuild loops up to resolution, so resolution must keep its value from
    // now on.
    deltaAngle_ = fov / static_cast<float>(resolution);

    mesh_ = std::make_shared<render::Mesh>("RadarView");
    mesh_->MarkDynamic();
    meshFilter->sharedMesh = mesh_;

    const size_t n = static_cast<size_t>(resolution);
    vertices_.assign(n + 2, Vec3(0.0f));
    uvs_.assign(n + 2, Vec2(0.5f));
    indices_.resize(3 * n);
    // Vertices 0..resolution are the rim, the last one is the centre; each triangle faces up.
    const auto centre = static_cast<uint32_t>(n + 1);
    for (uint32_t j = 0; j < n; ++j) {
        indices_[3 * j] = centre;
        indices_[3 * j + 1] = j + 1;
        indices_[3 * j + 2] = j;
    }
    ready_ = true;
}

void RadarController::Update() {
    ++frameCount;
    if (frameCount % 2 == 1 && ready_) Rebuild();
}

void RadarController::Rebuild() {
    SceneObject* t = target.get();
    // Without a target the mesh keeps its last shape, since this returns before the clear.
    if (!t) return;
    const Vec3 c = t->transform().position() + offset;
    const size_t last = vertices_.size() - 1;
    vertices_[last] = c;
    uvs_[last] = Vec2(0.5f);

    mesh_->Clear();
    // Angles run from +X toward +Z; a heading runs from +Z toward +X, hence 90 - heading.
    const float heading = t->transform().eulerAngles().y;
    // With fov 90 and no offsetAngle, heading 0 sweeps 45 to 135 degrees, centred on +Z; heading
    // 90 sweeps -45 to 45, centred on +X.
    const float first = offsetAngle + (90.0f - heading - fov * 0.5f);
    auto& physics = physics::PhysicsWorld::Of(world());
    physics::RaycastHit hit;
    for (int i = 0; i <= resolution; ++i) {
        const float theta = glm::radians(first + deltaAngle_ * static_cast<float>(i));
        const Vec3 ray(radius * std::cos(theta), 0.0f, radius * std::sin(theta));
        const Vec3 p = physics.Raycast(c, ray, hit, radius, blockMask_) ? hit.point : c + ray;
        vertices_[i] = p;
        // A miss along +X gives (1, 0.5); a wall at half the radius gives (0.75, 0.5).
        uvs_[i] = Vec2((p.x - c.x) / radius * 0.5f + 0.5f, (p.z - c.z) / radius * 0.5f + 0.5f);
    }
    mesh_->SetVertices(vertices_);
    mesh_->SetUVs(uvs_);
    mesh_->SetTriangles(indices_);
}
