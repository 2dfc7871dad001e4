#pragma once
// HiderPlayerController: turns the on-screen joystick into motion of the player's hider
// (Hide mode) through its capsule mover. Added by the match driver with the mover, which
// assigns `joystick`, calls SetUp, then marks the hider as the player's. Idle until the
// hider's start event, stepping every frame until its stop event.
//
//   auto& mover = hider.gameObject().AddComponent<engine::physics::CapsuleMover>();
//   auto& ctl = hider.gameObject().AddComponent<HiderPlayerController>();
//   ctl.joystick = playView.joystick;
//   ctl.SetUp(hider, mover);
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Joystick.h"  // small; lets callers assign the joystick from a pointer

namespace engine::physics { class CapsuleMover; }
class Hider;

class HiderPlayerController : public engine::Component {
public:
    engine::Ref<Hider> hider;
    engine::Ref<engine::physics::CapsuleMover> characterController;
    // Assigned by the match driver before SetUp.
    engine::Ref<engine::ui::Joystick> joystick;
    // Scales the speed; the speed booster raises and lowers it.
    float speedMultiplier = 1.5f;
    // Current ground speed, units per second.
    float moveSpeed = 0.0f;
    bool isMoving = false;
    bool isPlaying = false;

    // Stores both, configures the capsule, attaches to the hider's start and stop events,
    // then puts the hider at rest (ToIdleState).
    void SetUp(Hider& hider, engine::physics::CapsuleMover& cc);
    void OnStartGame();
    void OnStopGame();
    // Stores a different value and sets the hider's animation speed to it; equal does nothing.
    void SetSpeedMultiplier(float value);

    void OnDestroy() override;
};
