#pragma once
// SeekerAIController: drives the seeker in Hide mode: walks between hiding points, looks
// around, turns toward and walks to hiders it hears, and catches what its seeker can catch.
// Added by the match driver with a navigation agent; lives and dies with the seeker.
//
// Each frame between the seeker's start and stop events, by the state at the frame's start:
//   Seek  walk to a hiding point (or a heard point) facing the walking direction; on
//         arrival Look (a walk that makes no headway for a second, blocked by a caged
//         hider on its end, counts as arrived);
//   Look  stand and turn at +-120 degrees/s for 0.5 to 0.75 s, then Seek a new hiding point
//         (never the one chosen last);
//   Hear  stand and turn toward where the hider was heard, at the constant rate that faces
//         it when the 0.7 to 1.0 s are over, tracking the hider's position while it stays
//         audible; then walk to the last heard position (plus an offset within 1 unit on the
//         ground). That walk cannot be interrupted by another sound.
// Then the catch pass (every hider the seeker can catch is caught, the count read again at
// every step) and, unless the seeker is hearing or walking to a heard point, the hearing
// pass: the first audible hider in list order is heard (Hear).
// Headings follow the world's convention: 0 faces +Z, 90 faces +X, positive turns clockwise
// seen from above.
//
// What it does not: see (the AI seeker only hears and catches), choose the end state (the
// match driver does when it stops the seeker).
//
//   auto& agent = seeker.gameObject().AddComponent<engine::nav::NavAgent>();
//   seeker.gameObject().AddComponent<SeekerAIController>().Setup(seeker, agent);
#include <memory>

#include "characters/Character.h"
#include "control/AIControllerBase.h"
#include "control/AISteering.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine::nav { class NavAgent; }

// The agent, its tuning, the play flag and the start/stop attachment come from
// AIControllerBase.
class SeekerAIController : public AIControllerBase<Seeker> {
public:
    engine::Ref<Seeker> seeker;
    // Seconds left in the Look state; turn rate while looking (+120 or -120 degrees/s).
    float lookTime = 0.0f;
    float lookRotateSpeed = 0.0f;
    // Seconds left in the Hear state; turn rate while hearing (degrees/s).
    float hearTime = 0.0f;
    float hearRotateSpeed = 0.0f;
    // Last known position of the heard hider.
    engine::Vec3 hearPosition{0.0f};
    // The current walk goes to a heard position, not to a hiding point.
    bool isSeekingHearTarget = false;
    engine::Ref<Hider> hearTarget;
    // Hiding point chosen last; -1 before the first choice.
    int hidePositionIndex = -1;
    // The seeker's hider list, taken at the start event (the roster's).
    std::shared_ptr<HiderList> hiders;

    // Arrival: margin over the agent's stopping distance; squared speed still "stopped".
    static constexpr float kArrivalMargin = 0.01f;
    static constexpr float kArrivalSpeedSqr = 0.01f;
    // Look: seconds, uniform; turn rate, degrees per second, either sign with equal chance.
    static constexpr float kLookMin = 0.5f;
    static constexpr float kLookMax = 0.75f;
    static constexpr float kLookTurnRate = 120.0f;
    // Hear: seconds, uniform.
    static constexpr float kHearMin = 0.7f;
    static constexpr float kHearMax = 1.0f;

    // Stores both, tunes the agent, attaches to the seeker's start and stop events. Does not
    // change the seeker's state.
    void Setup(Seeker& seeker, engine::nav::NavAgent& agent);
    // isPlaying = true, isSeekingHearTarget = false, the seeker's hider list, then Seek().
    void OnStartGame() override;
    // isPlaying = false; the agent's velocity zero and the agent stopped.
    void OnStopGame() override;

    // Walks to a random hiding point other than the one chosen last, plus a random offset
    // within the unit disc on the ground. Without hiding points the seeker stays in place.
    void Seek();
    // The seeker's Seek state; the agent's destination = position; the agent walks on.
    void Seek(const engine::Vec3& position);
    // The seeker's Look state, agent stopped, a look time and a turn direction drawn.
    void ToLookState();
    // The seeker's Hear state, agent stopped, a hear time drawn and the turn rate that faces
    // hearPosition when it runs out (HearTurn / hearTime).
    void ToHearState();
    // No path computation pending, remaining distance within the stopping distance + 0.01,
    // and no path or a squared speed of at most 0.01.
    bool IsArrived() const;

    // Signed smallest turn in degrees, in (-180, 180], from `heading` (degrees about +Y) to
    // the heading that faces `target` from `position`; positive turns clockwise from above.
    static float HearTurn(const engine::Vec3& position, float heading, const engine::Vec3& target);

    void Update() override;

protected:
    const engine::Ref<Seeker>& controlled() const override { return seeker; }

private:
    ai_steering::StallWatch stall_;
};
