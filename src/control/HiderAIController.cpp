#include "control/HiderAIController.h"

#include "characters/Hider.h"
#include "engine/nav/NavAgent.h"

void HiderAIController::Setup(Hider& h, engine::nav::NavAgent& mna) {
    hider = h;
    navMeshAgent = mna;
    mna.updateRotation = false;
    mna.radius = 0.1f;
    mna.speed *= 1.5f;
    agentSpeed = mna.speed;
    h.OnStartGame.Attach(*this, [this] { OnStartGame(); });
    h.OnStopGame.Attach(*this, [this] { OnStopGame(); });
    h.OnGetCaught.Attach(*this, [this](Hider& caught) { OnGetCaught(caught); });
    h.OnGetReleased.Attach(*this, [this](Hider& subject, Hider& released) { OnGetReleased(subject, released); });
    h.ToIdleState();
}

void HiderAIController::OnStartGame() { isPlaying = true; }

void HiderAIController::OnStopGame() {
    if (auto* agent = navMeshAgent.get()) {
        agent->SetVelocity(engine::Vec3(0.0f));
        agent->speed = 0.0f;
        agent->isStopped = true;
    }
}

void HiderAIController::OnGetCaught(Hider& /*caught*/) { OnStopGame(); }

void HiderAIController::OnGetReleased(Hider& /*subject*/, Hider& /*released*/) {
    if (auto* agent = navMeshAgent.get()) {
        agent->speed = agentSpeed;
        agent->isStopped = false;
    }
}

void HiderAIController::OnDestroy() {
    if (Hider* h = hider.get()) {
        h->OnStartGame.DetachAll(*this);
        h->OnStopGame.DetachAll(*this);
        h->OnGetCaught.DetachAll(*this);
        h->OnGetReleased.DetachAll(*this);
    }
}
