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
#include "control/PlayerControllerBase.h"
#include "engine/core/Ref.h"

namespace engine::physics { class CapsuleMover; }
class Hider;

// The mover, stick, speed multiplier, play flag and start/stop handling come from
// PlayerControllerBase.
class HiderPlayerController final : public PlayerControllerBase<Hider> {
public:
    engine::Ref<Hider> hider;

    // Stores both, configures the capsule (radius 0.25, slope limit 60 degrees), attaches to
    // the hider's start and stop events, then puts the hider at rest (ToIdleState).
    void SetUp(Hider& hider, engine::physics::CapsuleMover& cc);

    // Top ground speed, units per second, whatever the multiplier.
    static constexpr float kTopSpeed = 8.0f;
    static constexpr float kCapsuleRadius = 0.25f;
    static constexpr float kSlopeLimit = 60.0f;

    // The per-frame step (see the top of this file).
    void Update() override;

protected:
    const engine::Ref<Hider>& controlled() const override { return hider; }
};
