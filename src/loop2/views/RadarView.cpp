/*
 * Supplies the base view with a flat triangular fan, a box overlap test and a texture mapping, and
 * searches for victims along its middle lines only. The box is wider than the fan near the apex,
 * so an overlap only permits the line casts that decide.
 */
#include "loop2/views/RadarView.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace Game {

void RadarView::BuildShape() {
    static constexpr float kEdge[9] = {-1.0f, -0.75f, -0.5f, -0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    _vertices.assign(1, engine::Vec3(0.0f));
    _uvs.assign(1, engine::Vec2(0.5f, 0.0f));
    for (int i = 0; i < 9; ++i) {
        _vertices.emplace_back(kEdge[i] * _size.x, 0.0f, _size.y);
        _uvs.emplace_back(0.125f * static_cast<float>(i), 1.0f);
    }
    _triangles.clear();
    for (uint32_t k = 1; k <= 8; ++k) _triangles.insert(_triangles.end(), {0u, k, k + 1});
}

bool RadarView::AreaOverlaps(uint32_t layerMask) {
    const engine::Vec3 center = Convert({0.0f, 0.0f, _size.y * 0.5f});
    const engine::Vec3 halfExtents{_size.x, 0.0f, _size.y * 0.5f};
    int count = engine::physics::PhysicsWorld::Of(world()).OverlapBox(center, halfExtents, transform().rotation(),
                                                                      std::span(_overlaps), layerMask);
    return CountForeign(_overlaps, count) > 0;
}

// Agrees with BuildShape at the far edge: with the default size, (-1.25, 0, 4.5) gives (0.25, 1),
// and half that length gives (0.375, 0.5).
engine::Vec2 RadarView::UvOf(const engine::Vec3& p) const { return {p.x / _size.x * 0.5f + 0.5f, p.z / _size.y}; }

engine::physics::Collider* RadarView::GetSeenVictim() {
    if (_tempVertices.size() < 10) return nullptr;  // not enabled yet
    if (!AreaOverlaps(_victimLayerMask)) return nullptr;
    // These points span half the far edge, from x = -1.25 to 1.25 at the default size before
    // clipping.
    return CastToVictims(3, 7);
}

}  // namespace Game
