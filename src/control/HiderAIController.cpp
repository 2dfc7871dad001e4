#include "control/HiderAIController.h"

#include <cmath>
#include <vector>

#include "characters/Hider.h"
#include "control/AISteering.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "level/HidePositionManager.h"

void HiderAIController::Setup(Hider& h, engine::nav::NavAgent& mna) {
    hider = h;
    SetUpAgent(h, mna);
    agentSpeed = mna.speed;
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
    stall_.Restart(h->transform().position());
}

namespace {

// The AI controller of each hider of a roster list, by place: IsTaken looks at every other
// hider for each candidate destination, and searching each one's components every time made
// a crowd's destination choices cost the square of its size. An entry holds while the same
// living hider is at its place and its controller is not being destroyed; a hider without a
// controller is looked up again (one may be added later).
struct PeerEntry {
    engine::Ref<Hider> hider;
    engine::Ref<HiderAIController> ai;
};
struct PeerTable {
    const void* list = nullptr;
    std::vector<PeerEntry> peers;
};

PeerTable& PeersOf(const void* list, size_t size) {
    static PeerTable table;  // the latest list asked about (one per match)
    if (table.list != list) {
        table.list = list;
        table.peers.clear();
    }
    if (table.peers.size() != size) table.peers.resize(size);
    return table;
}

const HiderAIController* ControllerAt(PeerTable& table, size_t place, Hider& other) {
    PeerEntry& e = table.peers[place];
    if (e.hider.get() == &other)
        if (const HiderAIController* ai = e.ai.get(); ai && !ai->IsDestroying()) return ai;
    HiderAIController* ai = other.gameObject().GetComponent<HiderAIController>();
    e.hider = &other;
    e.ai = ai;
    return ai;
}

}  // namespace

bool HiderAIController::IsTaken(const engine::Vec3& destination) const {
    const Hider* self = hider.get();
    if (!self || !self->hiders) return false;
    const auto& list = *self->hiders;
    PeerTable& peers = PeersOf(&list, list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        Hider* other = list[i].get();
        if (!other || other == self) continue;
        engine::Vec3 spot;
        if (other->state == Hider::State::Caught) {
            spot = other->transform().position();
        } else if (const auto* ai = ControllerAt(peers, i, *other);
                   ai && ai->hidePositionIndex >= 0 && ai->navMeshAgent) {
            spot = ai->navMeshAgent->destination();
        } else {
            continue;
        }
        const engine::Vec2 gap(spot.x - destination.x, spot.z - destination.z);
        if (glm::dot(gap, gap) < kDestinationSpacing * kDestinationSpacing) return true;
    }
    return false;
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
            if (idleTime < 0.0f) Hide();
            break;
        case Hider::State::Caught:
        case Hider::State::Win:
            break;
    }
}

void HiderAIController::OnDestroy() {
    AIControllerBase::OnDestroy();
    if (Hider* h = hider.get()) {
        h->OnGetCaught.DetachAll(*this);
        h->OnGetReleased.DetachAll(*this);
    }
}
