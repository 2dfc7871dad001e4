// NavigationSystem::DrawDebug: the navigation meshes and the agents' ways for the debug overlay.
#include "engine/nav/detour/NavInternal.h"
#include "engine/nav/detour/NavSystemImpl.h"
#include "engine/render/DebugDraw.h"

namespace engine::nav {

namespace {

const Vec4 kRimColor{0.2f, 1.0f, 0.35f, 1.0f};     // edges with no polygon beyond: where agents stop
const Vec4 kInnerColor{0.1f, 0.5f, 0.2f, 1.0f};    // edges between two polygons
const Vec4 kPathColor{1.0f, 0.35f, 1.0f, 1.0f};    // an agent's corners ahead
// Lifted off the floor so the lines do not flicker into it when the view is tilted.
constexpr float kLift = 0.05f;
constexpr float kCrossHalf = 0.3f;

Vec3 Lifted(const float* v) { return ToVec3(v) + Vec3(0, kLift, 0); }

}  // namespace

void NavigationSystem::DrawDebug(render::DebugDraw& draw) const {
    if (!draw.enabled) return;
    const dtNavMesh& mesh = *impl_->mesh;
    for (const Impl::Slot& s : impl_->slots) {
        if (!s.live) continue;
        const dtMeshTile* tile = mesh.getTileByRef(s.tile);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            for (int j = 0; j < poly.vertCount; ++j) {
                const unsigned short nei = poly.neis[j];
                const bool inner = nei != 0 && !(nei & DT_EXT_LINK);
                // An edge between two polygons of the tile is drawn once, by the lower one.
                if (inner && nei - 1 < p) continue;
                const float* a = &tile->verts[poly.verts[j] * 3];
                const float* b = &tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3];
                draw.Line(Lifted(a), Lifted(b), inner ? kInnerColor : kRimColor);
            }
        }
    }
    for (const NavAgent* agent : impl_->agents) {
        if (agent->crowdIndex_ < 0 || !agent->hasPath()) continue;
        const dtCrowdAgent* ag = impl_->crowd->getAgent(agent->crowdIndex_);
        Vec3 from = Lifted(ag->npos);
        for (int i = 0; i < ag->ncorners; ++i) {
            const Vec3 corner = Lifted(&ag->cornerVerts[i * 3]);
            draw.Line(from, corner, kPathColor);
            from = corner;
        }
        const Vec3 end = agent->destination() + Vec3(0, kLift, 0);
        draw.Line(from, end, kPathColor);
        draw.Line(end - Vec3(kCrossHalf, 0, kCrossHalf), end + Vec3(kCrossHalf, 0, kCrossHalf), kPathColor);
        draw.Line(end - Vec3(kCrossHalf, 0, -kCrossHalf), end + Vec3(kCrossHalf, 0, -kCrossHalf), kPathColor);
    }
}

}  // namespace engine::nav
