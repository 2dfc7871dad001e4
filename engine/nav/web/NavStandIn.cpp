// The browser build's navigation back end, for now a stand-in with no mesh: each placed copy
// of navigation data is the rectangle of its bounds, paths are straight lines across it and
// agents walk straight to their destination (walls are not avoided). It keeps the
// NavigationSystem / NavAgent interface whole so the game runs in the browser; the Detour
// back end (engine/nav/detour) is the one the desktop and the tests use.
#include <algorithm>
#include <cmath>
#include <vector>

#include <spdlog/fmt/fmt.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StateHasher.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationData.h"
#include "engine/nav/NavigationSystem.h"

namespace engine::nav {

// ---------------------------------------------------------------- data

struct NavBuilder {
    // On failure the data pointer is null and the second member holds the message; on success the
    // message is empty.
    static NavBuildResult Build(const std::string& levelName, const NavGeometry& g, const NavBuildSettings& s) {
        if (g.vertices.empty() || g.indices.size() < 3)
            return {nullptr, fmt::format("navigation data for level \"{}\": the geometry has no triangles", levelName)};
        auto data = std::make_shared<NavigationData>();
        data->name_ = levelName;
        data->settings_ = s;
        // Seeding from the first vertex needs the empty check above. Every vertex widens the
        // bounds, including ones no triangle uses.
        data->boundsMin_ = data->boundsMax_ = g.vertices.front();
        for (const Vec3& v : g.vertices) {
            data->boundsMin_ = glm::min(data->boundsMin_, v);
            data->boundsMax_ = glm::max(data->boundsMax_, v);
        }
        data->polygonCount_ = g.triangleCount();
        // AddNavigationData turns away data whose tileData() is empty, so one byte is enough to
        // pass.
        data->tile_.assign(1, 1);  // no Detour tile: marks the data as built
        return {data, ""};
    }
};

NavBuildResult BuildNavigationData(const std::string& levelName, const NavGeometry& geometry,
                                   const NavBuildSettings& settings) {
    return NavBuilder::Build(levelName, geometry, settings);
}

// ---------------------------------------------------------------- the system

struct NavigationSystem::Impl {
    struct Slot {
        // Goes up on each removal, so that handles to the earlier occupant stop matching once the
        // slot is reused.
        uint32_t generation = 1;
        bool live = false;
        Vec3 min{0.0f}, max{0.0f};  // world-space bounds of the placed data
    };
    NavigationSystem& owner;
    // Sized once in the constructor and never resized; agents and NavInstance handles refer to
    // slots by index.
    std::vector<Slot> slots;
    // Not owned. Unregister takes an agent out, which ~NavAgent and OnDisable see to.
    std::vector<NavAgent*> agents;
    uint64_t nextOrder = 1;

    explicit Impl(NavigationSystem& o) : owner(o), slots(kMaxInstances) {}

    // The live slot whose rectangle, grown by extents, holds p; -1 when none.
    int SlotNear(const Vec3& p, const Vec3& extents, Vec3& onMesh) const {
        // The lowest matching index wins, not the nearest rectangle. Height plays no part in the
        // test, and the clamp puts the point on the floor. For a rectangle from x = 0 to 10 and
        // extents of 2, x = 11 is accepted and becomes 10, while 13 is rejected.
        for (int i = 0; i < kMaxInstances; ++i) {
            const Slot& s = slots[i];
            if (!s.live) continue;
            if (p.x < s.min.x - extents.x || p.x > s.max.x + extents.x || p.z < s.min.z - extents.z ||
                p.z > s.max.z + extents.z)
                continue;
            onMesh = glm::clamp(p, s.min, s.max);
            return i;
        }
        return -1;
    }

    // In this back end crowdIndex_ holds the index of the data slot the agent stands on, so
    // several agents can share one value. Off every rectangle it becomes -1, the transform stays
    // as it is and the velocity is cleared. path_ is kept either way, so a planned walk resumes
    // once the agent is placed again.
    void Place(NavAgent& a, const Vec3& position) {
        Vec3 onMesh;
        const int slot = SlotNear(position, owner.settings_.placementExtents, onMesh);
        a.crowdIndex_ = slot;
        if (slot >= 0) {
            a.transform().SetPosition(onMesh);
            a.warnedOffMesh_ = false;
        } else if (!a.warnedOffMesh_) {
            a.warnedOffMesh_ = true;
        }
        a.lastWritten_ = a.transform().position();
        if (a.path_ == NavAgent::PathState::Planned && slot >= 0) return;  // walks on to its destination
        if (slot < 0) a.velocity_ = Vec3(0.0f);
    }

    void Register(NavAgent& a) {
        a.system_ = &owner;
        a.order_ = nextOrder++;
        agents.push_back(&a);
        // Set before Place may shift the transform, so it is the position the agent came with.
        a.destination_ = a.transform().position();
        Place(a, a.transform().position());
    }

    // Clearing system_ is what keeps a later OnDisable or destructor from unregistering twice.
    void Unregister(NavAgent& a) {
        agents.erase(std::remove(agents.begin(), agents.end(), &a), agents.end());
        a.system_ = nullptr;
        a.crowdIndex_ = -1;
        a.path_ = NavAgent::PathState::None;
        a.velocity_ = Vec3(0.0f);
    }

    void Update(float dt) {
        const NavCrowdSettings& s = owner.settings_;
        for (NavAgent* ap : agents) {
            NavAgent& a = *ap;
            Transform& t = a.transform();
            // An exact comparison works because lastWritten_ is read back from the transform after
            // each write. Agents without a slot are tried again on every update.
            if (t.position() != a.lastWritten_ || a.crowdIndex_ < 0) Place(a, t.position());
            if (a.crowdIndex_ < 0) continue;
            Vec3 pos = t.position();
            Vec3 desired(0.0f);
            float left = 0.0f;
            if (a.path_ == NavAgent::PathState::Planned && !a.isStopped) {
                Vec3 to = a.destination_ - pos;
                // Agents steer on the ground plane only; height comes from the rectangle they
                // stand on.
                to.y = 0.0f;
                left = glm::length(to);
                // Guards the division when the agent is already on its destination.
                if (left > 1e-5f) desired = to / left * std::max(0.0f, a.speed);
            }
            const Vec3 change = desired - a.velocity_;
            const float maxChange = std::max(0.0f, a.acceleration) * dt;
            const float changeLength = glm::length(change);
            // Limits the change of velocity, not the speed. From rest with desired speed 5,
            // acceleration 10 and dt 0.1, maxChange is 1 and the new speed 1. A change of zero
            // takes the first branch, so it never divides by zero.
            a.velocity_ = changeLength <= maxChange ? desired : a.velocity_ + change / changeLength * maxChange;
            // A stopped agent halts at once, whereas one without a path slows down through the
            // limit above.
            if (a.isStopped) a.velocity_ = Vec3(0.0f);
            Vec3 next = pos + a.velocity_ * dt;
            if (a.path_ == NavAgent::PathState::Planned && !a.isStopped) {
                const float after = glm::distance(Vec3(next.x, 0, next.z), Vec3(a.destination_.x, 0, a.destination_.z));
                const float stop = std::max(a.stoppingDistance, s.arrivalDistance);
                // The second test catches a step that would pass the end: with 0.3 left, speed 5
                // and dt 0.1, the step of 0.5 counts as arriving.
                if (after <= stop || glm::length(a.velocity_ * dt) >= left) {
                    // Only an agent whose stoppingDistance is no greater than arrivalDistance is
                    // put on the destination itself. Others end where this step takes them and
                    // keep the rest as their remaining distance.
                    const bool snap = a.stoppingDistance <= s.arrivalDistance;
                    if (snap) next = a.destination_;
                    a.arrivedRemaining_ = snap ? 0.0f : std::min(after, left);
                    a.velocity_ = Vec3(0.0f);
                    a.path_ = NavAgent::PathState::Arrived;
                }
            }
            Vec3 onMesh;
            // With zero extents the point must lie within a live rectangle, and the clamp then
            // sets its height. A step that leaves them all is dropped whole; the agent does not
            // slide along the edge.
            if (SlotNear(next, Vec3(0.0f), onMesh) >= 0) next = onMesh;
            else next = pos;  // the rectangle's edge stops it
            t.SetPosition(next);
            if (a.updateRotation && a.velocity_.x * a.velocity_.x + a.velocity_.z * a.velocity_.z > 1e-6f) {
                Quat target = math::FromHeading(math::HeadingOf(a.velocity_));
                t.SetRotation(math::RotateTowards(t.rotation(), target, std::max(0.0f, a.angularSpeed) * dt));
            }
            a.lastWritten_ = t.position();
        }
    }
};

NavigationSystem::NavigationSystem(World& world) : world_(world), impl_(std::make_unique<Impl>(*this)) {
    world.Subscribe(FramePhase::Navigation, *this);
    // Static, so the warning appears once per process however many worlds are created.
    static bool told = false;
    if (!told) Log::Warn("navigation: the browser's stand-in back end walks straight lines (walls are not avoided)");
    told = true;
}

NavigationSystem::~NavigationSystem() = default;

// All checks come before a slot is claimed, so a refused call changes nothing and returns an empty
// handle.
NavInstance NavigationSystem::AddNavigationData(const NavigationData& data, const Vec3& position, const Quat& rotation) {
    if (data.tileData().empty()) {
        Log::Error("AddNavigationData: navigation data \"{}\" holds no mesh; build it with BuildNavigationData",
                   data.name());
        return {};
    }
    // Inverted on purpose, so that the first corner replaces both.
    Vec3 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        // Bit 1 of i picks x, bit 2 z and bit 4 y, so i = 5 is max x, min z, max y. The result is
        // an axis-aligned box around the rotated one: a 10 by 10 square turned by 45 degrees
        // covers about 14.1 by 14.1.
        Vec3 local((i & 1) ? data.boundsMax().x : data.boundsMin().x, (i & 4) ? data.boundsMax().y : data.boundsMin().y,
                   (i & 2) ? data.boundsMax().z : data.boundsMin().z);
        Vec3 w = position + rotation * local;
        // Written as a negation so that NaN coordinates are refused too.
        if (!(std::abs(w.x) < kWorldHalfSize && std::abs(w.z) < kWorldHalfSize)) {
            Log::Error("AddNavigationData: \"{}\" reaches outside +-{} units of the origin", data.name(), kWorldHalfSize);
            return {};
        }
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    for (int i = 0; i < kMaxInstances; ++i) {
        Impl::Slot& s = impl_->slots[i];
        if (s.live) continue;
        s.live = true;
        s.min = lo;
        // With min and max equal in y, every clamp to the slot lands on the height of the lowest
        // corner.
        s.max = Vec3(hi.x, lo.y, hi.z);  // walked on at the floor of the bounds
        // Ids start at 1 because IsValid treats 0 as no instance.
        return NavInstance{static_cast<uint32_t>(i + 1), s.generation};
    }
    Log::Error("AddNavigationData: \"{}\" not added, {} instances are live already", data.name(), kMaxInstances);
    return {};
}

bool NavigationSystem::IsValid(NavInstance instance) const {
    if (instance.id == 0 || instance.id > static_cast<uint32_t>(kMaxInstances)) return false;
    const Impl::Slot& s = impl_->slots[instance.id - 1];
    return s.live && s.generation == instance.generation;
}

void NavigationSystem::RemoveNavigationData(NavInstance instance) {
    if (!IsValid(instance)) return;
    Impl::Slot& s = impl_->slots[instance.id - 1];
    s.live = false;
    // A handle {3, 1} stops being valid here, and the next data placed in that slot gets {3, 2}.
    ++s.generation;
    // These agents keep their path and look for another rectangle in the next Update.
    for (NavAgent* a : impl_->agents)
        if (a->crowdIndex_ == static_cast<int>(instance.id - 1)) a->crowdIndex_ = -1;
}

int NavigationSystem::instanceCount() const {
    return static_cast<int>(std::count_if(impl_->slots.begin(), impl_->slots.end(), [](auto& s) { return s.live; }));
}

bool NavigationSystem::SamplePosition(const Vec3& point, float maxDistance, NavHit& hit) const {
    // The negated form also refuses NaN.
    if (!(maxDistance > 0.0f)) return false;
    Vec3 onMesh;
    const int slot = impl_->SlotNear(point, Vec3(maxDistance), onMesh);
    // SlotNear tests a box, so the true distance, height included, is checked again. A point 0.8
    // off a corner in both x and z is inside the box for maxDistance 1 but about 1.13 away, and
    // fails.
    if (slot < 0 || glm::distance(point, onMesh) > maxDistance) return false;
    hit.position = onMesh;
    hit.distance = glm::distance(point, onMesh);
    hit.normal = Vec3(0, 1, 0);
    hit.instance = NavInstance{static_cast<uint32_t>(slot + 1), impl_->slots[slot].generation};
    return true;
}

// The path is emptied first, so a failed call leaves no old corners behind. A path that succeeds
// has exactly two corners, the points clamped onto the rectangles, even when these differ.
bool NavigationSystem::CalculatePath(const Vec3& from, const Vec3& to, NavPath& path) const {
    path.corners.clear();
    path.status = NavPathStatus::Invalid;
    Vec3 a, b;
    if (impl_->SlotNear(from, settings_.placementExtents, a) < 0) return false;
    if (impl_->SlotNear(to, settings_.destinationExtents, b) < 0) return false;
    path.corners = {a, b};
    path.status = NavPathStatus::Complete;
    return true;
}

// True means the rim was met. False covers two cases: no rectangle near from, where hit stays
// untouched, and a clear way, where hit gets the end point and the distance to it.
bool NavigationSystem::Raycast(const Vec3& from, const Vec3& to, NavHit& hit) const {
    Vec3 start;
    const int slot = impl_->SlotNear(from, settings_.placementExtents, start);
    if (slot < 0) return false;
    const Impl::Slot& s = impl_->slots[slot];
    // Walk the segment in small steps until it leaves the rectangle.
    const Vec3 d = to - start;
    // Steps are about 0.1 units on the ground plane: a length of 1.05 gives 10 steps of 0.105. A
    // vertical segment gives one step rather than a division by zero.
    const int steps = std::max(1, static_cast<int>(glm::length(Vec3(d.x, 0, d.z)) / 0.1f));
    for (int i = 1; i <= steps; ++i) {
        const Vec3 p = start + d * (static_cast<float>(i) / steps);
        if (p.x < s.min.x || p.x > s.max.x || p.z < s.min.z || p.z > s.max.z) {
            // The sample may lie up to a step outside; clamping brings the hit back to the edge.
            hit.position = glm::clamp(p, s.min, s.max);
            hit.distance = glm::distance(start, hit.position);
            // Points back into the rectangle. Past a corner the x side wins, as it is tested
            // first.
            hit.normal = p.x < s.min.x ? Vec3(1, 0, 0) : p.x > s.max.x ? Vec3(-1, 0, 0) : p.z < s.min.z ? Vec3(0, 0, 1) : Vec3(0, 0, -1);
            hit.instance = NavInstance{static_cast<uint32_t>(slot + 1), s.generation};
            return true;
        }
    }
    hit.position = to;
    hit.distance = glm::distance(start, to);
    return false;
}

NavTriangulation NavigationSystem::CalculateTriangulation() const {
    NavTriangulation t;
    CalculateTriangulation(t);
    return t;
}

void NavigationSystem::CalculateTriangulation(NavTriangulation& out) const {
    out.vertices.clear();
    out.indices.clear();
    for (const Impl::Slot& s : impl_->slots) {
        if (!s.live) continue;
        // Each slot adds four vertices, so the second live slot's indices start at 4.
        const auto base = static_cast<uint32_t>(out.vertices.size());
        out.vertices.insert(out.vertices.end(), {Vec3(s.min.x, s.min.y, s.min.z), Vec3(s.max.x, s.min.y, s.min.z),
                                                 Vec3(s.max.x, s.min.y, s.max.z), Vec3(s.min.x, s.min.y, s.max.z)});
        // Two triangles sharing the diagonal from base to base + 2, both wound so that their cross
        // product points up.
        out.indices.insert(out.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
}

// The stand-in has no polygons or corridors worth drawing; the debug overlay shows none.
void NavigationSystem::DrawDebug(render::DebugDraw&) const {}

// Only these three values get a lower limit; the rest are stored as given.
void NavigationSystem::SetCrowdSettings(const NavCrowdSettings& settings) {
    settings_ = settings;
    settings_.initialCapacity = std::max(1, settings_.initialCapacity);
    settings_.maxPathRequestsPerUpdate = std::max(1, settings_.maxPathRequestsPerUpdate);
    settings_.maxAgentRadius = std::max(0.01f, settings_.maxAgentRadius);
}

int NavigationSystem::agentCount() const { return static_cast<int>(impl_->agents.size()); }

void NavigationSystem::RunPhase(FramePhase phase, World& world) {
    if (phase != FramePhase::Navigation) return;
    float dt = world.time().deltaTime;
    // While time stands still, agents are neither moved nor placed.
    if (dt > 0.0f && !impl_->agents.empty()) impl_->Update(dt);
}

// Covers slots and the agent count; each agent's own state goes through NavAgent::AppendStateHash.
void NavigationSystem::AppendStateHash(StateHasher& hasher) const {
    for (const Impl::Slot& s : impl_->slots) {
        hasher.Add(s.live);
        hasher.Add(static_cast<uint64_t>(s.generation));
    }
    hasher.Add(static_cast<uint64_t>(impl_->agents.size()));
}

// ---------------------------------------------------------------- the agent

NavAgent::~NavAgent() {
    if (system_) system_->impl_->Unregister(*this);
}

void NavAgent::OnEnable() {
    if (!system_) NavigationSystem::Of(world()).impl_->Register(*this);
}

void NavAgent::OnDisable() {
    if (system_) system_->impl_->Unregister(*this);
}

// Needs an agent that stands on a rectangle. A target out of reach returns false and leaves the
// current destination and path alone. Otherwise the path is Planned at once, with no queue in
// between.
bool NavAgent::SetDestination(const Vec3& target) {
    if (!system_ || crowdIndex_ < 0) return false;
    Vec3 onMesh;
    if (system_->impl_->SlotNear(target, system_->settings_.destinationExtents, onMesh) < 0) return false;
    destination_ = onMesh;
    arrivedRemaining_ = 0.0f;
    path_ = PathState::Planned;
    return true;
}

// The velocity is left alone, so the agent slows to rest under its acceleration.
void NavAgent::ResetPath() {
    path_ = PathState::None;
    arrivedRemaining_ = 0.0f;
}

bool NavAgent::pathPending() const { return false; }

bool NavAgent::hasPath() const { return crowdIndex_ >= 0 && path_ == PathState::Planned; }

float NavAgent::remainingDistance() const {
    if (crowdIndex_ < 0) return 0.0f;
    // Reports the distance saved on arrival, as no later update recomputes it.
    if (path_ == PathState::Arrived) return arrivedRemaining_;
    if (path_ != PathState::Planned) return 0.0f;
    return glm::distance(transform().position(), destination_);
}

float NavAgent::straightDistanceToEnd() const { return remainingDistance(); }

// Only a starting value: the next Update pulls it towards the desired velocity within the
// acceleration limit.
void NavAgent::SetVelocity(const Vec3& velocity) { velocity_ = velocity; }

// False means no rectangle is near position. The agent then loses the slot it had, though its
// transform has not moved.
bool NavAgent::Warp(const Vec3& position) {
    if (!system_) return false;
    system_->impl_->Place(*this, position);
    return crowdIndex_ >= 0;
}

NavInstance NavAgent::instance() const {
    if (crowdIndex_ < 0 || !system_) return {};
    return NavInstance{static_cast<uint32_t>(crowdIndex_ + 1), system_->impl_->slots[crowdIndex_].generation};
}

void NavAgent::AppendStateHash(StateHasher& hasher) const {
    hasher.Add(crowdIndex_);
    hasher.Add(static_cast<int>(path_));
    hasher.Add(destination_);
    hasher.Add(velocity_);
}

}  // namespace engine::nav
