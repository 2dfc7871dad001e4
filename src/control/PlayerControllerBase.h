#pragma once
// PlayerControllerBase: what the two player controllers share (HiderPlayerController and
// SeekerPlayerControler derive from it): the capsule mover, the stick they read (the on-screen
// joystick or a StickSource), the speed multiplier with the animation speed it sets, and the
// play flag that the character's start and stop events bracket. Each controller adds its
// character field, its capsule radius and its per-frame step. Internal to src/control.
//
//   class HiderPlayerController : public PlayerControllerBase<Hider> {
//       void SetUp(Hider& h, CapsuleMover& cc) { hider = h; SetUpMover(h, cc, 0.25f); ... }
//       const engine::Ref<Hider>& controlled() const override { return hider; }
//   };
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "control/StickSource.h"
#include "engine/ui/Joystick.h"  // small; lets callers assign the joystick from a pointer

namespace engine::physics { class CapsuleMover; }

// TCharacter is Hider or Seeker (instantiated for both in PlayerControllerBase.cpp).
template <class TCharacter>
class PlayerControllerBase : public engine::Component {
public:
    engine::Ref<engine::physics::CapsuleMover> characterController;
    // Assigned by the match driver before the set-up.
    engine::Ref<engine::ui::Joystick> joystick;
    // When set (the autoplay bot, tests), read instead of the joystick.
    engine::Ref<StickSource> stickSource;
    // Scales the speed; the speed booster raises and lowers it.
    float speedMultiplier = 1.5f;
    // Current ground speed, units per second.
    float moveSpeed = 0.0f;
    bool isMoving = false;
    bool isPlaying = false;

    // isPlaying = true (the character's start event).
    virtual void OnStartGame();
    // isPlaying = false (the character's stop event). Nothing else is reset.
    void OnStopGame();
    // Stores a different value and sets the character's animation speed to it; equal does nothing.
    void SetSpeedMultiplier(float value);

    // Detaches both handlers: a stop event reaching a destroyed controller would touch freed memory.
    void OnDestroy() override;

protected:
    // The character this controller drives (the derived class's own field).
    virtual const engine::Ref<TCharacter>& controlled() const = 0;
    // The shared part of the set-up: stores the mover, gives its capsule the centre
    // (0, 0.4, 0), the height 0.8 and `radius`, and attaches OnStartGame and OnStopGame to the
    // character's start and stop events.
    void SetUpMover(TCharacter& character, engine::physics::CapsuleMover& cc, float radius);
};

class Hider;
class Seeker;
extern template class PlayerControllerBase<Hider>;
extern template class PlayerControllerBase<Seeker>;
