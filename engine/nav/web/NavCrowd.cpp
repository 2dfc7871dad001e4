// The crowd side of the NavigationSystem on the web: agents joining and leaving, destinations
// handed to the planner a few per update, and the per-update step that moves every agent's
// object. The same rules as engine/nav/detour/NavCrowd.cpp; the crowd itself runs in the page's
// library, and its state comes back in one copy per update (Impl::state).
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/web/NavSystemImpl.h"

namespace engine::nav {
namespace {

using L = web::SlotLayout;
// Fills the half of hs_nav_crowd_set's six numbers that a call does not supply: RebuildCrowd
// passes it for the position, moveTo in FinishAgent for the velocity. Zero could not serve, being
// a valid coordinate and a valid speed.
constexpr float kKeep = std::numeric_limits<float>::quiet_NaN();

// Projects p onto the line through a and b and clamps to the ends. With a at x = 0, b at x = 2 and
// p at x = 3, t is 6 / 4 = 1.5, clamped to 1, so the result is 1. When a and b coincide, t stays 0
// and the distance to a is returned.
float DistanceToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    Vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + ab * t);
}

// Nothing checks i here: callers keep it below the slot's kCornerCount.
Vec3 Corner(const float* slot, int i) {
    const float* c = slot + L::kCorners + i * 3;
    return Vec3(c[0], c[1], c[2]);
}

// The end of the path is among the agent's next corners.
bool EndInSight(const float* slot) {
    // RequestTarget and ResetTarget overwrite the state and the count in the copy, so this turns
    // false at once after either, without waiting for the next crowd update.
    return static_cast<int>(slot[L::kTargetState]) == web::kTargetValid && slot[L::kCornerCount] > 0 &&
           (static_cast<int>(slot[L::kLastCornerFlags]) & web::kStraightPathEnd);
}

}  // namespace

// The position of each number is a contract with hs-nav.js. Params{} starts at zero, so p[8] is 0
// when avoidance is off.
NavigationSystem::Impl::Params NavigationSystem::Impl::ParamsOf(const NavAgent& a) const {
    const NavCrowdSettings& s = owner.settings_;
    Params p{};
    p[0] = std::max(0.0f, a.radius);
    p[1] = std::max(0.01f, a.height);
    p[2] = std::max(0.0f, a.acceleration);
    // A stopped agent stays in the crowd with its target and only loses its speed, so clearing
    // isStopped lets it walk on. FinishAgent undoes what neighbours push.
    p[3] = a.isStopped ? 0.0f : std::max(0.0f, a.speed);
    // The range covers at least the agent's own diameter: radius 3 with a range of 4 gives 6.
    p[4] = std::max(s.collisionQueryRange, p[0] * 2.0f);
    p[5] = std::max(0.01f, s.pathOptimizationRange);
    p[6] = s.separationWeight;
    int flags = 0;
    if (s.anticipateTurns) flags |= web::kAnticipateTurns;
    if (s.optimizeVisibility) flags |= web::kOptimizeVisibility;
    if (s.optimizeTopology) flags |= web::kOptimizeTopology;
    if (s.separationWeight > 0.0f) flags |= web::kSeparation;
    if (s.avoidance != NavAvoidanceQuality::None) {
        flags |= web::kObstacleAvoidance;
        // The quality is sent as its enum value less one, so a value of 3 goes out as 2; None is
        // expressed by the missing flag instead.
        p[8] = static_cast<float>(static_cast<int>(s.avoidance) - 1);
    }
    p[7] = static_cast<float>(flags);
    return p;
}

// Skips the library call when nothing changed. This relies on sent[idx] being what the library
// holds, so every hs_nav_crowd_add must be followed by storing its parameters, as Place and
// RebuildCrowd do.
void NavigationSystem::Impl::SendParams(int idx, const Params& p) {
    if (sent[idx] == p) return;
    hs_nav_crowd_params(sys, idx, p.data());
    sent[idx] = p;
}

// Place calls this only after finding a mesh point, so a world whose agents never reach a mesh has
// no crowd and Update returns early.
void NavigationSystem::Impl::EnsureCrowd() {
    if (!crowdCapacity) RebuildCrowd(owner.settings_.initialCapacity);
}

// Replaces the whole crowd and may give each agent a new crowdIndex_. Indices and pointers from At
// taken before the call are void after it.
void NavigationSystem::Impl::RebuildCrowd(int capacity) {
    struct Was {
        Vec3 position, velocity;
        int on;
    };
    // Runs parallel to agents. It must be filled before the init and the assigns below, which wipe
    // the old slots; agents outside the crowd leave their entry unused.
    std::vector<Was> was(agents.size());
    for (size_t i = 0; i < agents.size(); ++i) {
        const int idx = agents[i]->crowdIndex_;
        if (idx < 0) continue;
        const float* v = At(idx) + L::kVelocity;
        was[i] = Was{PositionOf(idx), Vec3(v[0], v[1], v[2]), placedOn[idx]};
    }
    hs_nav_crowd_init(sys, capacity, owner.settings_.maxAgentRadius);
    crowdCapacity = capacity;
    state.assign(static_cast<size_t>(capacity) * L::kStride, 0.0f);
    sent.assign(static_cast<size_t>(capacity), Params{});
    placedOn.assign(static_cast<size_t>(capacity), -1);
    // Re-join in registration order so the new slots do not depend on the old ones.
    for (size_t i = 0; i < agents.size(); ++i) {
        NavAgent& a = *agents[i];
        if (a.crowdIndex_ < 0) continue;
        const Params params = ParamsOf(a);
        const int idx = hs_nav_crowd_add(sys, &was[i].position.x, params.data());
        a.crowdIndex_ = idx;
        if (idx < 0) continue;
        sent[idx] = params;
        placedOn[idx] = was[i].on;
        const Vec3& v = was[i].velocity;
        // Gives the old velocity back, so that agents on the move do not start again from rest.
        hs_nav_crowd_set(sys, idx, kKeep, kKeep, kKeep, v.x, v.y, v.z, 0);
        // Only Planned agents had a target in the old crowd. Queued ones are still in requests and
        // will be planned with their new index.
        if (a.path_ == NavAgent::PathState::Planned) RequestTarget(a);
    }
    // The copy was zeroed above, and Place and Update read positions from it before the next crowd
    // update.
    hs_nav_crowd_read(sys, state.data(), crowdCapacity);
}

// Needs an agent in the crowd with destination_ and destinationRef_ set. The result is mirrored
// into the copy, and the corner count cleared, so that corners of an earlier path are not taken
// for this one. path_ is left to the caller.
bool NavigationSystem::Impl::RequestTarget(NavAgent& a) {
    const bool ok = hs_nav_crowd_target(sys, a.crowdIndex_, static_cast<uint32_t>(a.destinationRef_), &a.destination_.x);
    At(a.crowdIndex_)[L::kTargetState] = ok ? web::kTargetRequesting : web::kTargetFailed;
    At(a.crowdIndex_)[L::kCornerCount] = 0;
    return ok;
}

void NavigationSystem::Impl::ResetTarget(int idx) {
    hs_nav_crowd_reset(sys, idx);
    At(idx)[L::kTargetState] = web::kTargetNone;
    At(idx)[L::kCornerCount] = 0;
}

// A failed Place is no error here: the agent stays listed with crowdIndex_ -1 and Update tries
// again each time.
void NavigationSystem::Impl::Register(NavAgent& agent) {
    agent.system_ = &owner;
    agent.order_ = nextOrder++;
    agent.crowdIndex_ = -1;
    agent.path_ = NavAgent::PathState::None;
    agent.velocity_ = Vec3(0.0f);
    agent.destination_ = agent.transform().position();
    agent.warnedOffMesh_ = false;
    agents.push_back(&agent);
    Place(agent, agent.transform().position());
}

// LeaveCrowd comes first because it also takes the agent out of requests; after the erase neither
// list holds the pointer.
void NavigationSystem::Impl::Unregister(NavAgent& agent) {
    LeaveCrowd(agent);
    agents.erase(std::remove(agents.begin(), agents.end(), &agent), agents.end());
    agent.system_ = nullptr;
}

// Returns false with nothing changed when no mesh is near. If the library refuses the agent later
// on, it has already left its old slot and crowdIndex_ is -1.
bool NavigationSystem::Impl::Place(NavAgent& agent, const Vec3& position) {
    Vec3 onMesh;
    const uint32_t ref = Nearest(position, owner.settings_.placementExtents, onMesh);
    if (!ref) return false;
    EnsureCrowd();
    // Freeing the old slot before counting keeps a move from growing a full crowd: with 4 of 4
    // placed, the count below is 3.
    if (agent.crowdIndex_ >= 0) {
        hs_nav_crowd_remove(sys, agent.crowdIndex_);
        At(agent.crowdIndex_)[L::kActive] = 0;
        agent.crowdIndex_ = -1;
    }
    int placed = 0;
    for (NavAgent* other : agents) placed += other->crowdIndex_ >= 0;
    if (placed >= crowdCapacity) RebuildCrowd(crowdCapacity * 2);
    const Params params = ParamsOf(agent);
    const int idx = hs_nav_crowd_add(sys, &onMesh.x, params.data());
    if (idx < 0) return false;
    agent.crowdIndex_ = idx;
    sent[idx] = params;
    const NavInstance on = InstanceOfPoly(ref);
    // Instance ids start at 1 and slots at 0, so id 3 is stored as 2.
    placedOn[idx] = on.IsNull() ? -1 : static_cast<int>(on.id - 1);
    // Taken only now, since RebuildCrowd above may have reallocated state.
    float* slot = At(idx);
    std::fill(slot, slot + L::kStride, 0.0f);
    slot[L::kActive] = 1;
    slot[L::kState] = 1;  // walking
    slot[L::kPosition] = onMesh.x, slot[L::kPosition + 1] = onMesh.y, slot[L::kPosition + 2] = onMesh.z;
    agent.velocity_ = Vec3(0.0f);
    agent.remainingStamp_ = 0;
    agent.warnedOffMesh_ = false;
    // Must follow the fill above, which would wipe the target state RequestTarget writes.
    if (agent.path_ == NavAgent::PathState::Planned) RequestTarget(agent);
    agent.transform().SetPosition(onMesh);
    // Read back from the transform, so that rounding in SetPosition does not look like a move made
    // by others.
    agent.lastWritten_ = agent.transform().position();
    return true;
}

// Call it before path_ changes, since Queued is what tells that the agent is in the list.
void NavigationSystem::Impl::DropRequest(NavAgent& agent) {
    if (agent.path_ == NavAgent::PathState::Queued)
        requests.erase(std::remove(requests.begin(), requests.end(), &agent), requests.end());
}

// Also fits an agent without a slot. It stays in agents, so the next Update tries to place it, but
// its path is forgotten.
void NavigationSystem::Impl::LeaveCrowd(NavAgent& agent) {
    DropRequest(agent);
    if (agent.crowdIndex_ >= 0 && crowdCapacity) {
        hs_nav_crowd_remove(sys, agent.crowdIndex_);
        At(agent.crowdIndex_)[L::kActive] = 0;
    }
    agent.crowdIndex_ = -1;
    agent.path_ = NavAgent::PathState::None;
    agent.velocity_ = Vec3(0.0f);
    agent.arrivedRemaining_ = 0.0f;
}

void NavigationSystem::Impl::Update(float dt) {
    const NavCrowdSettings& s = owner.settings_;
    ++updateCount;
    heldPositions.resize(agents.size());
    // Join, follow moves made by others, push changed settings, brake before the end.
    for (size_t i = 0; i < agents.size(); ++i) {
        NavAgent& a = *agents[i];
        if (a.gameObject().IsDestroying()) continue;  // going at the end of this frame
        Vec3 at = a.transform().position();
        if (a.crowdIndex_ < 0) {
            if (!Place(a, at)) {
                if (!a.warnedOffMesh_)
                    Log::Warn("NavAgent on \"{}\": no navigation mesh within reach of ({}, {}, {}); it waits until "
                              "there is one", a.gameObject().name(), at.x, at.y, at.z);
                a.warnedOffMesh_ = true;
                continue;
            }
        } else if (glm::distance(at, a.lastWritten_) > 1e-4f) {
            // A move made by others counts as a teleport: Place joins the agent anew at rest, and
            // a planned path is requested again from there.
            if (!Place(a, at)) {  // moved off every mesh
                LeaveCrowd(a);
                continue;
            }
        }
        const float* slot = At(a.crowdIndex_);
        Params want = ParamsOf(a);
        if (a.path_ == NavAgent::PathState::Planned && EndInSight(slot)) {
            // The end is among the next corners: slow down so as to stop at it, not past it.
            const int n = static_cast<int>(slot[L::kCornerCount]);
            float left = glm::distance(PositionOf(a.crowdIndex_), Corner(slot, 0));
            for (int c = 1; c < n; ++c) left += glm::distance(Corner(slot, c - 1), Corner(slot, c));
            // Speed from which the acceleration can stop within the distance d is sqrt(2 * a * d).
            // With acceleration 8, left 0.9, no stopping distance and arrivalDistance 0.2, d is
            // 1.0 and the speed 4. The added half arrivalDistance keeps the speed above zero until
            // the agent is within range.
            const float brake = std::sqrt(2.0f * want[2] * std::max(0.0f, left - a.stoppingDistance + s.arrivalDistance * 0.5f));
            want[3] = std::min(want[3], brake);
            // Near the end the crowd slows an agent down in proportion to the distance left,
            // so avoidance and separation would hold it short of the end for good: walk the
            // last stretch straight.
            if (left < want[0] * 2.0f + s.arrivalDistance)
                want[7] = static_cast<float>(static_cast<int>(want[7]) & ~(web::kObstacleAvoidance | web::kSeparation));
        }
        SendParams(a.crowdIndex_, want);
        // Taken before the crowd moves anyone; FinishAgent holds stopped agents here and uses it
        // as the start of this update's step.
        heldPositions[i] = PositionOf(a.crowdIndex_);
    }
    // No agent has stood on a mesh yet: there is no crowd to update.
    if (!crowdCapacity) return;
    // Hand the oldest waiting destinations to the planner.
    for (int n = 0; n < s.maxPathRequestsPerUpdate && !requests.empty(); ++n) {
        NavAgent& a = *requests.front();
        requests.pop_front();
        // A skipped entry still uses up one of this update's requests.
        if (a.crowdIndex_ < 0 || a.path_ != NavAgent::PathState::Queued) continue;
        const bool ok = hs_nav_tile_of(sys, static_cast<uint32_t>(a.destinationRef_)) >= 0 && RequestTarget(a);
        a.path_ = ok ? NavAgent::PathState::Planned : NavAgent::PathState::Failed;
    }
    hs_nav_crowd_update(sys, dt, state.data(), crowdCapacity);
    for (size_t i = 0; i < agents.size(); ++i)
        if (agents[i]->crowdIndex_ >= 0) FinishAgent(*agents[i], dt, heldPositions[i]);
}

void NavigationSystem::Impl::FinishAgent(NavAgent& a, float dt, const Vec3& before) {
    const NavCrowdSettings& s = owner.settings_;
    float* slot = At(a.crowdIndex_);
    // The agent leaves the crowd but stays registered, so the next Update tries to place it from
    // its transform.
    if (!slot[L::kActive] || static_cast<int>(slot[L::kState]) == web::kStateInvalid) {
        LeaveCrowd(a);
        return;
    }
    const int target = static_cast<int>(slot[L::kTargetState]);
    if (a.path_ == NavAgent::PathState::Planned && (target == web::kTargetFailed || target == web::kTargetNone))
        a.path_ = NavAgent::PathState::Failed;

    // Writes the library and the copy together, because the code below reads position and velocity
    // back from the slot.
    auto moveTo = [&](const Vec3& p) {
        hs_nav_crowd_set(sys, a.crowdIndex_, p.x, p.y, p.z, kKeep, kKeep, kKeep, 1);
        slot[L::kPosition] = p.x, slot[L::kPosition + 1] = p.y, slot[L::kPosition + 2] = p.z;
        slot[L::kVelocity] = slot[L::kVelocity + 1] = slot[L::kVelocity + 2] = 0.0f;
    };
    if (a.isStopped) {
        // Keep still even when neighbours push: back to where it stood (the crowd's corridor
        // follows the position in its next update).
        if (PositionOf(a.crowdIndex_) != before) moveTo(before);
        else if (slot[L::kVelocity] != 0.0f || slot[L::kVelocity + 1] != 0.0f || slot[L::kVelocity + 2] != 0.0f)
            moveTo(before);
    } else if (a.path_ == NavAgent::PathState::Planned && EndInSight(slot)) {
        const Vec3 pos = PositionOf(a.crowdIndex_);
        const int n = static_cast<int>(slot[L::kCornerCount]);
        const Vec3 end = Corner(slot, n - 1);
        float left = 0.0f;
        // With before at x = 0, pos at 3 and the end at 2, the segment passes through the end and
        // left becomes 0 although the agent is 1 beyond it. Otherwise 1e30 loses the min and the
        // plain distance counts.
        if (n == 1) {
            // Passing the end within this update counts as reaching it.
            left = std::min(glm::distance(pos, end), DistanceToSegment(end, before, pos) <= s.arrivalDistance ? 0.0f : 1e30f);
        } else {
            left = glm::distance(pos, Corner(slot, 0));
            for (int c = 1; c < n; ++c) left += glm::distance(Corner(slot, c - 1), Corner(slot, c));
        }
        if (left <= std::max(a.stoppingDistance, s.arrivalDistance)) {
            // With stoppingDistance 2 and arrivalDistance 0.1, an agent 1.8 away arrives where it
            // is and keeps 1.8 as its remaining distance; one 0.05 away is put on the end exactly.
            const bool snap = left <= s.arrivalDistance;
            a.arrivedRemaining_ = snap ? 0.0f : left;
            ResetTarget(a.crowdIndex_);
            moveTo(snap ? end : pos);
            a.path_ = NavAgent::PathState::Arrived;
        }
    }

    const float* v = slot + L::kVelocity;
    a.velocity_ = Vec3(v[0], v[1], v[2]);
    Transform& t = a.transform();
    t.SetPosition(PositionOf(a.crowdIndex_));
    // Squared length: below 0.001 units per second on the ground plane the heading would be noise,
    // so the rotation is kept.
    if (a.updateRotation && a.velocity_.x * a.velocity_.x + a.velocity_.z * a.velocity_.z > 1e-6f) {
        Quat targetRotation = math::FromHeading(math::HeadingOf(a.velocity_));
        t.SetRotation(math::RotateTowards(t.rotation(), targetRotation, std::max(0.0f, a.angularSpeed) * dt));
    }
    a.lastWritten_ = t.position();
}

}  // namespace engine::nav
