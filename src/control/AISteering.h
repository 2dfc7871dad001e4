#pragma once
// AISteering: the arrival test and the turn toward the walking direction that the hider and
// seeker AI share. Internal to src/control.
namespace engine { class Transform; }
namespace engine::nav { class NavAgent; }

namespace ai_steering {

// True when the agent has no path computation pending, its remaining distance is at most its
// stopping distance + margin, and it either has no path or its squared speed is at most
// stoppedSpeedSqr.
bool IsArrived(const engine::nav::NavAgent& agent, float margin, float stoppedSpeedSqr);

// Turns body toward the heading of the agent's velocity by rate x dt (clamped to [0, 1]);
// at a speed of minSpeed or less the heading is left alone (a standing agent has no direction).
void FaceWalkingDirection(engine::Transform& body, const engine::nav::NavAgent& agent, float rate, float dt,
                          float minSpeed);

}  // namespace ai_steering
