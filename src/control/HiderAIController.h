#pragma once
// HiderAIController: drives a hider the player does not control between the level's hiding
// points on the navigation mesh. Added by the match driver with a navigation agent, after
// it attached its own caught and released handlers; Setup attaches the controller's.
//
// Behaviour, every frame once the hider's start event came:
//   Move   run to a random hiding point (plus an offset within 1 unit, redrawn while it
//          lands on another hider's destination or cage), facing the walking direction; on
//          arrival go Idle with a wait of 1 to 5 seconds. A walk that makes no headway for a
//          second (blocked by a standing hider) counts as arrived;
//   Idle   count the wait down, then run to another point (never the one chosen last);
//   Caught, Win   nothing (the caught event stopped the agent; a release sends the hider to
//          a new point at its remembered speed).
// The stop event only freezes the agent (velocity and speed 0, stopped): the per-frame step
// goes on, so an idle hider whose wait ends switches to Move in place with a new destination
// but does not move.
//
// What it does not: look at the seeker (hiding is a walk between hiding points), rescue
// (the hider does that itself), decide catches.
//
//   auto& agent = hider.gameObject().AddComponent<engine::nav::NavAgent>();
//   hider.gameObject().AddComponent<HiderAIController>().Setup(hider, agent);
#include "control/AIControllerBase.h"
#include "control/AISteering.h"
#include "engine/core/Ref.h"

namespace engine::nav { class NavAgent; }
class Hider;

// The agent, its tuning, the play flag and the start/stop attachment come from
// AIControllerBase.
class HiderAIController : public AIControllerBase<Hider> {
public:
    engine::Ref<Hider> hider;
    // Seconds left to wait at the current hiding point.
    float idleTime = 0.0f;
    // Agent speed fixed at setup, restored after a release.
    float agentSpeed = 0.0f;
    // Hiding point chosen last; -1 before the first choice.
    int hidePositionIndex = -1;

    // Arrival: no margin over the agent's stopping distance; squared speed still "stopped".
    static constexpr float kArrivalMargin = 0.0f;
    static constexpr float kArrivalSpeedSqr = 0.01f;
    // Two hiders' destinations are at least this far apart (two agent radii and the stopping
    // distance): nearer, the one arriving second shoves against the first for good.
    static constexpr float kDestinationSpacing = 0.5f;
    // Offsets drawn at random at most, then spots tried on rings round the point.
    static constexpr int kOffsetDraws = 8;
    static constexpr int kRingSpots = 12;
    // Wait at a hiding point, seconds, uniform.
    static constexpr float kIdleMin = 1.0f;
    static constexpr float kIdleMax = 5.0f;

    // Stores both, tunes the agent, attaches to the hider's start, stop, caught and released
    // events, then puts the hider at rest (ToIdleState).
    void Setup(Hider& hider, engine::nav::NavAgent& mna);
    // isPlaying = true, then Hide().
    void OnStartGame() override;
    // Freezes the agent: velocity zero, speed 0, stopped. isPlaying stays set.
    void OnStopGame() override;
    // Freezes the agent as the stop event does.
    void OnGetCaught(Hider& hider);
    // Hide(), then the agent's speed back to agentSpeed and the agent walks on.
    void OnGetReleased(Hider& subject, Hider& hider);

    // The hider's Move state, then a destination at a random hiding point (other than the one
    // chosen last) plus a random offset within the unit disc on the ground. Leaves the
    // agent's speed and stopped flag alone. Without hiding points only the state changes.
    void Hide();
    // The hider's Idle state and a new wait of 1 to 5 seconds.
    void ToIdleState();
    // No path computation pending, remaining distance within the stopping distance, and no
    // path or a squared speed of at most 0.01.
    bool IsArrived() const;

    ~HiderAIController() override;
    void Update() override;
    void OnDestroy() override;

protected:
    const engine::Ref<Hider>& controlled() const override { return hider; }

private:
    // Whether a destination lies within kDestinationSpacing of where another hider of the
    // roster list is headed or caged. "Headed" is the destination Hide last gave the other's
    // agent (filed in ClaimedSpots), as long as that controller has chosen a hiding point; a
    // destination other code sets on that agent is seen once Hide (or Setup) files it.
    bool IsTaken(const engine::Vec3& destination) const;

    ai_steering::StallWatch stall_;
    // Where this controller's hider was last found in a roster list (IsInList's guess).
    mutable size_t listSlot_ = 0;
};
