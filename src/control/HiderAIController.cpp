/*
 * Drives a computer hider in a loop: Hide picks a spot near a hiding point and sends the agent
 * there, Update waits for arrival or a stall, idles for a random time and calls Hide again. The
 * hider's own state selects the step, so a caught or winning hider is left alone. Setup must come
 * first, as it stores the hider and agent and attaches the events. Destinations are filed in the
 * process-wide ClaimedSpots, through which hiders keep off each other's spots.
 */
#include "control/HiderAIController.h"

#include <cmath>

#include "characters/CaughtHiders.h"
#include "characters/Hider.h"
#include "control/AISteering.h"
#include "control/ClaimedSpots.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "level/HidePositionManager.h"

void HiderAIController::Setup(Hider& h, engine::nav::NavAgent& mna) {
    hider = h;
    SetUpAgent(h, mna);
    // Read after SetUpAgent, so the remembered speed already includes the set-up factor and a
    // release restores it without applying the factor again.
    agentSpeed = mna.speed;
    // A new agent brings its own destination: that is where this hider is headed now.
    if (hidePositionIndex >= 0) ClaimedSpots::Instance().Claim(*this, mna.destination());
    h.OnGetCaught.Attach(*this, [this](Hider& caught) { OnGetCaught(caught); });
    h.OnGetReleased.Attach(*this, [this](Hider& subject, Hider& released) { OnGetReleased(subject, released); });
    h.ToIdleState();
}

void HiderAIController::OnStartGame() {
    isPlaying = true;
    Hide();
}

void HiderAIController::OnStopGame() {
    FreezeAgent();
    // Unlike the shared freeze, this also clears the speed, which is why a release has to put
    // agentSpeed back.
    if (auto* agent = navMeshAgent.get()) agent->speed = 0.0f;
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
    engine::Random& random = world().random();
    engine::Vec2 c = random.InsideUnitCircle();
    HidePositionManager* points = HidePositionManager::current.get();
    auto* agent = navMeshAgent.get();
    if (!points || !agent) return;
    const engine::Vec3 p = points->GetRandomPoint(hidePositionIndex, hidePositionIndex);
    engine::Vec3 destination = p + engine::Vec3(c.x, 0.0f, c.y);
    // Counts from 1 because the first offset is already drawn, so at most kOffsetDraws offsets are
    // tried in all.
    for (int draw = 1; draw < kOffsetDraws && IsTaken(destination); ++draw) {
        c = random.InsideUnitCircle();
        destination = p + engine::Vec3(c.x, 0.0f, c.y);
    }
    // Crowded around this point: the first free spot on two rings round it.
    for (int k = 0; k < 2 * kRingSpots && IsTaken(destination); ++k) {
        const float r = k < kRingSpots ? 1.0f : 0.5f;
        const float a = engine::math::kTwoPi * static_cast<float>(k % kRingSpots) / kRingSpots;
        const engine::Vec3 spot = p + engine::Vec3(std::cos(a) * r, 0.0f, std::sin(a) * r);
        if (!IsTaken(spot)) destination = spot;
    }
    agent->SetDestination(destination);
    // Files the destination the agent reports, not the one requested, because IsTaken compares
    // against the agent's own value.
    ClaimedSpots::Instance().Claim(*this, agent->destination());
    stall_.Restart(h->transform().position());
}

namespace {

bool Near(const engine::Vec3& spot, const engine::Vec3& destination) {
    const engine::Vec2 gap(spot.x - destination.x, spot.z - destination.z);
    // Compares squares on the ground plane only, so height is ignored and a gap of exactly the
    // spacing counts as free.
    return glm::dot(gap, gap) < HiderAIController::kDestinationSpacing * HiderAIController::kDestinationSpacing;
}

}  // namespace

bool HiderAIController::IsTaken(const engine::Vec3& destination) const {
    const Hider* self = hider.get();
    if (!self || !self->hiders) return false;
    const HiderList& list = *self->hiders;
    // Another hider of the list takes a spot where it stands caged, or else where its
    // controller last sent it. Neither test depends on the order the hiders are looked at.
    for (CaughtHider& caught : CaughtHiders())
        if (caught.hider != self && Near(caught.Position(), destination) && IsInList(list, *caught.hider, caught.listSlot))
            return true;
    // A claim only nominates a controller; its live destination decides. Caged hiders are skipped
    // here because the loop above has judged them by where they stand.
    return ClaimedSpots::Instance().AnyNear(destination, kDestinationSpacing, [&](const HiderAIController& ai) {
        const Hider* other = ai.hider.get();
        if (!other || other == self || other->state == Hider::State::Caught) return false;
        if (ai.IsDestroying() || ai.hidePositionIndex < 0 || !ai.navMeshAgent) return false;
        return Near(ai.navMeshAgent->destination(), destination) && IsInList(list, *other, ai.listSlot_);
    });
}

void HiderAIController::ToIdleState() {
    if (Hider* h = hider.get()) h->ToIdleState();
    idleTime = world().random().Range(kIdleMin, kIdleMax);
}

bool HiderAIController::IsArrived() const { return IsArrivedWithin(kArrivalMargin, kArrivalSpeedSqr); }

void HiderAIController::Update() {
    if (!isPlaying) return;
    Hider* h = hider.get();
    const auto* agent = navMeshAgent.get();
    if (!h || !agent) return;
    const float dt = world().time().deltaTime;
    switch (h->state) {
        case Hider::State::Move:
            // Arrival is tested before the stall watch, so a walk that ends normally adds no stall
            // time in that frame.
            if (IsArrived()) {
                ToIdleState();
            } else if (!agent->isStopped && !agent->pathPending() &&
                       stall_.Stalled(h->transform().position(), agent->straightDistanceToEnd(), dt)) {
                // Blocked short of its end: stand here as if arrived.
                navMeshAgent->ResetPath();
                ToIdleState();
            } else
                FaceWalkingDirection(h->transform(), dt);
            break;
        case Hider::State::Idle:
            idleTime -= dt;
            // Hide puts the hider back in the Move state, so the next frame takes the walking
            // branch.
            if (idleTime < 0.0f) Hide();
            break;
        case Hider::State::Caught:
        case Hider::State::Win:
            break;
    }
}

// ClaimedSpots holds plain pointers, so no claim may outlive its controller. Withdrawing again
// after OnDestroy finds nothing and does no harm.
HiderAIController::~HiderAIController() { ClaimedSpots::Instance().Withdraw(*this); }

void HiderAIController::OnDestroy() {
    ClaimedSpots::Instance().Withdraw(*this);
    // The base detaches the start and stop handlers; the two attached in Setup are detached below,
    // if the hider still exists.
    AIControllerBase::OnDestroy();
    if (Hider* h = hider.get()) {
        h->OnGetCaught.DetachAll(*this);
        h->OnGetReleased.DetachAll(*this);
    }
}
