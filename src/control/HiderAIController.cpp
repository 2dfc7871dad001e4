#include "control/HiderAIController.h"

#include "characters/HidePositionManager.h"
#include "characters/Hider.h"
#include "control/AISteering.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"

void HiderAIController::Setup(Hider& h, engine::nav::NavAgent& mna) {
    hider = h;
    navMeshAgent = mna;
    mna.updateRotation = false;
    mna.radius = kAgentRadius;
    mna.speed *= kSpeedFactor;
    agentSpeed = mna.speed;
    h.OnStartGame.Attach(*this, [this] { OnStartGame(); });
    h.OnStopGame.Attach(*this, [this] { OnStopGame(); });
    h.OnGetCaught.Attach(*this, [this](Hider& caught) { OnGetCaught(caught); });
    h.OnGetReleased.Attach(*this, [this](Hider& subject, Hider& released) { OnGetReleased(subject, released); });
    h.ToIdleState();
}

void HiderAIController::OnStartGame() {
    isPlaying = true;
    Hide();
}

void HiderAIController::OnStopGame() {
    if (auto* agent = navMeshAgent.get()) {
        agent->SetVelocity(engine::Vec3(0.0f));
        agent->speed = 0.0f;
        agent->isStopped = true;
    }
}

void HiderAIController::OnGetCaught(Hider& /*caught*/) { OnStopGame(); }

void HiderAIController::OnGetReleased(Hider& /*subject*/, Hider& /*released*/) {
    Hide();
    // The caught event left the agent's speed at 0: the remembered speed comes back.
    if (auto* agent = navMeshAgent.get()) {
        agent->speed = agentSpeed;
        agent->isStopped = false;
    }
}

void HiderAIController::Hide() {
    Hider* h = hider.get();
    if (!h) return;
    h->ToMoveState();
    const engine::Vec2 c = world().random().InsideUnitCircle();
    HidePositionManager* points = HidePositionManager::current.get();
    auto* agent = navMeshAgent.get();
    if (!points || !agent) return;
    const engine::Vec3 p = points->GetRandomPoint(hidePositionIndex, hidePositionIndex);
    agent->SetDestination(p + engine::Vec3(c.x, 0.0f, c.y));
}

void HiderAIController::ToIdleState() {
    if (Hider* h = hider.get()) h->ToIdleState();
    idleTime = world().random().Range(kIdleMin, kIdleMax);
}

bool HiderAIController::IsArrived() const {
    const auto* agent = navMeshAgent.get();
    return agent && ai_steering::IsArrived(*agent, kArrivalMargin, kArrivalSpeedSqr);
}

void HiderAIController::Update() {
    if (!isPlaying) return;
    Hider* h = hider.get();
    const auto* agent = navMeshAgent.get();
    if (!h || !agent) return;
    const float dt = world().time().deltaTime;
    switch (h->state) {
        case Hider::State::Move:
            if (IsArrived())
                ToIdleState();
            else
                ai_steering::FaceWalkingDirection(h->transform(), *agent, kTurnRate, dt, kMinTurnSpeed);
            break;
        case Hider::State::Idle:
            idleTime -= dt;
            if (idleTime < 0.0f) Hide();
            break;
        case Hider::State::Caught:
        case Hider::State::Win:
            break;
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
