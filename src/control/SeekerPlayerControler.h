#pragma once
// SeekerPlayerControler (spelled so): turns the on-screen joystick into motion of the
// player's seeker (Seek mode) through its capsule mover, and runs the catch pass over every
// hider each frame while playing. Added by the match driver with the mover, which assigns
// `joystick`, calls Setup, then marks the seeker as the player's.
//
// Each frame while playing: first the catch pass (every hider of `hiders` that the seeker's
// CanCatch accepts is caught, whether or not the stick is used; the count is read again at
// every step), then the stick: a stick that counts puts the seeker in Seek on its first
// frame and moves it as the hider controller does, with a top speed of 10; a released stick
// drops the speed to 0 at once and puts the seeker in Look. There is no state test: the
// seeker moves in any state. If the catch pass ends the match (the seeker's stop event), the
// stick step is skipped, so the final state the match driver set stays.
//
//   auto& ctl = seeker.gameObject().AddComponent<SeekerPlayerControler>();
//   ctl.joystick = playView.joystick;
//   ctl.Setup(seeker, mover);
#include <memory>

#include "characters/Character.h"
#include "control/PlayerControllerBase.h"
#include "engine/core/Ref.h"

namespace engine::physics { class CapsuleMover; }

// The mover, stick, speed multiplier, play flag and start/stop handling come from
// PlayerControllerBase.
class SeekerPlayerControler final : public PlayerControllerBase<Seeker> {
public:
    engine::Ref<Seeker> seeker;
    // The seeker's hider list, taken at the start event (the roster's).
    std::shared_ptr<HiderList> hiders;

    // Stores both, configures the capsule (radius 0.4, the mover's own slope limit),
    // attaches to the seeker's start and stop events, then puts the seeker at rest
    // (ToStartState).
    void Setup(Seeker& seeker, engine::physics::CapsuleMover& cc);
    // isPlaying = true and the seeker's hider list.
    void OnStartGame() override;

    // Top ground speed, units per second, whatever the multiplier.
    static constexpr float kTopSpeed = 10.0f;
    static constexpr float kCapsuleRadius = 0.4f;

    // The per-frame step (see the top of this file).
    void Update() override;

protected:
    const engine::Ref<Seeker>& controlled() const override { return seeker; }
};
