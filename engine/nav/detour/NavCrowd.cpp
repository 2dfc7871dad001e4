// The crowd side of the NavigationSystem: agents joining and leaving, destinations handed to
// the planner a few per update, and the per-update step that moves every agent's object.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/detour/NavInternal.h"
#include "engine/nav/detour/NavSystemImpl.h"

namespace engine::nav {
namespace {

// Compared field by field, since a memcmp would also compare padding bytes. Update uses it to
// leave the crowd alone while nothing has changed.
bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed && a.collisionQueryRange == b.collisionQueryRange &&
           a.pathOptimizationRange == b.pathOptimizationRange && a.separationWeight == b.separationWeight &&
           a.updateFlags == b.updateFlags && a.obstacleAvoidanceType == b.obstacleAvoidanceType &&
           a.queryFilterType == b.queryFilterType && a.userData == b.userData;
}

float DistanceToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    Vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // A segment of zero length gives t = 0, so nothing is divided by zero and the distance is
    // taken to a. On one axis with a = 0, b = 10 and p = 12, t = 1.2 is clamped to 1 and the
    // distance is 2.
    float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + ab * t);
}

// Clears the actual, the avoidance-adjusted and the desired velocity together, so the next crowd
// step does not start from an old one.
void Halt(dtCrowdAgent& ag) {
    dtVset(ag.vel, 0, 0, 0);
    dtVset(ag.nvel, 0, 0, 0);
    dtVset(ag.dvel, 0, 0, 0);
}

}  // namespace

// Built afresh from the component and the system's settings on each call. Update compares the
// result with what the crowd holds, which is how a field changed on the component takes effect.
dtCrowdAgentParams NavigationSystem::Impl::ParamsOf(const NavAgent& a) const {
    const NavCrowdSettings& s = owner.settings_;
    dtCrowdAgentParams p{};
    p.radius = std::max(0.0f, a.radius);
    p.height = std::max(0.01f, a.height);
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    // A stopped agent keeps its target and only loses its top speed, so clearing isStopped lets it
    // walk on without a new request.
    p.maxSpeed = a.isStopped ? 0.0f : std::max(0.0f, a.speed);
    // Neighbours are looked for at least two radii away: with a setting of 4, a radius of 3 gives
    // 6.
    p.collisionQueryRange = std::max(s.collisionQueryRange, p.radius * 2.0f);
    p.pathOptimizationRange = std::max(0.01f, s.pathOptimizationRange);
    p.separationWeight = s.separationWeight;
    p.updateFlags = 0;
    if (s.anticipateTurns) p.updateFlags |= DT_CROWD_ANTICIPATE_TURNS;
    if (s.optimizeVisibility) p.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
    if (s.optimizeTopology) p.updateFlags |= DT_CROWD_OPTIMIZE_TOPO;
    if (s.separationWeight > 0.0f) p.updateFlags |= DT_CROWD_SEPARATION;
    if (s.avoidance != NavAvoidanceQuality::None) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        // The crowd's presets are stored from index 0, so the enum value is shifted down by one;
        // None has no preset.
        p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(s.avoidance) - 1);
    }
    p.queryFilterType = 0;
    p.userData = const_cast<NavAgent*>(&a);
    return p;
}

void NavigationSystem::Impl::ApplyCrowdSettings() {
    // Sampling patterns for the four avoidance qualities (Low .. High).
    static const unsigned char kDivs[4] = {5, 5, 7, 7}, kRings[4] = {2, 2, 2, 3}, kDepth[4] = {1, 2, 3, 3};
    // Copied before the loop, which overwrites preset 0 in its first round.
    dtObstacleAvoidanceParams base = *crowd->getObstacleAvoidanceParams(0);
    for (int i = 0; i < 4; ++i) {
        dtObstacleAvoidanceParams p = base;
        p.velBias = 0.5f;
        p.adaptiveDivs = kDivs[i];
        p.adaptiveRings = kRings[i];
        p.adaptiveDepth = kDepth[i];
        crowd->setObstacleAvoidanceParams(i, &p);
    }
    dtQueryFilter* f = crowd->getEditableFilter(0);
    f->setIncludeFlags(kWalkFlag);
    f->setExcludeFlags(0);
}

void NavigationSystem::Impl::EnsureCrowd() {
    if (!crowd) RebuildCrowd(owner.settings_.initialCapacity);
}

// Also makes the first crowd: old is then null and no agent has an index yet, so the loop below
// moves nobody. Otherwise agents keep their position, velocity and planned target but get new
// indices, so an index must not be held across this call.
void NavigationSystem::Impl::RebuildCrowd(int capacity) {
    dtCrowd* old = crowd;
    crowd = dtAllocCrowd();
    crowd->init(capacity, owner.settings_.maxAgentRadius, mesh);
    crowdCapacity = capacity;
    ApplyCrowdSettings();
    // Re-join in registration order so the new slots do not depend on the old ones.
    for (NavAgent* a : agents) {
        if (a->crowdIndex_ < 0) continue;
        const dtCrowdAgent* was = old->getAgent(a->crowdIndex_);
        dtCrowdAgentParams params = ParamsOf(*a);
        int idx = crowd->addAgent(was->npos, &params);
        a->crowdIndex_ = idx;
        if (idx < 0) continue;
        dtVcopy(crowd->getEditableAgent(idx)->vel, was->vel);
        // A Queued agent needs nothing here: its entry is still in requests and will use the new
        // index when it is handed over.
        if (a->path_ == NavAgent::PathState::Planned)
            crowd->requestMoveTarget(idx, static_cast<dtPolyRef>(a->destinationRef_), &a->destination_.x);
    }
    // Freed last, because was points into the old crowd during the loop.
    dtFreeCrowd(old);
}

void NavigationSystem::Impl::Register(NavAgent& agent) {
    agent.system_ = &owner;
    agent.order_ = nextOrder++;
    agent.crowdIndex_ = -1;
    agent.path_ = NavAgent::PathState::None;
    agent.velocity_ = Vec3(0.0f);
    agent.destination_ = agent.transform().position();
    agent.warnedOffMesh_ = false;
    agents.push_back(&agent);
    // This may find no mesh. The agent then stays in agents with crowdIndex_ at -1, and Update
    // tries again each time.
    Place(agent, agent.transform().position());
}

void NavigationSystem::Impl::Unregister(NavAgent& agent) {
    // Takes the agent out of requests too, so that the queue keeps no pointer to it.
    LeaveCrowd(agent);
    agents.erase(std::remove(agents.begin(), agents.end(), &agent), agents.end());
    agent.system_ = nullptr;
}

// Moves an agent by taking it out of the crowd and adding it again at the nearest mesh point, then
// asks anew for a planned target. When no mesh lies within placementExtents it returns false
// before changing the agent, and the caller decides whether it must leave the crowd.
bool NavigationSystem::Impl::Place(NavAgent& agent, const Vec3& position) {
    Vec3 onMesh;
    if (!Nearest(position, owner.settings_.placementExtents, onMesh)) return false;
    EnsureCrowd();
    if (agent.crowdIndex_ >= 0) {
        crowd->removeAgent(agent.crowdIndex_);
        agent.crowdIndex_ = -1;
    }
    int placed = 0;
    // Counted after the agent itself was taken out, so moving one agent of a full crowd does not
    // make it grow. With a capacity of 8 and 8 others placed, the crowd is rebuilt for 16.
    // RebuildCrowd skips this agent, whose index is -1, and it is added once below.
    for (NavAgent* other : agents) placed += other->crowdIndex_ >= 0;
    if (placed >= crowdCapacity) RebuildCrowd(crowdCapacity * 2);
    dtCrowdAgentParams params = ParamsOf(agent);
    int idx = crowd->addAgent(&onMesh.x, &params);
    if (idx < 0) return false;
    agent.crowdIndex_ = idx;
    agent.velocity_ = Vec3(0.0f);
    agent.remainingStamp_ = 0;
    agent.warnedOffMesh_ = false;
    if (agent.path_ == NavAgent::PathState::Planned)
        crowd->requestMoveTarget(idx, static_cast<dtPolyRef>(agent.destinationRef_), &agent.destination_.x);
    agent.transform().SetPosition(onMesh);
    // Read back from the transform instead of copied from onMesh, so that rounding in SetPosition
    // is not taken for a move made by others in the next Update.
    agent.lastWritten_ = agent.transform().position();
    return true;
}

// Leaves path_ as it is; ResetPath and LeaveCrowd both set it to None afterwards.
void NavigationSystem::Impl::DropRequest(NavAgent& agent) {
    if (agent.path_ == NavAgent::PathState::Queued)
        requests.erase(std::remove(requests.begin(), requests.end(), &agent), requests.end());
}

// The agent stays in agents, so Update keeps trying to place it, but its destination request is
// given up and must be made again.
void NavigationSystem::Impl::LeaveCrowd(NavAgent& agent) {
    DropRequest(agent);
    if (agent.crowdIndex_ >= 0 && crowd) crowd->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.path_ = NavAgent::PathState::None;
    agent.velocity_ = Vec3(0.0f);
    agent.arrivedRemaining_ = 0.0f;
}

// The order matters: agents are placed and their parameters pushed, waiting destinations are
// handed over, the crowd moves, and FinishAgent writes the results back. heldPositions is indexed
// like agents, so that list must not change between the first loop and the last.
void NavigationSystem::Impl::Update(float dt) {
    const NavCrowdSettings& s = owner.settings_;
    // Makes the remaining distances cached by the agents stale.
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
            if (!Place(a, at)) {  // moved off every mesh
                LeaveCrowd(a);
                continue;
            }
        }
        // Fetched only after Place, which may have replaced the crowd with a larger one and given
        // the agent another index.
        dtCrowdAgent* ag = crowd->getEditableAgent(a.crowdIndex_);
        dtCrowdAgentParams want = ParamsOf(a);
        if (a.path_ == NavAgent::PathState::Planned && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
            ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
            // The end is among the next corners: slow down so as to stop at it, not past it.
            float left = dtVdist(ag->npos, &ag->cornerVerts[0]);
            for (int c = 1; c < ag->ncorners; ++c) left += dtVdist(&ag->cornerVerts[(c - 1) * 3], &ag->cornerVerts[c * 3]);
            // The speed from which maxAcceleration can still stop the agent in the distance left,
            // v = sqrt(2ad). With acceleration 8, left 1, stoppingDistance 0.1 and arrivalDistance
            // 0.2, the distance is 1 and the limit is 4. The added half of arrivalDistance keeps
            // the limit above zero until FinishAgent counts the agent as arrived.
            float brake = std::sqrt(2.0f * want.maxAcceleration *
                                    std::max(0.0f, left - a.stoppingDistance + s.arrivalDistance * 0.5f));
            want.maxSpeed = std::min(want.maxSpeed, brake);
            // Near the end the crowd slows an agent down in proportion to the distance left,
            // so avoidance (which keeps it a radius off mesh edges) and separation (a push
            // from neighbours that does not slow down) would hold it short of the end for
            // good: walk the last stretch straight.
            if (left < want.radius * 2.0f + s.arrivalDistance)
                want.updateFlags &= ~(DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION);
        }
        if (!SameParams(want, ag->params)) crowd->updateAgentParameters(a.crowdIndex_, &want);
        // Taken after any placement and before the crowd moves; FinishAgent gets it as before.
        heldPositions[i] = ToVec3(ag->npos);
    }
    // No agent has stood on a mesh yet: there is no crowd to update.
    if (!crowd) return;
    // Hand the oldest waiting destinations to the planner.
    for (int n = 0; n < s.maxPathRequestsPerUpdate && !requests.empty(); ++n) {
        NavAgent& a = *requests.front();
        requests.pop_front();
        // A skipped entry still uses up one of this update's requests.
        if (a.crowdIndex_ < 0 || a.path_ != NavAgent::PathState::Queued) continue;
        auto ref = static_cast<dtPolyRef>(a.destinationRef_);
        // The tile under the destination may have been removed since SetDestination, in which case
        // the reference is no longer valid and the path fails.
        bool ok = mesh->isValidPolyRef(ref) && crowd->requestMoveTarget(a.crowdIndex_, ref, &a.destination_.x);
        a.path_ = ok ? NavAgent::PathState::Planned : NavAgent::PathState::Failed;
    }
    crowd->update(dt, nullptr);
    for (size_t i = 0; i < agents.size(); ++i)
        if (agents[i]->crowdIndex_ >= 0) FinishAgent(*agents[i], dt, heldPositions[i]);
}

// Turns the outcome of the crowd step into the agent's state. It handles a lost mesh and a failed
// plan first, then holds a stopped agent or tests for arrival, and only then copies velocity,
// position and heading out, so corrections made to ag reach the transform in the same update.
void NavigationSystem::Impl::FinishAgent(NavAgent& a, float dt, const Vec3& before) {
    const NavCrowdSettings& s = owner.settings_;
    dtCrowdAgent* ag = crowd->getEditableAgent(a.crowdIndex_);
    // The crowd found no mesh under the agent any more. With its index cleared, the next Update
    // looks for a place again.
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
        LeaveCrowd(a);
        return;
    }
    if (a.path_ == NavAgent::PathState::Planned &&
        (ag->targetState == DT_CROWDAGENT_TARGET_FAILED || ag->targetState == DT_CROWDAGENT_TARGET_NONE))
        a.path_ = NavAgent::PathState::Failed;

    if (a.isStopped) {
        // Keep still even when neighbours push: walk the corridor back to where it stood.
        if (dtVdist2DSqr(ag->npos, &before.x) > 0.0f || ag->npos[1] != before.y) {
            // Moved through the corridor instead of by setting npos alone, so that the corridor's
            // first polygon still matches the position.
            ag->corridor.movePosition(&before.x, query, &filter);
            dtVcopy(ag->npos, ag->corridor.getPos());
        }
        Halt(*ag);
    } else if (a.path_ == NavAgent::PathState::Planned && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
               ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        Vec3 pos = ToVec3(ag->npos);
        Vec3 end = ToVec3(&ag->cornerVerts[(ag->ncorners - 1) * 3]);
        float left = 0.0f;
        // With one corner left the agent may have run past it. Going from 0 to 1.0 with the end at
        // 0.9, the segment touches the end, so left is 0 and not 0.1. When the segment stays too
        // far off, 1e30 lets the plain distance win.
        if (ag->ncorners == 1) {
            // Passing the end within this update counts as reaching it.
            left = std::min(glm::distance(pos, end),
                            DistanceToSegment(end, before, pos) <= s.arrivalDistance ? 0.0f : 1e30f);
        } else {
            left = glm::distance(pos, ToVec3(ag->cornerVerts));
            for (int c = 1; c < ag->ncorners; ++c) left += dtVdist(&ag->cornerVerts[(c - 1) * 3], &ag->cornerVerts[c * 3]);
        }
        if (left <= std::max(a.stoppingDistance, s.arrivalDistance)) {
            // Only an agent within arrivalDistance is moved onto the end itself. With
            // stoppingDistance 2, arrivalDistance 0.1 and left 1.5, it stops where it is and
            // reports 1.5 as remaining.
            bool snap = left <= s.arrivalDistance;
            if (snap) {
                ag->corridor.movePosition(&end.x, query, &filter);
                dtVcopy(ag->npos, ag->corridor.getPos());
            }
            a.arrivedRemaining_ = snap ? 0.0f : left;
            crowd->resetMoveTarget(a.crowdIndex_);
            Halt(*ag);
            // Must go with the reset above: if path_ stayed Planned, the next FinishAgent would
            // read the cleared target as a failed plan.
            a.path_ = NavAgent::PathState::Arrived;
        }
    }

    a.velocity_ = ToVec3(ag->vel);
    Transform& t = a.transform();
    t.SetPosition(ToVec3(ag->npos));
    // Compares the squared horizontal speed, so below 0.001 units per second the agent keeps its
    // rotation instead of turning to a heading made of noise.
    if (a.updateRotation && a.velocity_.x * a.velocity_.x + a.velocity_.z * a.velocity_.z > 1e-6f) {
        Quat target = math::FromHeading(math::HeadingOf(a.velocity_));
        t.SetRotation(math::RotateTowards(t.rotation(), target, std::max(0.0f, a.angularSpeed) * dt));
    }
    a.lastWritten_ = t.position();
}

}  // namespace engine::nav
