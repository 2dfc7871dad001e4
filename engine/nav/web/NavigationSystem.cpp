// The NavigationSystem on the web: placed copies as tiles of the page library's Detour mesh,
// and the queries on them (the same steps as engine/nav/detour, through NavBridge.h).
#include "engine/nav/NavigationSystem.h"

#include "engine/nav/NavChecks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/web/NavSystemImpl.h"

namespace engine::nav {

// ---------------------------------------------------------------- Impl: meshes and queries

NavigationSystem::Impl::Impl(NavigationSystem& o) : owner(o) {
    // Every instance is one tile at grid cell (0, 0) on its own layer, so queries anywhere
    // inside the world square see all of them.
    hs_nav_bridge_linked();
    sys = hs_nav_create(kMaxInstances, kWorldHalfSize);
    slots.resize(kMaxInstances);
    // Three floats per corner, for up to kMaxPath corners: CalculatePath passes the same limit to
    // the library, so the two must change together.
    scratch.resize(kMaxPath * 3);
}

// Agents can outlive the system, so each is unlinked first; otherwise it would keep a dangling
// system_ pointer and an index into a destroyed crowd.
NavigationSystem::Impl::~Impl() {
    for (NavAgent* a : agents) {
        a->system_ = nullptr;
        a->crowdIndex_ = -1;
    }
    hs_nav_destroy(sys);
}

Vec3 NavigationSystem::Impl::PositionOf(int crowdIndex) const {
    const float* s = At(crowdIndex) + web::SlotLayout::kPosition;
    return Vec3(s[0], s[1], s[2]);
}

// Returns the polygon nearest to p within the half-extents box and writes the point on it to
// onMesh. On a miss it returns 0 and leaves onMesh untouched.
uint32_t NavigationSystem::Impl::Nearest(const Vec3& p, const Vec3& extents, Vec3& onMesh) const {
    float pt[3];
    const uint32_t ref = hs_nav_nearest(sys, p.x, p.y, p.z, extents.x, extents.y, extents.z, pt);
    if (!ref) return 0;
    // All instances share one grid cell and Detour clamps the search box to each tile's
    // bounds, so a point far off every tile still finds that tile's edge: check the box.
    const Vec3 q(pt[0], pt[1], pt[2]);
    const Vec3 d = glm::abs(q - p);
    // Allows for float rounding at the edge of the box: with an extent of 0.5, an offset of 0.5005
    // still counts and 0.502 does not.
    const float slack = 1e-3f;
    if (d.x > extents.x + slack || d.y > extents.y + slack || d.z > extents.z + slack) return 0;
    onMesh = q;
    return ref;
}

// Ids are slot + 1, so slot 0 gets id 1 and id 0 stays free to mean "no instance", which IsValid
// relies on.
NavInstance NavigationSystem::Impl::InstanceOfSlot(int slot) const {
    if (slot < 0 || slot >= kMaxInstances || !slots[slot].live) return {};
    return NavInstance{static_cast<uint32_t>(slot + 1), slots[slot].generation};
}

// Maps a polygon to its tile, then searches the live slots for that tile, because the tile index
// comes from the library and need not equal the slot number.
NavInstance NavigationSystem::Impl::InstanceOfPoly(uint32_t ref) const {
    const int tile = ref ? hs_nav_tile_of(sys, ref) : -1;
    if (tile < 0) return {};
    for (int i = 0; i < kMaxInstances; ++i)
        if (slots[i].live && slots[i].tileIndex == tile) return InstanceOfSlot(i);
    return {};
}

// ---------------------------------------------------------------- NavigationSystem

NavigationSystem::NavigationSystem(World& world) : world_(world), impl_(std::make_unique<Impl>(*this)) {
    world.Subscribe(FramePhase::Navigation, *this);
}

// Defaulted here rather than inline because unique_ptr needs the complete Impl type to delete it.
NavigationSystem::~NavigationSystem() = default;

// Rebuilds the data's geometry at its placed pose and adds it as a tile on the lowest free slot.
// The slot is marked live only after the tile exists, so any failure leaves it free and returns an
// empty instance.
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
    NavGeometry placed = web::ReadGeometry(data.tileData());
    // Rotate about the data's origin first, then shift: (1, 0, 0) turned 90 degrees about Y is (0,
    // 0, -1), and a position of (10, 0, 0) makes it (10, 0, -1).
    for (Vec3& v : placed.vertices) v = position + rotation * v;
    std::string error;
    const int handle = web::BuildTile(data.name(), placed, data.settings(), error);
    const int tile = handle ? hs_nav_add_tile(impl_->sys, handle, slot) : -1;
    if (tile < 0) {
        // error is empty when the build succeeded but adding the tile failed, hence the optional
        // suffix.
        Log::Error("AddNavigationData: the tile of \"{}\" was not made{}{}", data.name(), error.empty() ? "" : ": ", error);
        return {};
    }
    Impl::Slot& s = impl_->slots[slot];
    s.live = true;
    s.tileIndex = tile;
    return NavInstance{static_cast<uint32_t>(slot + 1), s.generation};
}

// The id range is checked before it indexes slots. The generation tells apart successive users of
// one slot, so a handle kept from before a removal stays invalid after the slot is reused.
bool NavigationSystem::IsValid(NavInstance instance) const {
    if (instance.id == 0 || instance.id > static_cast<uint32_t>(kMaxInstances)) return false;
    const Impl::Slot& s = impl_->slots[instance.id - 1];
    return s.live && s.generation == instance.generation;
}

void NavigationSystem::RemoveNavigationData(NavInstance instance) {
    if (!IsValid(instance)) return;
    Impl& m = *impl_;
    const int slot = static_cast<int>(instance.id - 1);
    // Agents outside the crowd have a negative crowdIndex_ and must be skipped before it indexes
    // placedOn.
    std::vector<NavAgent*> standing;
    for (NavAgent* a : m.agents)
        if (a->crowdIndex_ >= 0 && m.placedOn[a->crowdIndex_] == slot) standing.push_back(a);
    hs_nav_remove_tile(m.sys, slot);
    Impl::Slot& s = m.slots[slot];
    s.live = false;
    s.tileIndex = -1;
    // Invalidates every handle given out for this slot; AddNavigationData hands out the new value
    // next time.
    ++s.generation;
    // Off every mesh now: they wait, still registered, for a mesh to appear under them.
    for (NavAgent* a : standing) m.LeaveCrowd(*a);
}

int NavigationSystem::instanceCount() const {
    return static_cast<int>(std::count_if(impl_->slots.begin(), impl_->slots.end(), [](auto& s) { return s.live; }));
}

bool NavigationSystem::SamplePosition(const Vec3& point, float maxDistance, NavHit& hit) const {
    // Written as a negated comparison so that NaN is refused along with zero and negative
    // distances.
    if (!(maxDistance > 0.0f)) return false;
    Vec3 onMesh;
    const uint32_t ref = impl_->Nearest(point, Vec3(maxDistance), onMesh);
    if (!ref) return false;
    const float d = glm::distance(point, onMesh);
    // The search covers a box, whose corners lie beyond the radius: with maxDistance 1, a point
    // offset by (0.9, 0, 0.9) is in the box but about 1.27 away.
    if (d > maxDistance) return false;
    hit = NavHit{onMesh, Vec3(0.0f), d, impl_->InstanceOfPoly(ref)};
    return true;
}

bool NavigationSystem::CalculatePath(const Vec3& from, const Vec3& to, NavPath& path) const {
    Impl& m = *impl_;
    // Reset first, so every early return leaves an empty path marked Invalid, not the caller's
    // previous one.
    path.corners.clear();
    path.status = NavPathStatus::Invalid;
    Vec3 s, e;
    const uint32_t sRef = m.Nearest(from, settings_.destinationExtents, s);
    const uint32_t eRef = m.Nearest(to, settings_.destinationExtents, e);
    if (!sRef || !eRef) return false;
    const int result = hs_nav_path(m.sys, sRef, eRef, &s.x, &e.x, m.scratch.data(), Impl::kMaxPath);
    // The result packs the corner count above a completeness bit: 7 means three corners and a
    // complete path, 6 three corners and a partial one.
    const int n = result / 2;
    if (n == 0) return false;
    for (int i = 0; i < n; ++i) path.corners.emplace_back(m.scratch[i * 3], m.scratch[i * 3 + 1], m.scratch[i * 3 + 2]);
    path.status = (result & 1) ? NavPathStatus::Complete : NavPathStatus::Partial;
    return true;
}

// Returns true only when something blocks the way. A clear ray returns false but still fills hit
// with the target point; if no start polygon is found, hit is left alone.
bool NavigationSystem::Raycast(const Vec3& from, const Vec3& to, NavHit& hit) const {
    Impl& m = *impl_;
    Vec3 s;
    const uint32_t sRef = m.Nearest(from, settings_.placementExtents, s);
    if (!sRef) return false;
    float out[4];
    if (!hs_nav_raycast(m.sys, sRef, &s.x, &to.x, out)) return false;
    const NavInstance instance = m.InstanceOfPoly(sRef);  // instances never connect: the ray stays on it
    const float t = out[0];
    if (t > 1.0f) {
        hit = NavHit{to, Vec3(0.0f), glm::distance(s, to), instance};
        return false;
    }
    Vec3 p = s + (to - s) * t;
    Vec3 onMesh;
    // The straight line from s to the target ignores the mesh's height between them, so y is taken
    // from the mesh. The tiny x and z extents keep the lookup in the column under p.
    if (m.Nearest(p, Vec3(0.01f, settings_.placementExtents.y, 0.01f), onMesh)) p.y = onMesh.y;
    hit = NavHit{p, Vec3(out[1], out[2], out[3]), glm::distance(s, p), instance};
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
    std::vector<float> verts;
    std::vector<uint32_t> indices;
    for (int slot = 0; slot < kMaxInstances; ++slot) {
        if (!impl_->slots[slot].live) continue;
        // Two passes: the first call only fetches the vertex and index counts, the second fills
        // buffers sized from them.
        float counts[2] = {0, 0};
        if (!hs_nav_triangles(impl_->sys, slot, counts, nullptr, 1)) continue;
        verts.assign(static_cast<size_t>(counts[0]) * 3, 0.0f);
        indices.assign(static_cast<size_t>(counts[1]), 0);
        hs_nav_triangles(impl_->sys, slot, verts.data(), indices.data(), 0);
        // Each tile numbers its vertices from 0, so its indices are shifted past those already
        // written: after a tile of 4 vertices, the next one's index 0 becomes 4.
        const auto base = static_cast<uint32_t>(out.vertices.size());
        for (size_t i = 0; i + 2 < verts.size(); i += 3) out.vertices.emplace_back(verts[i], verts[i + 1], verts[i + 2]);
        for (uint32_t i : indices) out.indices.push_back(base + i);
    }
}

void NavigationSystem::SetCrowdSettings(const NavCrowdSettings& settings) {
    settings_ = settings;
    settings_.initialCapacity = std::max(1, settings_.initialCapacity);
    settings_.maxPathRequestsPerUpdate = std::max(1, settings_.maxPathRequestsPerUpdate);
    settings_.maxAgentRadius = std::max(0.01f, settings_.maxAgentRadius);
    // A capacity of 0 means there is no crowd to rebuild yet. An existing one never shrinks: at
    // capacity 64, an initialCapacity of 16 rebuilds with 64.
    if (impl_->crowdCapacity) impl_->RebuildCrowd(std::max(impl_->crowdCapacity, settings_.initialCapacity));
}

int NavigationSystem::agentCount() const { return static_cast<int>(impl_->agents.size()); }

void NavigationSystem::RunPhase(FramePhase phase, World& world) {
    if (phase != FramePhase::Navigation) return;
    float dt = world.time().deltaTime;
    if (dt > 0.0f && !impl_->agents.empty()) impl_->Update(dt);
}

// Slots are hashed in index order, dead ones included, so a removal still shows through the raised
// generation after the slot is empty. Of the agents, only their number is added.
void NavigationSystem::AppendStateHash(StateHasher& hasher) const {
    for (const Impl::Slot& s : impl_->slots) {
        hasher.Add(s.live);
        hasher.Add(static_cast<uint64_t>(s.generation));
    }
    hasher.Add(static_cast<uint64_t>(impl_->agents.size()));
}

}  // namespace engine::nav
