#include "control/SeekerAIController.h"

#include "characters/Seeker.h"
#include "engine/nav/NavAgent.h"

void SeekerAIController::Setup(Seeker& s, engine::nav::NavAgent& agent) {
    seeker = s;
    navMeshAgent = agent;
    agent.radius = 0.1f;
    agent.updateRotation = false;
    agent.speed *= 1.5f;
    s.OnStartGame.Attach(*this, [this] { OnStartGame(); });
    s.OnStopGame.Attach(*this, [this] { OnStopGame(); });
}

void SeekerAIController::OnStartGame() {
    isPlaying = true;
    isSeekingHearTarget = false;
    if (Seeker* s = seeker.get()) hiders = s->hiders;
}

void SeekerAIController::OnStopGame() {
    isPlaying = false;
    if (auto* agent = navMeshAgent.get()) {
        agent->SetVelocity(engine::Vec3(0.0f));
        agent->isStopped = true;
    }
}
