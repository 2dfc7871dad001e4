/*
 * Builds a flat outline mesh once, then shortens its points wherever an obstacle cuts the line
 * from the view's origin. Derived classes supply the shape, the area test and the texture mapping;
 * the shared arrays run parallel, one entry per point, with index 0 as the origin. LateUpdate
 * refreshes the clipped outline, and victim searches cast along that stored outline, so their
 * answer is as old as the last pass that changed it.
 */
#include "loop2/views/BaseRadarView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "loop2/layers/LayerUtils.h"

namespace Game {

namespace {

// Equal within a relative 1e-6, or within eight times the smallest positive float near 0.
bool Approximately(float a, float b) {
    // The denormal floor matters when both values are 0: the relative part is then 0, and the
    // strict comparison would call two misses different and force a rebuild on every full pass.
    float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                               8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < tolerance;
}

}  // namespace

void BaseRadarView::OnEnable() {
    // Enabling again keeps the first outline, so later changes to the shape settings have no
    // effect.
    if (!_isSetUp) SetUp();
}

void BaseRadarView::SetUp() {
    _isSetUp = true;
    BuildShape();
    const size_t n = _vertices.size();
    _distances.resize(n);
    for (size_t k = 0; k < n; ++k) _distances[k] = glm::length(_vertices[k]);
    _linecastDistances.assign(n, 0.0f);
    _tempDistances.assign(n, 0.0f);
    _tempVertices = _vertices;
    _tempUvs = _uvs;
    _layerMask = Utilities::LayerUtils::GetRadarAllLayerMask();
    _victimLayerMask = Utilities::LayerUtils::GetVictimLayerMask();
    _isEven = world().random().value() < 0.5f;

    _mesh = std::make_shared<engine::render::Mesh>(gameObject().name());
    _mesh->MarkDynamic();
    _mesh->SetVertices(_vertices);
    _mesh->SetUVs(_uvs);
    _mesh->SetTriangles(_triangles);
    if (!_meshFilter) _meshFilter = gameObject().GetComponent<engine::render::MeshFilter>();
    if (!_meshRenderer) _meshRenderer = gameObject().GetComponent<engine::render::MeshRenderer>();
    if (_meshFilter) _meshFilter->sharedMesh = _mesh;
}

engine::Vec3 BaseRadarView::Convert(const engine::Vec3& v) const { return transform().TransformPoint(v); }

int BaseRadarView::CountForeign(engine::physics::Collider* const* hits, int count) const {
    int foreign = 0;
    const engine::Transform& self = transform();
    for (int i = 0; i < count; ++i) {
        const engine::Transform& other = hits[i]->transform();
        // Skips the view's own object and its ancestors only; a collider on a sibling or child
        // object still counts.
        if (&other == &self || self.IsChildOf(other)) continue;
        ++foreign;
    }
    return foreign;
}

void BaseRadarView::LateUpdate() {
    if (!_isSetUp) return;
    const bool oddFrame = (world().time().frameCount % 2) == 1;
    // A view with _isEven true works on odd frames, the others on even ones.
    if (_isEven != oddFrame) return;
    Clip();
}

void BaseRadarView::Clip() {
    ++_passCount;
    if (!AreaOverlaps(_layerMask)) {
        float sum = 0.0f;
        for (float d : _linecastDistances) sum += d;
        // These are the previous pass's distances. A positive sum means the outline may still be
        // clipped, so one more full pass must restore it.
        if (sum <= 0.0f) return;  // the mesh already shows the unclipped shape
    }

    auto& physics = engine::physics::PhysicsWorld::Of(world());
    const engine::Vec3 origin = transform().position();
    const size_t n = _vertices.size();
    bool changed = false;
    for (size_t k = 1; k < n; ++k) {
        engine::physics::RaycastHit hit;
        ++_linecastCount;
        // 0 stands for a clear line.
        _linecastDistances[k] = physics.Linecast(origin, Convert(_vertices[k]), hit, _layerMask) ? hit.distance : 0.0f;
        if (!Approximately(_tempDistances[k], _linecastDistances[k])) {
            _tempDistances[k] = _linecastDistances[k];
            changed = true;
        }
    }
    if (!changed) return;

    for (size_t k = 1; k < n; ++k) {
        const float hitDistance = _linecastDistances[k];
        if (hitDistance > 0.0f && hitDistance < _distances[k]) {
            // Scales from the full outline, so clipping never accumulates: length 5 with a hit at
            // 2 gives factor 0.4.
            _tempVertices[k] = _vertices[k] * (hitDistance / _distances[k]);
            _tempUvs[k] = UvOf(_tempVertices[k]);
        } else {
            _tempVertices[k] = _vertices[k];
            _tempUvs[k] = _uvs[k];
        }
    }
    _tempUvs[0] = _uvs[0];
    ++_rebuildCount;
    _mesh->SetUVs(_tempUvs);
    _mesh->SetVertices(_tempVertices);
    if (_meshFilter) _meshFilter->sharedMesh = _mesh;
}

engine::physics::Collider* BaseRadarView::CastToVictims(int first, int last) {
    auto& physics = engine::physics::PhysicsWorld::Of(world());
    const engine::Vec3 origin = transform().position();
    last = std::min(last, static_cast<int>(_tempVertices.size()) - 1);
    for (int k = first; k <= last; ++k) {
        engine::physics::RaycastHit hit;
        // The mask holds victims only; obstacles block sight solely through the shortened end
        // points.
        if (physics.Linecast(origin, Convert(_tempVertices[static_cast<size_t>(k)]), hit, _victimLayerMask))
            return hit.collider;
    }
    return nullptr;
}

}  // namespace Game
