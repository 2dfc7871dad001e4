#pragma once
// HiderAIController: drives a hider the player does not control between the level's hiding
// points on the navigation mesh. Added by the match driver with a navigation agent, after
// it attached its own caught and released handlers; Setup attaches the controller's.
//
//   auto& agent = hider.gameObject().AddComponent<engine::nav::NavAgent>();
//   hider.gameObject().AddComponent<HiderAIController>().Setup(hider, agent);
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::nav { class NavAgent; }
class Hider;

class HiderAIController : public engine::Component {
public:
    engine::Ref<Hider> hider;
    engine::Ref<engine::nav::NavAgent> navMeshAgent;
    // Seconds left to wait at the current hiding point.
    float idleTime = 0.0f;
    // Agent speed fixed at setup, restored after a release.
    float agentSpeed = 0.0f;
    // Hiding point chosen last; -1 before the first choice.
    int hidePositionIndex = -1;
    bool isPlaying = false;

    // Stores both, tunes the agent, attaches to the hider's start, stop, caught and released
    // events, then puts the hider at rest (ToIdleState).
    void Setup(Hider& hider, engine::nav::NavAgent& mna);
    void OnStartGame();
    void OnStopGame();
    void OnGetCaught(Hider& hider);
    void OnGetReleased(Hider& subject, Hider& hider);

    void OnDestroy() override;
};
