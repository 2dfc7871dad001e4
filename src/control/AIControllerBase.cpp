/*
 * Holds the set-up and teardown that the hider and seeker AI share. SetUpAgent stores the agent
 * and hooks the character's events; the helpers look the agent up on each call and do nothing, or
 * answer false, once it is gone.
 */
#include "control/AIControllerBase.h"

#include "characters/Hider.h"
#include "characters/Seeker.h"
#include "engine/nav/NavAgent.h"

template <class TCharacter>
void AIControllerBase<TCharacter>::SetUpAgent(TCharacter& character, engine::nav::NavAgent& agent) {
    navMeshAgent = agent;
    agent.updateRotation = false;
    agent.radius = kAgentRadius;
    agent.stoppingDistance = ai_steering::kStoppingDistance;
    // Multiplies the speed the agent already has, so set-up must run once per agent: 2 becomes 3,
    // and a second run would make it 4.5.
    agent.speed *= kSpeedFactor;
    character.OnStartGame.Attach(*this, [this] { OnStartGame(); });
    character.OnStopGame.Attach(*this, [this] { OnStopGame(); });
}

template <class TCharacter>
void AIControllerBase<TCharacter>::FreezeAgent() {
    if (auto* agent = navMeshAgent.get()) {
        agent->SetVelocity(engine::Vec3(0.0f));
        agent->isStopped = true;
    }
}

template <class TCharacter>
bool AIControllerBase<TCharacter>::IsArrivedWithin(float margin, float stoppedSpeedSqr) const {
    const auto* agent = navMeshAgent.get();
    return agent && ai_steering::IsArrived(*agent, margin, stoppedSpeedSqr);
}

template <class TCharacter>
void AIControllerBase<TCharacter>::FaceWalkingDirection(engine::Transform& body, float dt) const {
    if (const auto* agent = navMeshAgent.get())
        ai_steering::FaceWalkingDirection(body, *agent, kTurnRate, dt, kMinTurnSpeed);
}

template <class TCharacter>
void AIControllerBase<TCharacter>::OnDestroy() {
    if (TCharacter* c = controlled().get()) {
        c->OnStartGame.DetachAll(*this);
        c->OnStopGame.DetachAll(*this);
    }
}

// The member bodies are in this file, so both character types are instantiated here to match the
// header's extern declarations.
template class AIControllerBase<Hider>;
template class AIControllerBase<Seeker>;
