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
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "control/StickSource.h"
#include "engine/ui/Joystick.h"  // small; lets callers assign the joystick from a pointer

namespace engine::physics { class CapsuleMover; }

class SeekerPlayerControler final : public engine::Component {
public:
    engine::Ref<Seeker> seeker;
    engine::Ref<engine::physics::CapsuleMover> characterController;
    // Assigned by the match driver before Setup.
    engine::Ref<engine::ui::Joystick> joystick;
    // When set (the autoplay bot, tests), read instead of the joystick.
    engine::Ref<StickSource> stickSource;
    // Scales the speed; the speed booster raises and lowers it.
    float speedMultiplier = 1.5f;
    // Current ground speed, units per second.
    float moveSpeed = 0.0f;
    bool isMoving = false;
    bool isPlaying = false;
    // The seeker's hider list, taken at the start event (the roster's).
    std::shared_ptr<HiderList> hiders;

    // Stores both, configures the capsule, attaches to the seeker's start and stop events,
    // then puts the seeker at rest (ToStartState).
    void Setup(Seeker& seeker, engine::physics::CapsuleMover& cc);
    void OnStartGame();
    void OnStopGame();
    // Stores a different value and sets the seeker's animation speed to it; equal does nothing.
    void SetSpeedMultiplier(float value);

    // Top ground speed, units per second, whatever the multiplier.
    static constexpr float kTopSpeed = 10.0f;

    // The per-frame step (see the top of this file).
    void Update() override;
    void OnDestroy() override;
};
