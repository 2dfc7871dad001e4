#pragma once
// SeekerAIController: drives the seeker in Hide mode: walks between hiding points, looks
// around, turns toward and walks to hiders it hears, and catches what its seeker can catch.
// Added by the match driver with a navigation agent; lives and dies with the seeker.
//
//   auto& agent = seeker.gameObject().AddComponent<engine::nav::NavAgent>();
//   seeker.gameObject().AddComponent<SeekerAIController>().Setup(seeker, agent);
#include <memory>

#include "characters/Character.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine::nav { class NavAgent; }

class SeekerAIController : public engine::Component {
public:
    engine::Ref<Seeker> seeker;
    engine::Ref<engine::nav::NavAgent> navMeshAgent;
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
    bool isPlaying = false;
    // The seeker's hider list, taken at the start event (the roster's).
    std::shared_ptr<HiderList> hiders;

    // Stores both, tunes the agent, attaches to the seeker's start and stop events. Does not
    // change the seeker's state.
    void Setup(Seeker& seeker, engine::nav::NavAgent& agent);
    void OnStartGame();
    void OnStopGame();
};
