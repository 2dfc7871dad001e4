/*
 * Links an agent component to the crowd of its world's navigation system: enabling registers it,
 * and later calls read or change the Detour agent at crowdIndex_. A negative crowdIndex_ means the
 * agent has no place in the crowd, and the queries then answer with zero, false or an empty
 * instance. SetDestination only queues the agent; the system's Update makes the request a Detour
 * move target, which takes path_ from Queued to Planned or Failed, and later to Arrived.
 */
#include "engine/nav/NavAgent.h"

#include "engine/core/SceneObject.h"
#include "engine/core/StateHasher.h"
#include "engine/nav/detour/NavInternal.h"
#include "engine/nav/detour/NavSystemImpl.h"

namespace engine::nav {

// Unregister sets system_ to null, so after OnDisable this does nothing. Without it the system's
// lists would keep a pointer to a dead agent.
NavAgent::~NavAgent() {
    if (system_) system_->impl_->Unregister(*this);
}

void NavAgent::OnEnable() {
    if (!system_) NavigationSystem::Of(world()).impl_->Register(*this);
}

void NavAgent::OnDisable() {
    if (system_) system_->impl_->Unregister(*this);
}

bool NavAgent::SetDestination(const Vec3& target) {
    if (!system_ || crowdIndex_ < 0) return false;
    NavigationSystem::Impl& m = *system_->impl_;
    Vec3 onMesh;
    dtPolyRef ref = m.Nearest(target, system_->settings_.destinationExtents, onMesh);
    if (!ref) return false;
    destination_ = onMesh;
    destinationRef_ = ref;
    arrivedRemaining_ = 0.0f;
    remainingStamp_ = 0;
    // An agent already waiting keeps its place in the queue and just gets the newer destination.
    if (path_ != PathState::Queued) m.requests.push_back(this);
    path_ = PathState::Queued;
    return true;
}

void NavAgent::ResetPath() {
    if (!system_) return;
    NavigationSystem::Impl& m = *system_->impl_;
    // Has to run while path_ still says Queued, because DropRequest searches the queue only in
    // that state.
    m.DropRequest(*this);
    if (crowdIndex_ >= 0) m.crowd->resetMoveTarget(crowdIndex_);
    path_ = PathState::None;
    arrivedRemaining_ = 0.0f;
}

static bool Planning(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavAgent::pathPending() const {
    if (crowdIndex_ < 0) return false;
    if (path_ == PathState::Queued) return true;
    return path_ == PathState::Planned && Planning(system_->impl_->crowd->getAgent(crowdIndex_)->targetState);
}

// A Queued agent may still be walking to its former target, so the crowd's own target state
// decides here.
bool NavAgent::hasPath() const {
    if (crowdIndex_ < 0 || (path_ != PathState::Planned && path_ != PathState::Queued)) return false;
    unsigned char state = system_->impl_->crowd->getAgent(crowdIndex_)->targetState;
    return state == DT_CROWDAGENT_TARGET_VALID || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavAgent::remainingDistance() const {
    if (crowdIndex_ < 0) return 0.0f;
    switch (path_) {
        case PathState::None: return 0.0f;
        case PathState::Arrived: return arrivedRemaining_;
        default: break;
    }
    NavigationSystem::Impl& m = *system_->impl_;
    const dtCrowdAgent* ag = m.crowd->getAgent(crowdIndex_);
    Vec3 pos = ToVec3(ag->npos);
    // Until there is a valid corridor to measure, the straight line to the destination stands in
    // for the path length.
    if (path_ != PathState::Planned || ag->targetState != DT_CROWDAGENT_TARGET_VALID)
        return glm::distance(pos, destination_);
    // The corridor is measured at most once per crowd update. A stamp of 0 forces a new
    // measurement, since updateCount starts at 1 and only grows.
    if (remainingStamp_ != m.updateCount) {
        const dtPathCorridor& c = ag->corridor;
        remainingCache_ = m.PathLength(pos, c.getPath(), c.getPathCount(), ToVec3(c.getTarget()));
        remainingStamp_ = m.updateCount;
    }
    return remainingCache_;
}

float NavAgent::straightDistanceToEnd() const {
    if (crowdIndex_ < 0) return 0.0f;
    switch (path_) {
        case PathState::None: return 0.0f;
        case PathState::Arrived: return arrivedRemaining_;
        default: break;
    }
    const dtCrowdAgent* ag = system_->impl_->crowd->getAgent(crowdIndex_);
    const Vec3 pos = ToVec3(ag->npos);
    if (path_ != PathState::Planned || ag->targetState != DT_CROWDAGENT_TARGET_VALID)
        return glm::distance(pos, destination_);
    return glm::distance(pos, ToVec3(ag->corridor.getTarget()));
}

// Written to the crowd as well, because FinishAgent overwrites velocity_ with the crowd's value
// after the next update.
void NavAgent::SetVelocity(const Vec3& velocity) {
    velocity_ = velocity;
    if (system_ && crowdIndex_ >= 0) dtVcopy(system_->impl_->crowd->getEditableAgent(crowdIndex_)->vel, &velocity.x);
}

bool NavAgent::Warp(const Vec3& position) {
    if (!system_) return false;
    return system_->impl_->Place(*this, position);
}

NavInstance NavAgent::instance() const {
    if (crowdIndex_ < 0) return {};
    NavigationSystem::Impl& m = *system_->impl_;
    return m.InstanceOfPoly(m.crowd->getAgent(crowdIndex_)->corridor.getFirstPoly());
}

void NavAgent::AppendStateHash(StateHasher& hasher) const {
    hasher.Add(crowdIndex_);
    hasher.Add(static_cast<int>(path_));
    hasher.Add(destination_);
    hasher.Add(velocity_);
}

}  // namespace engine::nav
