/*
 * The agent's side of the browser back end: it registers with the world's NavigationSystem while
 * enabled, queues destinations there, and reads its progress from the crowd state that system
 * holds. A null system_ means not registered, and a negative crowdIndex_ means registered without
 * a crowd slot, so the methods test these before touching the crowd. path_ records how far the
 * current request has come.
 */
#include "engine/nav/NavAgent.h"

#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/StateHasher.h"
#include "engine/nav/web/NavSystemImpl.h"

namespace engine::nav {

NavAgent::~NavAgent() {
    if (system_) system_->impl_->Unregister(*this);
}

void NavAgent::OnEnable() {
    if (!system_) NavigationSystem::Of(world()).impl_->Register(*this);
}

void NavAgent::OnDisable() {
    if (system_) system_->impl_->Unregister(*this);
}

// A target off the mesh returns false and leaves the current path as it was.
bool NavAgent::SetDestination(const Vec3& target) {
    if (!system_ || crowdIndex_ < 0) return false;
    NavigationSystem::Impl& m = *system_->impl_;
    Vec3 onMesh;
    const uint32_t ref = m.Nearest(target, system_->settings_.destinationExtents, onMesh);
    if (!ref) return false;
    destination_ = onMesh;
    destinationRef_ = ref;
    arrivedRemaining_ = 0.0f;
    remainingStamp_ = 0;
    // The queue holds the agent, not the target, so a second call before planning just replaces
    // the destination and keeps its place in the queue.
    if (path_ != PathState::Queued) m.requests.push_back(this);
    path_ = PathState::Queued;
    return true;
}

void NavAgent::ResetPath() {
    if (!system_) return;
    NavigationSystem::Impl& m = *system_->impl_;
    m.DropRequest(*this);
    if (crowdIndex_ >= 0) m.ResetTarget(crowdIndex_);
    path_ = PathState::None;
    arrivedRemaining_ = 0.0f;
}

static bool Planning(int state) {
    return state == web::kTargetRequesting || state == web::kTargetWaitingForQueue ||
           state == web::kTargetWaitingForPath;
}

bool NavAgent::pathPending() const {
    if (crowdIndex_ < 0) return false;
    if (path_ == PathState::Queued) return true;
    return path_ == PathState::Planned && Planning(system_->impl_->TargetState(crowdIndex_));
}

// A queued agent may still be walking its previous path, so hasPath and pathPending can both be
// true.
bool NavAgent::hasPath() const {
    if (crowdIndex_ < 0 || (path_ != PathState::Planned && path_ != PathState::Queued)) return false;
    const int state = system_->impl_->TargetState(crowdIndex_);
    return state == web::kTargetValid || state == web::kTargetWaitingForQueue || state == web::kTargetWaitingForPath;
}

float NavAgent::remainingDistance() const {
    if (crowdIndex_ < 0) return 0.0f;
    switch (path_) {
        case PathState::None: return 0.0f;
        case PathState::Arrived: return arrivedRemaining_;
        default: break;
    }
    NavigationSystem::Impl& m = *system_->impl_;
    const Vec3 pos = m.PositionOf(crowdIndex_);
    // Until the crowd has a valid path to this destination, the straight distance stands in for
    // the length.
    if (path_ != PathState::Planned || m.TargetState(crowdIndex_) != web::kTargetValid)
        return glm::distance(pos, destination_);
    // The length is worked out at most once per crowd update; repeated reads between updates
    // return the cached value.
    if (remainingStamp_ != m.updateCount) {
        // The path from where the agent stands (the crowd's corridor is not visible from here).
        Vec3 onMesh;
        const uint32_t from = m.Nearest(pos, system_->settings_.placementExtents, onMesh);
        remainingCache_ = hs_nav_path_length(m.sys, from, &pos.x, static_cast<uint32_t>(destinationRef_), &destination_.x);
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
    return glm::distance(system_->impl_->PositionOf(crowdIndex_), destination_);
}

void NavAgent::SetVelocity(const Vec3& velocity) {
    velocity_ = velocity;
    if (!system_ || crowdIndex_ < 0) return;
    NavigationSystem::Impl& m = *system_->impl_;
    // NaN tells the bridge to leave the position as it is.
    constexpr float keep = std::numeric_limits<float>::quiet_NaN();
    hs_nav_crowd_set(m.sys, crowdIndex_, keep, keep, keep, velocity.x, velocity.y, velocity.z, 0);
    // The read-back buffer is refreshed by crowd calls, so the new velocity is written there too
    // for anyone reading before the next update.
    float* v = m.At(crowdIndex_) + web::SlotLayout::kVelocity;
    v[0] = velocity.x, v[1] = velocity.y, v[2] = velocity.z;
}

bool NavAgent::Warp(const Vec3& position) {
    if (!system_) return false;
    return system_->impl_->Place(*this, position);
}

NavInstance NavAgent::instance() const {
    if (crowdIndex_ < 0) return {};
    const NavigationSystem::Impl& m = *system_->impl_;
    // Uses the instance recorded for the crowd slot, so no polygon lookup is needed.
    return m.InstanceOfSlot(m.placedOn[crowdIndex_]);
}

// The cached remaining distance stays out of the hash, since it depends on whether anyone asked
// for it.
void NavAgent::AppendStateHash(StateHasher& hasher) const {
    hasher.Add(crowdIndex_);
    hasher.Add(static_cast<int>(path_));
    hasher.Add(destination_);
    hasher.Add(velocity_);
}

}  // namespace engine::nav
