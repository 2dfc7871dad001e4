/*
 * Drives the player's hider from the stick while the play flag is set. SetUp has to bind the hider
 * and the mover first, since Update returns when either is gone. isMoving remembers the last
 * switch, so the state methods run on changes, not on every frame.
 */
#include "control/HiderPlayerController.h"

#include "characters/Hider.h"
#include "control/PlayerSteering.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleMover.h"

void HiderPlayerController::SetUp(Hider& h, engine::physics::CapsuleMover& cc) {
    hider = h;
    SetUpMover(h, cc, kCapsuleRadius);
    cc.slopeLimit = kSlopeLimit;
    h.ToIdleState();
}

void HiderPlayerController::Update() {
    if (!isPlaying) return;
    Hider* h = hider.get();
    engine::physics::CapsuleMover* mover = characterController.get();
    if (!h || !mover) return;
    const auto stick = player_steering::Evaluate(ReadStick(stickSource, joystick));
    // A hider caught with the stick held falls through to the release branch, so isMoving clears
    // and the first counting frame after its release calls ToMoveState again.
    if (stick.counts && h->state != Hider::State::Caught) {
        player_steering::Steer(stick, world().time().deltaTime, speedMultiplier, kTopSpeed, h->transform(), *mover,
                               moveSpeed);
        if (!isMoving) {
            h->ToMoveState();
            isMoving = true;
        }
        return;
    }
    if (isMoving) {
        // A caught hider keeps its Caught state; only the flag goes.
        if (h->state != Hider::State::Caught) h->ToIdleState();
        isMoving = false;
    }
    moveSpeed = 0.0f;
}
