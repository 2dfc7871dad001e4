#pragma once
// SeekerPlayerControler (spelled so): turns the on-screen joystick into motion of the
// player's seeker (Seek mode) through its capsule mover, and runs the catch pass over every
// hider each frame while playing. Added by the match driver with the mover, which assigns
// `joystick`, calls Setup, then marks the seeker as the player's.
//
//   auto& ctl = seeker.gameObject().AddComponent<SeekerPlayerControler>();
//   ctl.joystick = playView.joystick;
//   ctl.Setup(seeker, mover);
#include <memory>

#include "characters/Character.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Joystick.h"  // small; lets callers assign the joystick from a pointer

namespace engine::physics { class CapsuleMover; }

class SeekerPlayerControler : public engine::Component {
public:
    engine::Ref<Seeker> seeker;
    engine::Ref<engine::physics::CapsuleMover> characterController;
    engine::Ref<engine::ui::Joystick> joystick;
    float speedMultiplier = 1.5f;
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
    void SetSpeedMultiplier(float value);

    void OnDestroy() override;
};
