#pragma once
// AIControllerBase: what the hider and seeker AI share (HiderAIController and
// SeekerAIController derive from it): the navigation agent, tuned the same way at set-up,
// the play flag, the start and stop handlers attached to the character's events, freezing
// the agent and the arrival test. Each controller adds its character field, what its start
// and stop events do and its per-frame step. Internal to src/control.
//
//   class SeekerAIController : public AIControllerBase<Seeker> {
//       void Setup(Seeker& s, NavAgent& agent) { seeker = s; SetUpAgent(s, agent); }
//       const engine::Ref<Seeker>& controlled() const override { return seeker; }
//   };
#include "control/AISteering.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::nav { class NavAgent; }

// TCharacter is Hider or Seeker (instantiated for both in AIControllerBase.cpp).
template <class TCharacter>
class AIControllerBase : public engine::Component {
public:
    engine::Ref<engine::nav::NavAgent> navMeshAgent;
    bool isPlaying = false;

    static constexpr float kAgentRadius = 0.1f;
    // Applied once to the agent's initial speed at setup.
    static constexpr float kSpeedFactor = 1.5f;
    // Turn toward the walking direction, per second (factor clamped to [0, 1]).
    static constexpr float kTurnRate = 25.0f;
    // Below this agent speed (units per second) the character keeps its heading.
    static constexpr float kMinTurnSpeed = 0.00001f;

    // The character's start and stop events.
    virtual void OnStartGame() = 0;
    virtual void OnStopGame() = 0;

    // Detaches the start and stop handlers from the character.
    void OnDestroy() override;

protected:
    // The character this controller drives (the derived class's own field).
    virtual const engine::Ref<TCharacter>& controlled() const = 0;
    // The shared part of the set-up: stores the agent and tunes it (radius kAgentRadius,
    // the AI's stopping distance, no rotation of its own, speed x kSpeedFactor), then attaches
    // OnStartGame and OnStopGame to the character's start and stop events.
    void SetUpAgent(TCharacter& character, engine::nav::NavAgent& agent);
    // Velocity zero and the agent stopped (its speed is left alone).
    void FreezeAgent();
    // No path computation pending, the remaining distance within the stopping distance +
    // margin, and no path or a squared speed of at most stoppedSpeedSqr.
    bool IsArrivedWithin(float margin, float stoppedSpeedSqr) const;
    // One frame of facing the walking direction (kTurnRate, kMinTurnSpeed).
    void FaceWalkingDirection(engine::Transform& body, float dt) const;
};

class Hider;
class Seeker;
extern template class AIControllerBase<Hider>;
extern template class AIControllerBase<Seeker>;
