/*
 * Runs the seeker as a state machine: Update acts on the seeker's own state, while Seek,
 * ToLookState and ToHearState switch that state together with the agent and the timers. Look leads
 * to a new hiding point, Hear to the heard position, and either walk ends in Look. Catching and
 * hearing follow the state step and share the hider list taken at the start event. hearPosition
 * and isSeekingHearTarget carry what was heard into the walk after it.
 */
#include "control/SeekerAIController.h"

#include <algorithm>
#include <cmath>

#include "characters/Hider.h"
#include "characters/Seeker.h"
#include "control/AISteering.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "level/HidePositionManager.h"

void SeekerAIController::Setup(Seeker& s, engine::nav::NavAgent& agent) {
    seeker = s;
    SetUpAgent(s, agent);
}

void SeekerAIController::OnStartGame() {
    isPlaying = true;
    isSeekingHearTarget = false;
    if (Seeker* s = seeker.get()) hiders = s->hiders;
    Seek();
}

void SeekerAIController::OnStopGame() {
    isPlaying = false;
    FreezeAgent();
}

void SeekerAIController::Seek() {
    const engine::Vec2 c = world().random().InsideUnitCircle();
    HidePositionManager* points = HidePositionManager::current.get();
    if (!points) return;
    const engine::Vec3 p = points->GetRandomPoint(hidePositionIndex, hidePositionIndex);
    Seek(p + engine::Vec3(c.x, 0.0f, c.y));
}

void SeekerAIController::Seek(const engine::Vec3& position) {
    Seeker* s = seeker.get();
    if (s) {
        s->ToSeekState();
        // Restarted from the current position for each walk, so a new one is not judged by the
        // headway of the last.
        stall_.Restart(s->transform().position());
    }
    if (auto* agent = navMeshAgent.get()) {
        agent->SetDestination(position);
        // Look and Hear leave the agent stopped; without clearing the flag the new destination
        // would not be walked to.
        agent->isStopped = false;
    }
}

void SeekerAIController::ToLookState() {
    if (Seeker* s = seeker.get()) s->ToLookState();
    FreezeAgent();
    lookTime = world().random().Range(kLookMin, kLookMax);
    lookRotateSpeed = world().random().Range(0, 2) == 0 ? -kLookTurnRate : kLookTurnRate;
}

void SeekerAIController::ToHearState() {
    Seeker* s = seeker.get();
    if (!s) return;
    s->ToHearState();
    FreezeAgent();
    hearTime = world().random().Range(kHearMin, kHearMax);
    const engine::Transform& t = s->transform();
    // Needs hearPosition set beforehand. Heading 350 with the target at heading 20 gives a turn of
    // 30 degrees; over 0.75 s that is 40 degrees/s. hearTime is drawn from 0.7 up, so the divisor
    // is not zero.
    hearRotateSpeed = HearTurn(t.position(), t.localEulerAngles().y, hearPosition) / hearTime;
}

float SeekerAIController::HearTurn(const engine::Vec3& position, float heading, const engine::Vec3& target) {
    // The heading that faces the target (0 when it stands on the seeker's spot), reached the
    // shorter way round.
    return engine::math::DeltaAngle(heading, engine::math::HeadingOf(target - position));
}

bool SeekerAIController::IsArrived() const { return IsArrivedWithin(kArrivalMargin, kArrivalSpeedSqr); }

void SeekerAIController::Update() {
    if (!isPlaying) return;
    Seeker* s = seeker.get();
    const auto* agent = navMeshAgent.get();
    if (!s || !agent) return;
    const float dt = world().time().deltaTime;
    // Copied before the switch, which may change the seeker's state; the hearing test below must
    // judge the state the frame began in. A seeker that arrives at a heard point therefore starts
    // listening again only on the next frame.
    const Seeker::State state = s->state;

    switch (state) {
        case Seeker::State::Seek:
            // The stall watch is not consulted while a path is pending, so waiting for the path
            // computation does not count as being blocked.
            if (IsArrived() ||
                (!agent->pathPending() && stall_.Stalled(s->transform().position(), agent->straightDistanceToEnd(), dt)))
                ToLookState();
            else
                FaceWalkingDirection(s->transform(), dt);
            break;
        case Seeker::State::Hear: {
            hearTime -= dt;
            // Tracking moves only the destination of the coming walk; the turn rate stays as
            // ToHearState set it. Once the hider is inaudible or gone, the last position stands.
            if (Hider* target = hearTarget.get(); target && s->CanHear(*target))
                hearPosition = target->transform().position();
            s->transform().Rotate({0.0f, dt * hearRotateSpeed, 0.0f});
            if (hearTime < 0.0f) {
                // Seek(position) leaves this flag alone, so it holds for the whole walk and the
                // following Look, until that Look runs out.
                isSeekingHearTarget = true;
                const engine::Vec2 c = world().random().InsideUnitCircle();
                // The offset lies on the ground, as around a hiding point.
                Seek(hearPosition + engine::Vec3(c.x, 0.0f, c.y));
            }
            break;
        }
        case Seeker::State::Look:
            lookTime -= dt;
            s->transform().Rotate({0.0f, dt * lookRotateSpeed, 0.0f});
            if (lookTime < 0.0f) {
                isSeekingHearTarget = false;
                Seek();
            }
            break;
        case Seeker::State::Start:
        case Seeker::State::Win:
        case Seeker::State::Lose:
            break;
    }

    if (!hiders) return;
    // A catch that ends the match stops the seeker; nothing more is done then.
    s->CheckCatchHiders(*hiders);
    if (!isPlaying) return;

    // Hearing pass: not while hearing or walking to a heard point.
    if (state == Seeker::State::Hear || (state == Seeker::State::Seek && isSeekingHearTarget)) return;
    for (const auto& ref : *hiders) {
        Hider* h = ref.get();
        if (!h || !s->CanHear(*h)) continue;
        hearTarget = h;
        // Must precede ToHearState, which derives the turn rate from it.
        hearPosition = h->transform().position();
        ToHearState();
        break;
    }
}
