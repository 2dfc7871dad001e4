/*
 * Tells when a walking agent is done and turns its body on the way. IsArrived is the regular test;
 * StallWatch times walks that fail to pass it, and needs Restart at each new walk so old time does
 * not count.
 */
#include "control/AISteering.h"

#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"

namespace ai_steering {

bool IsArrived(const engine::nav::NavAgent& agent, float margin, float stoppedSpeedSqr) {
    if (agent.pathPending()) return false;
    const float limit = agent.stoppingDistance + margin;
    if (agent.straightDistanceToEnd() > limit || agent.remainingDistance() > limit) return false;
    const engine::Vec3& v = agent.velocity();
    return !agent.hasPath() || glm::dot(v, v) <= stoppedSpeedSqr;
}

void StallWatch::Restart(const engine::Vec3& position) {
    anchor_ = position;
    still_ = 0.0f;
    nearEnd_ = 0.0f;
}

bool StallWatch::Stalled(const engine::Vec3& position, float distanceToEnd, float dt) {
    const engine::Vec2 moved(position.x - anchor_.x, position.z - anchor_.z);
    // Only leaving the circle moves the anchor, so rocking 0.3 to and fro keeps the timer running,
    // while a step to 0.6 clears it.
    if (glm::dot(moved, moved) > kStallRadius * kStallRadius) {
        anchor_ = position;
        still_ = 0.0f;
    } else {
        still_ += dt;
    }
    // This time adds up over the whole walk: neither movement nor leaving the end's surroundings
    // clears it, only Restart.
    if (distanceToEnd <= kNearEnd) nearEnd_ += dt;
    return still_ >= kStallSeconds || nearEnd_ >= kStallSeconds;
}

void FaceWalkingDirection(engine::Transform& body, const engine::nav::NavAgent& agent, float rate, float dt,
                          float minSpeed) {
    const engine::Vec3& v = agent.velocity();
    if (!(glm::dot(v, v) > minSpeed * minSpeed)) return;
    const float heading = engine::math::HeadingOf(v);
    const float t = engine::math::ClampedFactor(rate, dt);
    body.SetLocalRotation(engine::math::Slerp(body.localRotation(), engine::math::FromHeading(heading), t));
}

}  // namespace ai_steering
