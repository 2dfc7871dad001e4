/*
 * Each playing frame runs the catch pass and then lets the stick move the seeker. The hider list
 * is fetched at the start event, so Setup has to come before it. As with the hider, isMoving
 * limits the state calls to changes.
 */
#include "control/SeekerPlayerControler.h"

#include "characters/Seeker.h"
#include "control/PlayerSteering.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleMover.h"

void SeekerPlayerControler::Setup(Seeker& s, engine::physics::CapsuleMover& cc) {
    seeker = s;
    SetUpMover(s, cc, kCapsuleRadius);
    s.ToStartState();
}

void SeekerPlayerControler::OnStartGame() {
    // This override takes the base handler's place, so without this call isPlaying would stay
    // false and Update would do nothing.
    PlayerControllerBase::OnStartGame();
    if (Seeker* s = seeker.get()) hiders = s->hiders;
}

void SeekerPlayerControler::Update() {
    if (!isPlaying) return;
    Seeker* s = seeker.get();
    engine::physics::CapsuleMover* mover = characterController.get();
    if (!s || !mover) return;
    // Without a list only the catch pass is dropped; steering goes on.
    if (hiders) {
        s->CheckCatchHiders(*hiders);
        // The last catch may have ended the match and set the seeker's final state.
        if (!isPlaying) return;
    }
    const auto stick = player_steering::Evaluate(ReadStick(stickSource, joystick));
    if (stick.counts) {
        if (!isMoving) {
            s->ToSeekState();
            isMoving = true;
        }
        player_steering::Steer(stick, world().time().deltaTime, speedMultiplier, kTopSpeed, s->transform(), *mover,
                               moveSpeed);
        return;
    }
    if (isMoving) {
        s->ToLookState();
        isMoving = false;
    }
    // Zeroed on each frame without a counting stick, so the next push ramps up from rest.
    moveSpeed = 0.0f;
}
