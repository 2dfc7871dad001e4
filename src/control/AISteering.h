#pragma once
// AISteering: the arrival test, the stall watch and the turn toward the walking direction that
// the hider and seeker AI share. Internal to src/control.
#include "engine/core/MathUtil.h"

namespace engine { class Transform; }
namespace engine::nav { class NavAgent; }

namespace ai_steering {

// Stopping distance of the AI's agents. The crowd only snaps an agent onto the end of its
// path within 0.05, and two agents of radius 0.1 keep 0.2 apart, so with no stopping distance
// an agent whose path ends at (or beside) a standing one never counts as arrived: it runs in
// place. 0.25 lets it arrive against a neighbour standing on its end.
inline constexpr float kStoppingDistance = 0.25f;

// True when the agent has no path computation pending, its remaining distance is at most its
// stopping distance + margin, and it either has no path or its squared speed is at most
// stoppedSpeedSqr. The straight distance to the path's end is tested first: the path is
// never shorter, and measuring it walks the whole corridor.
bool IsArrived(const engine::nav::NavAgent& agent, float margin, float stoppedSpeedSqr);

// Notices a walk that makes no headway, which the AI then treats as arrived: the walker has
// stayed within kStallRadius of one spot for kStallSeconds (held anywhere), or has spent
// kStallSeconds within kNearEnd of its end without arriving (sliding round or rocking
// against a standing agent on its end, two walkers shoving at one end). A free walker
// covers that last unit in about a third of a second.
class StallWatch {
public:
    static constexpr float kStallRadius = 0.5f;
    static constexpr float kStallSeconds = 1.0f;
    static constexpr float kNearEnd = 1.0f;

    // A new walk starts at position.
    void Restart(const engine::Vec3& position);
    // One frame of walking, with the straight distance left to the walk's end; true once
    // the walk has stalled.
    bool Stalled(const engine::Vec3& position, float distanceToEnd, float dt);

private:
    engine::Vec3 anchor_{0.0f};
    float still_ = 0.0f;
    float nearEnd_ = 0.0f;
};

// Turns body toward the heading of the agent's velocity by rate x dt (clamped to [0, 1]);
// at a speed of minSpeed or less the heading is left alone (a standing agent has no direction).
void FaceWalkingDirection(engine::Transform& body, const engine::nav::NavAgent& agent, float rate, float dt,
                          float minSpeed);

}  // namespace ai_steering
