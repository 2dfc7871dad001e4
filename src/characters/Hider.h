#pragma once
// Hider: one of the six hiders of a match. Carries its state (Idle, Move, Caught, Win) and
// the animation flags that show it, the rescue test (a free hider releases caught hiders it
// touches, every frame while playing), catchability flags read by the seeker's catch test,
// the ground probe, its layers, and the hiding of its body from the player's seeker.
// Movement is not here: the drivers call ToMoveState / ToIdleState as they move it.
//
// Events (attach in setup, detach when destroyed; see core/Event.h):
//   OnGetCaught(hider)              raised by GetCaught with this hider
//   OnGetReleased(rescuer, hider)   raised by GetReleased
//   OnStartGame(), OnStopGame()     raised by StartGame / StopGame
//
//   Hider& h = *hiderObject.GetComponent<Hider>();
//   h.OnGetCaught.Attach(*this, [this](Hider& caught) { OnHiderGetCaught(caught); });
//   h.StartGame();                  // takes the roster's seeker and hider list
//   h.ToMoveState();                // "move" on, moving effect
//   if (seeker.CanCatch(h)) h.GetCaught();
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "characters/Character.h"
#include "core/Event.h"

namespace engine {
class SceneObject;
namespace anim { class Animator; }
namespace fx { class ParticleSystem; }
namespace render { class MeshRenderer; }
}  // namespace engine

class CageEffect;
class MovingEffect;

class Hider : public Character {
public:
    enum class State : int32_t { Idle = 0, Move = 1, Caught = 2, Win = 3 };

    // The hider's state field: reads, compares and assigns like a State. Every assignment
    // keeps the set of caught hiders current, so the rescue pass can tell cheaply that no
    // caught hider is near enough to release and skip the walk over the whole list.
    class StateField {
    public:
        explicit StateField(Hider& owner) : owner_(owner) {}
        StateField(const StateField&) = delete;
        ~StateField();
        StateField& operator=(const StateField& other) { return *this = other.value_; }
        StateField& operator=(State value);
        operator State() const { return value_; }
        friend bool operator==(const StateField& a, State b) { return a.value_ == b; }

    private:
        Hider& owner_;
        State value_ = State::Idle;
    };

    // Skin id, e.g. "hider_1".
    std::string id;
    // A caught hider nearer than this (units) is released by this one.
    float rescueDistance = 0.3f;
    // This hider may release caught hiders.
    bool canRescueOthers = true;
    // This hider may be released when caught.
    bool canBeRescued = true;
    // The seeker may catch this hider (the invisibility booster clears it).
    bool canBeCaught = true;
    // Cage shown while caught; may be empty.
    engine::Ref<CageEffect> cageEffect;
    // Dust or splash when starting to move; may be empty.
    engine::Ref<MovingEffect> movingEffect;
    // Played by the rescuer at a rescue, with the sound on its object if it has one; may be empty.
    engine::Ref<engine::fx::ParticleSystem> particleRewardRescue;
    // Receives the flags "ground", "move", "win" and the cross-fades to "Caught" / "Idle".
    engine::Ref<engine::anim::Animator> animator;
    // The hider's trigger collider; its object's layer marks player or AI.
    engine::Ref<engine::physics::Collider> mainCollider;
    // The body's renderers, body first (the boosters swap their materials).
    std::vector<engine::Ref<engine::render::MeshRenderer>> skinnedMeshRenderers;
    Event<Hider&> OnGetCaught;
    Event<Hider& /*rescuer*/, Hider& /*released*/> OnGetReleased;
    Event<> OnStartGame;
    Event<> OnStopGame;
    // Layer numbers and the ground mask, looked up when created.
    int layerInvisible = -1;
    int layerDefault = -1;
    // Last result of the ground probe.
    bool isOnLand = true;
    // Layers "Floor", "Water", "Wall".
    uint32_t layerMaskGround = 0;
    // Physics steps seen.
    int fixedUpdateFrameCount = 0;
    int waterLayer = -1;
    StateField state{*this};
    // The match's seeker and hiders, taken at StartGame (the roster's).
    engine::Ref<Seeker> seeker;
    std::shared_ptr<HiderList> hiders;
    // Body parts the player's seeker sees only through its sight cone ("Body" first).
    std::vector<engine::Ref<engine::SceneObject>> seekerInvisibleObjects;

    // Overridable, in this order.
    // isPlaying = true; seeker and hiders from the roster; raises OnStartGame.
    virtual void StartGame();
    // isPlaying = false; raises OnStopGame. The state is kept.
    virtual void StopGame();
    // state = Caught; cross-fade to "Caught" (0.25); cage shown; raises OnGetCaught(*this).
    virtual void GetCaught();
    // state = Idle; cross-fade to "Idle" (0.25); cage hidden; raises OnGetReleased(subject, *this).
    virtual void GetReleased(Hider& subject);

    void SetLayerAsPlayer() override;
    void SetLayerAsAI() override;
    void SetOnLand(bool flag) override;
    void SetAnimationSpeed(float speed) override;

    // state = Idle, "move" off.
    void ToIdleState();
    // state = Move, "move" on, then the moving effect with isOnLand.
    void ToMoveState();
    // state = Win, "win" on.
    void ToWinState();

    // Releases, in list order, every other caught, rescuable hider nearer than rescueDistance;
    // plays particleRewardRescue once per release.
    void CheckRescueHiders();
    // seekerInvisibleObjects go to "Default" (true) or "Invisible" (false).
    void SetVisibleToSeeker(bool flag);

    // Cross-fade length of the caught and released poses, as a fraction of the state.
    static constexpr float kCrossFade = 0.25f;

    void OnCreate() override;
    void Update() override;
    void FixedUpdate() override;
};
