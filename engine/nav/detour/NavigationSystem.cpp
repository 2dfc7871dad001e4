/*
 * Keeps every placed navigation mesh in one Detour mesh and answers point, path, ray and triangle
 * queries over them. Each placed copy takes a slot whose index is also its tile layer, so a
 * polygon reference leads back to a handle of slot index + 1 and generation. Point, path and ray
 * queries first snap their input through Nearest, then work on polygon references. The const
 * queries share Impl's scratch buffers, so they must not run at the same time on one system.
 * RunPhase steps the agents' crowd.
 */
#include "engine/nav/NavigationSystem.h"

#include "engine/nav/NavChecks.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include <DetourAlloc.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/detour/NavInternal.h"
#include "engine/nav/detour/NavSystemImpl.h"

namespace engine::nav {

// ---------------------------------------------------------------- Impl: meshes and queries

NavigationSystem::Impl::Impl(NavigationSystem& o) : owner(o) {
    mesh = dtAllocNavMesh();
    // Every instance is one tile at grid cell (0, 0) on its own layer, so queries anywhere
    // inside the world square see all of them.
    dtNavMeshParams params{};
    params.orig[0] = -kWorldHalfSize;
    params.orig[2] = -kWorldHalfSize;
    params.tileWidth = 2 * kWorldHalfSize;
    params.tileHeight = 2 * kWorldHalfSize;
    params.maxTiles = kMaxInstances;
    // Tile, polygon and salt bits share one reference. With 32-bit references and 32 instances, 5
    // + 16 bits leave 11 for the salt; Detour's init fails below 10.
    params.maxPolys = 1 << 16;
    mesh->init(&params);
    query = dtAllocNavMeshQuery();
    query->init(mesh, 4096);
    filter.setIncludeFlags(kWalkFlag);
    filter.setExcludeFlags(0);
    slots.resize(kMaxInstances);
    polys.resize(kMaxPath);
    straight.resize(kMaxPath * 3);
    straightFlags.resize(kMaxPath);
}

NavigationSystem::Impl::~Impl() {
    // Agents can outlive the system, so they are detached before the crowd their indices point
    // into is freed.
    for (NavAgent* a : agents) {
        a->system_ = nullptr;
        a->crowdIndex_ = -1;
    }
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

// Returns 0 and leaves onMesh alone when no polygon lies within extents (half sizes) of p, so test
// the result before reading the point.
dtPolyRef NavigationSystem::Impl::Nearest(const Vec3& p, const Vec3& extents, Vec3& onMesh) const {
    dtPolyRef ref = 0;
    float pt[3];
    if (dtStatusFailed(query->findNearestPoly(&p.x, &extents.x, &filter, &ref, pt)) || !ref) return 0;
    // All instances share one grid cell and Detour clamps the search box to each tile's
    // bounds, so a point far off every tile still finds that tile's edge: check the box.
    Vec3 q = ToVec3(pt);
    Vec3 d = glm::abs(q - p);
    const float slack = 1e-3f;
    if (d.x > extents.x + slack || d.y > extents.y + slack || d.z > extents.z + slack) return 0;
    onMesh = q;
    return ref;
}

// The empty handle comes back for 0, for a removed tile's reference and for a slot that is not
// live.
NavInstance NavigationSystem::Impl::InstanceOfPoly(dtPolyRef ref) const {
    if (!ref || !mesh->isValidPolyRef(ref)) return {};
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh->getTileAndPolyByRef(ref, &tile, &poly))) return {};
    int layer = tile->header->layer;
    if (layer < 0 || layer >= kMaxInstances || !slots[layer].live) return {};
    return NavInstance{static_cast<uint32_t>(layer + 1), slots[layer].generation};
}

// Pulls the corridor tight and adds up the corner distances: (0,0,0), (3,0,0), (3,0,4) gives 3 + 4
// = 7. An empty corridor or a failed query gives the straight distance instead.
float NavigationSystem::Impl::PathLength(const Vec3& from, const dtPolyRef* path, int count, const Vec3& to) const {
    int n = 0;
    if (count <= 0 || dtStatusFailed(query->findStraightPath(&from.x, &to.x, path, count, straight.data(),
                                                             straightFlags.data(), nullptr, &n, kMaxPath)))
        return glm::distance(from, to);
    float total = 0.0f;
    Vec3 prev = from;
    for (int i = 0; i < n; ++i) {
        Vec3 c = ToVec3(&straight[i * 3]);
        total += glm::distance(prev, c);
        prev = c;
    }
    return total;
}

// ---------------------------------------------------------------- NavigationSystem

NavigationSystem::NavigationSystem(World& world) : world_(world), impl_(std::make_unique<Impl>(*this)) {
    world.Subscribe(FramePhase::Navigation, *this);
}

NavigationSystem::~NavigationSystem() = default;

NavInstance NavigationSystem::AddNavigationData(const NavigationData& data, const Vec3& position, const Quat& rotation) {
    if (!checks::Placement(data, position, rotation)) return {};
    int slot = -1;
    for (int i = 0; i < kMaxInstances && slot < 0; ++i)
        if (!impl_->slots[i].live) slot = i;
    if (slot < 0) {
        Log::Error("AddNavigationData: \"{}\" not added, {} instances are live already; remove old ones first",
                   data.name(), kMaxInstances);
        return {};
    }
    const int size = static_cast<int>(data.tileData().size());
    // The slot must be unique among live tiles: Detour refuses a second tile at the same cell and
    // layer.
    unsigned char* placed = PlaceTile(data.tileData().data(), size, position, rotation, slot,
                                      static_cast<unsigned int>(slot + 1));
    dtTileRef ref = 0;
    // With DT_TILE_FREE_DATA the mesh owns the buffer once addTile succeeds; after a failure it is
    // still ours to free.
    if (!placed || dtStatusFailed(impl_->mesh->addTile(placed, size, DT_TILE_FREE_DATA, 0, &ref))) {
        if (placed) dtFree(placed);
        Log::Error("AddNavigationData: Detour refused the tile of \"{}\"", data.name());
        return {};
    }
    Impl::Slot& s = impl_->slots[slot];
    s.live = true;
    s.tile = ref;
    return NavInstance{static_cast<uint32_t>(slot + 1), s.generation};
}

// The generation tells a reused slot from its earlier use: once {1, 4} is removed it stays
// invalid, even when a new copy lives in that slot as {1, 5}.
bool NavigationSystem::IsValid(NavInstance instance) const {
    if (instance.id == 0 || instance.id > static_cast<uint32_t>(kMaxInstances)) return false;
    const Impl::Slot& s = impl_->slots[instance.id - 1];
    return s.live && s.generation == instance.generation;
}

void NavigationSystem::RemoveNavigationData(NavInstance instance) {
    if (!IsValid(instance)) return;
    Impl& m = *impl_;
    // Gather the agents while the tile is in place: removal invalidates their polygon references,
    // and InstanceOfPoly could no longer match them to this instance.
    std::vector<NavAgent*> standing;
    for (NavAgent* a : m.agents)
        if (a->crowdIndex_ >= 0 && m.InstanceOfPoly(m.crowd->getAgent(a->crowdIndex_)->corridor.getFirstPoly()) == instance)
            standing.push_back(a);
    Impl::Slot& s = m.slots[instance.id - 1];
    m.mesh->removeTile(s.tile, nullptr, nullptr);
    s.live = false;
    s.tile = 0;
    ++s.generation;
    // Off every mesh now: they wait, still registered, for a mesh to appear under them.
    for (NavAgent* a : standing) m.LeaveCrowd(*a);
}

int NavigationSystem::instanceCount() const {
    return static_cast<int>(std::count_if(impl_->slots.begin(), impl_->slots.end(), [](auto& s) { return s.live; }));
}

bool NavigationSystem::SamplePosition(const Vec3& point, float maxDistance, NavHit& hit) const {
    if (!(maxDistance > 0.0f)) return false;
    Vec3 onMesh;
    dtPolyRef ref = impl_->Nearest(point, Vec3(maxDistance), onMesh);
    if (!ref) return false;
    float d = glm::distance(point, onMesh);
    // Nearest searches a box, but the limit is a radius: with maxDistance 1, an offset of (0.9, 0,
    // 0.9) passes the box yet is about 1.27 away.
    if (d > maxDistance) return false;
    hit = NavHit{onMesh, Vec3(0.0f), d, impl_->InstanceOfPoly(ref)};
    return true;
}

bool NavigationSystem::CalculatePath(const Vec3& from, const Vec3& to, NavPath& path) const {
    Impl& m = *impl_;
    path.corners.clear();
    path.status = NavPathStatus::Invalid;
    Vec3 s, e;
    dtPolyRef sRef = m.Nearest(from, settings_.destinationExtents, s);
    dtPolyRef eRef = m.Nearest(to, settings_.destinationExtents, e);
    if (!sRef || !eRef) return false;
    int n = 0;
    m.query->findPath(sRef, eRef, &s.x, &e.x, &m.filter, m.polys.data(), &n, Impl::kMaxPath);
    if (n == 0) return false;
    // An unreachable goal, or a corridor that fills the buffer, still yields polygons, but the
    // last one is not the goal's. The end then moves to the closest point on that last polygon, so
    // the corners stay inside the corridor.
    bool complete = m.polys[n - 1] == eRef;
    if (!complete) {
        float pt[3];
        if (dtStatusFailed(m.query->closestPointOnPoly(m.polys[n - 1], &e.x, pt, nullptr))) return false;
        e = ToVec3(pt);
    }
    int ns = 0;
    m.query->findStraightPath(&s.x, &e.x, m.polys.data(), n, m.straight.data(), m.straightFlags.data(), nullptr, &ns,
                              Impl::kMaxPath);
    for (int i = 0; i < ns; ++i) path.corners.push_back(ToVec3(&m.straight[i * 3]));
    path.status = complete ? NavPathStatus::Complete : NavPathStatus::Partial;
    return !path.corners.empty();
}

// True means the mesh's rim blocks the way. A free line returns false but still fills hit, with a
// zero normal; a start off the mesh leaves hit untouched.
bool NavigationSystem::Raycast(const Vec3& from, const Vec3& to, NavHit& hit) const {
    Impl& m = *impl_;
    Vec3 s;
    dtPolyRef sRef = m.Nearest(from, settings_.placementExtents, s);
    if (!sRef) return false;
    float t = 0.0f, normal[3] = {0, 0, 0};
    int n = 0;
    if (dtStatusFailed(m.query->raycast(sRef, &s.x, &to.x, &m.filter, &t, normal, m.polys.data(), &n, Impl::kMaxPath)))
        return false;
    // Detour gives FLT_MAX for a free line, otherwise a fraction of the segment: from x = 0 to x =
    // 10, t = 0.3 stops at x = 3.
    if (t > 1.0f) {
        hit = NavHit{to, Vec3(0.0f), glm::distance(s, to), m.InstanceOfPoly(n > 0 ? m.polys[n - 1] : sRef)};
        return false;
    }
    Vec3 p = s + (to - s) * t;
    if (n > 0) {
        // The ray ignores height, so the interpolated y can lie off the surface. The last polygon
        // visited supplies it; if that fails, the interpolated y stays.
        float h = 0.0f;
        if (dtStatusSucceed(m.query->getPolyHeight(m.polys[n - 1], &p.x, &h))) p.y = h;
    }
    hit = NavHit{p, ToVec3(normal), glm::distance(s, p), m.InstanceOfPoly(n > 0 ? m.polys[n - 1] : sRef)};
    return true;
}

NavTriangulation NavigationSystem::CalculateTriangulation() const {
    NavTriangulation out;
    CalculateTriangulation(out);
    return out;
}

void NavigationSystem::CalculateTriangulation(NavTriangulation& out) const {
    out.vertices.clear();
    out.indices.clear();
    const dtNavMesh& mesh = *impl_->mesh;
    for (const Impl::Slot& s : impl_->slots) {
        if (!s.live) continue;
        const dtMeshTile* tile = mesh.getTileByRef(s.tile);
        if (!tile || !tile->header) continue;
        // Each live tile appends polygon vertices, then detail vertices, and its indices count
        // from this start.
        const auto base = static_cast<uint32_t>(out.vertices.size());
        const int nv = tile->header->vertCount;
        for (int i = 0; i < nv; ++i) out.vertices.push_back(ToVec3(&tile->verts[i * 3]));
        for (int i = 0; i < tile->header->detailVertCount; ++i) out.vertices.push_back(ToVec3(&tile->detailVerts[i * 3]));
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Detour stores detail meshes for ground polygons, so p must not index detailMeshes
            // for an off-mesh connection.
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            const dtPolyDetail& pd = tile->detailMeshes[p];
            for (int t = 0; t < pd.triCount; ++t) {
                const unsigned char* tri = &tile->detailTris[(pd.triBase + t) * 4];
                // Indices below vertCount name polygon corners, the rest detail vertices. With
                // base 100, nv 40, vertCount 4 and vertBase 6, index 5 becomes 100 + 40 + 6 + 1 =
                // 147.
                for (int k = 0; k < 3; ++k)
                    out.indices.push_back(tri[k] < poly.vertCount
                                              ? base + poly.verts[tri[k]]
                                              : base + nv + pd.vertBase + (tri[k] - poly.vertCount));
            }
        }
    }
}

void NavigationSystem::SetCrowdSettings(const NavCrowdSettings& settings) {
    settings_ = settings;
    settings_.initialCapacity = std::max(1, settings_.initialCapacity);
    settings_.maxPathRequestsPerUpdate = std::max(1, settings_.maxPathRequestsPerUpdate);
    settings_.maxAgentRadius = std::max(0.01f, settings_.maxAgentRadius);
    // Detour fixes capacity and maximum radius at crowd init, so a change needs a rebuild. Taking
    // the larger capacity keeps it from shrinking under agents already in it.
    if (impl_->crowd) impl_->RebuildCrowd(std::max(impl_->crowdCapacity, settings_.initialCapacity));
}

int NavigationSystem::agentCount() const { return static_cast<int>(impl_->agents.size()); }

void NavigationSystem::RunPhase(FramePhase phase, World& world) {
    if (phase != FramePhase::Navigation) return;
    float dt = world.time().deltaTime;
    if (dt > 0.0f && !impl_->agents.empty()) impl_->Update(dt);
}

void NavigationSystem::AppendStateHash(StateHasher& hasher) const {
    for (const Impl::Slot& s : impl_->slots) {
        hasher.Add(s.live);
        // Removing and adding a mesh again leaves the live flags equal; the generation still shows
        // the difference.
        hasher.Add(static_cast<uint64_t>(s.generation));
    }
    hasher.Add(static_cast<uint64_t>(impl_->agents.size()));
}

}  // namespace engine::nav
