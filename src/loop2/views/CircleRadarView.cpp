/*
 * Supplies the base view with a disc outline, its overlap test and its texture mapping, and looks
 * for victims along the lines to the rim. The base's set-up calls BuildShape once, so later
 * changes to _segments do not reshape the mesh.
 */
#include "loop2/views/CircleRadarView.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace Game {

void CircleRadarView::BuildShape() {
    if (_segments < 3) {
        engine::Log::Warn("CircleRadarView on '{}': _segments {} is too few; using 3", gameObject().name(), _segments);
        _segments = 3;
    }
    const uint32_t n = static_cast<uint32_t>(_segments);
    _vertices.assign(1, engine::Vec3(0.0f));
    _uvs.assign(1, engine::Vec2(0.5f, 0.5f));
    for (uint32_t i = 1; i <= n; ++i) {
        const float a = 2.0f * glm::pi<float>() * static_cast<float>(i - 1) / static_cast<float>(n);
        _vertices.emplace_back(std::sin(a) * _radius, 0.0f, std::cos(a) * _radius);
        _uvs.emplace_back(std::sin(a) * 0.5f + 0.5f, std::cos(a) * 0.5f + 0.5f);
    }
    _triangles.clear();
    for (uint32_t i = 1; i < n; ++i) _triangles.insert(_triangles.end(), {0u, i, i + 1});
    // Closes the rim from the last point back to the first: with 4 segments the loop gives
    // (0,1,2), (0,2,3), (0,3,4) and this adds (0,4,1).
    _triangles.insert(_triangles.end(), {0u, n, 1u});
}

bool CircleRadarView::AreaOverlaps(uint32_t layerMask) {
    int count = engine::physics::PhysicsWorld::Of(world()).OverlapSphere(transform().position(), _radius,
                                                                         std::span(_overlaps), layerMask);
    return CountForeign(_overlaps, count) > 0;
}

// Matches the mapping in BuildShape, so clipping cuts the texture instead of squeezing it. At
// radius 3, the point (1.5, 0, 0) gives (0.75, 0.5).
engine::Vec2 CircleRadarView::UvOf(const engine::Vec3& p) const {
    return {p.x / _radius * 0.5f + 0.5f, p.z / _radius * 0.5f + 0.5f};
}

engine::physics::Collider* CircleRadarView::GetSeenVictim() {
    if (_tempVertices.size() < 2) return nullptr;  // not enabled yet
    if (!AreaOverlaps(_victimLayerMask)) return nullptr;
    return CastToVictims(1, static_cast<int>(_tempVertices.size()) - 1);
}

}  // namespace Game
