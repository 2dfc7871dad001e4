// NavigationSystem::DrawDebug on the web: every polygon edge of the live meshes (the rim brighter
// than the edges between polygons) and the agents' ways (their next corners as last copied
// back, then a cross on the destination).
#include <vector>

#include "engine/nav/web/NavSystemImpl.h"
#include "engine/render/DebugDraw.h"

namespace engine::nav {

namespace {

const Vec4 kRimColor{0.2f, 1.0f, 0.35f, 1.0f};     // edges with no polygon beyond: where agents stop
const Vec4 kInnerColor{0.1f, 0.5f, 0.2f, 1.0f};    // edges between two polygons
const Vec4 kPathColor{1.0f, 0.35f, 1.0f, 1.0f};
// Lifted off the floor so the lines do not flicker into it when the view is tilted.
const Vec3 kLift{0.0f, 0.05f, 0.0f};
constexpr float kCrossHalf = 0.3f;

}  // namespace

void NavigationSystem::DrawDebug(render::DebugDraw& draw) const {
    if (!draw.enabled) return;
    std::vector<float> edges;
    for (int slot = 0; slot < kMaxInstances; ++slot) {
        if (!impl_->slots[slot].live) continue;
        edges.resize(static_cast<size_t>(hs_nav_edges(impl_->sys, slot, nullptr, 1)) * 7);
        if (edges.empty()) continue;
        hs_nav_edges(impl_->sys, slot, edges.data(), 0);
        for (size_t e = 0; e < edges.size(); e += 7)
            draw.Line(Vec3(edges[e], edges[e + 1], edges[e + 2]) + kLift,
                      Vec3(edges[e + 3], edges[e + 4], edges[e + 5]) + kLift, edges[e + 6] > 0 ? kInnerColor : kRimColor);
    }
    using L = web::SlotLayout;
    for (const NavAgent* agent : impl_->agents) {
        if (agent->crowdIndex_ < 0 || !agent->hasPath()) continue;
        const float* slot = impl_->At(agent->crowdIndex_);
        Vec3 from = impl_->PositionOf(agent->crowdIndex_) + kLift;
        for (int i = 0; i < static_cast<int>(slot[L::kCornerCount]); ++i) {
            const float* c = slot + L::kCorners + i * 3;
            const Vec3 corner = Vec3(c[0], c[1], c[2]) + kLift;
            draw.Line(from, corner, kPathColor);
            from = corner;
        }
        const Vec3 end = agent->destination() + kLift;
        draw.Line(from, end, kPathColor);
        draw.Line(end - Vec3(kCrossHalf, 0, kCrossHalf), end + Vec3(kCrossHalf, 0, kCrossHalf), kPathColor);
        draw.Line(end - Vec3(kCrossHalf, 0, -kCrossHalf), end + Vec3(kCrossHalf, 0, -kCrossHalf), kPathColor);
    }
}

}  // namespace engine::nav
