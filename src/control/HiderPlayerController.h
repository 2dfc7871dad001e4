#pragma once
// HiderPlayerController: turns the on-screen joystick into motion of the player's hider
// (Hide mode) through its capsule mover. Added by the match driver with the mover, which
// assigns `joystick`, calls SetUp, then marks the hider as the player's. Idle until the
// hider's start event, stepping every frame until its stop event.
//
// Each frame while playing: a stick that counts (touched, capped magnitude above 0.25)
// turns the hider toward the stick direction and ramps its speed by 20 x dt toward
// min(magnitude x speedMultiplier x 3.25, 8), moving it through the mover; the first such
// frame puts the hider in Move. A released stick drops the speed to 0 at once and puts the
// hider back to Idle. A caught hider ignores the stick (and stays Caught). Rescues are the
// hider's own per-frame work, not this controller's.
//
// What it does not: read input itself (the joystick or `stickSource` does), decide catches.
//
//   auto& mover = hider.gameObject().AddComponent<engine::physics::CapsuleMover>();
//   auto& ctl = hider.gameObject().AddComponent<HiderPlayerController>();
//   ctl.joystick = playView.joystick;
//   ctl.SetUp(hider, mover);
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "control/StickSource.h"
#include "engine/ui/Joystick.h"  // small; lets callers assign the joystick from a pointer

namespace engine::physics { class CapsuleMover; }
class Hider;

class HiderPlayerController final : public engine::Component {
public:
    engine::Ref<Hider> hider;
    engine::Ref<engine::physics::CapsuleMover> characterController;
    // Assigned by the match driver before SetUp.
    engine::Ref<engine::ui::Joystick> joystick;
    // When set (the autoplay bot, tests), read instead of the joystick.
    engine::Ref<StickSource> stickSource;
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

    // Top ground speed, units per second, whatever the multiplier.
    static constexpr float kTopSpeed = 8.0f;

    // The per-frame step (see the top of this file).
    void Update() override;
    void OnDestroy() override;
};
