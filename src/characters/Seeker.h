#pragma once
// Seeker: the match's seeker. Carries its state (Start, Seek, Look, Hear, Win, Lose) and the
// animation flags that show it, the catch test (close, in front, no wall or door between),
// the hearing test (a moving hider within hearing range), the ground probe and its layers.
// Movement is not here: the player's controller or the AI drive it and run the catch pass
// (CheckCatchHiders) every frame while they play.
//
//   Seeker& s = *seekerObject.GetComponent<Seeker>();
//   s.StartGame();                           // catchDistanceSqr, roster's hiders, wall mask
//   if (!s.CheckCatchHiders()) return;       // a catch ended the match
//   if (s.CanHear(*someHider)) s.ToHearState();
//   s.ToWinState();                          // "win" on
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "characters/Character.h"
#include "core/Event.h"

namespace engine {
namespace anim { class Animator; }
namespace fx { class ParticleSystem; }
namespace render { class MeshRenderer; }
}  // namespace engine

class Seeker : public Character {
public:
    enum class State : int32_t { Start = 0, Seek = 1, Look = 2, Hear = 3, Win = 4, Lose = 5 };

    // The catch geometry: a hider is caught only when the cosine between the seeker's facing
    // and the direction to it is above kCatchFacingCosine (about 45.6 degrees off the facing)
    // and it is nearer than catchDistance (kDefaultCatchDistance unless the skin says
    // otherwise). The sight cone drawn on the floor is wider and longer on purpose
    // (sight/SightConeShape.h: 60 degrees, 12 units): it shows where the seeker looks, while a
    // catch needs a hider close and nearly ahead.
    static constexpr float kCatchFacingCosine = 0.7f;
    static constexpr float kDefaultCatchDistance = 2.0f;

    // Skin id, e.g. "seeker_rainbow_blue".
    std::string id;
    // Hearing range (units).
    float hearDistance = 5.0f;
    // Catching range (units); also the length of the wall test. The skin sets it.
    float catchDistance = kDefaultCatchDistance;
    engine::Ref<engine::anim::Animator> animator;
    // The body's renderers (the wall-passing booster swaps their slot-0 materials).
    std::vector<engine::Ref<engine::render::MeshRenderer>> skinnedMeshRenderer;
    // Trigger collider; its object's layer marks player or AI.
    engine::Ref<engine::physics::Collider> mainCollider;
    // Played at every successful catch test, with the sound on its object if it has one; may be empty.
    engine::Ref<engine::fx::ParticleSystem> particleRewardCatch;
    // catchDistance squared, computed at StartGame.
    float catchDistanceSqr = 0.0f;
    State state = State::Start;
    // The match's hiders, taken at StartGame (the roster's list). Not part of the template.
    std::shared_ptr<HiderList> hiders;
    // Layers "Wall" and "Door"; computed at StartGame, shared by all seekers.
    static inline uint32_t wallBitmask = 0;
    Event<> OnStartGame;
    Event<> OnStopGame;
    // Last result of the ground probe.
    bool isOnLand = true;
    // Layers "Floor", "Water", "Wall".
    uint32_t layerMaskGround = 0;
    // Physics steps seen.
    int fixedUpdateFrameCount = 0;
    int waterLayer = -1;

    // isPlaying = true; catchDistanceSqr; hiders from the roster; wallBitmask; raises OnStartGame.
    void StartGame();
    // isPlaying = false; raises OnStopGame. The state is kept.
    void StopGame();

    // The catch test: catchable and not caught, nearer than catchDistance (strictly), within
    // about 45.6 degrees of the facing (dot > 0.7), and no "Wall"/"Door" hit nearer than the
    // hider. Plays particleRewardCatch on every true answer. Needs StartGame first.
    bool CanCatch(const Hider& hider);
    // The hearing test: nearer than hearDistance (strictly) and the hider's state is Move.
    bool CanHear(const Hider& hider) const;
    // The catch pass, the one the player's controller and the AI run every frame: for each
    // hider of `list` in list order, GetCaught() when CanCatch. The count is read again at
    // every step (a caught handler may change the list), and the pass ends as soon as the
    // seeker stops playing (a catch that ends the match stops it), so nothing is caught
    // after the match's end; a seeker that is not playing catches nobody. Returns whether
    // the seeker still plays.
    bool CheckCatchHiders(const HiderList& list);
    // The catch pass over `hiders` (nothing before StartGame has filled it).
    bool CheckCatchHiders();

    void SetLayerAsPlayer() override;
    void SetLayerAsAI() override;
    void SetOnLand(bool flag) override;
    void SetAnimationSpeed(float speed) override;

    // Each sets state and one animation flag.
    void ToStartState();  // Start, "move" off
    void ToSeekState();   // Seek, "move" on
    void ToLookState();   // Look, "move" off
    void ToHearState();   // Hear, "move" off
    void ToWinState();    // Win, "win" on
    void ToLoseState();   // Lose, "sad" on


    void OnCreate() override;
    void FixedUpdate() override;
};
