/*
 * Steers the player's hider with the stick. SetUp configures the capsule and attaches to the start
 * and stop events, which switch isPlaying; while it is set, Update either steers or brings the
 * hider to rest. isMoving remembers which of the two the last frame did, so the hider's state is
 * set only when that changes.
 */
#include "control/HiderPlayerController.h"

#include "characters/Hider.h"
#include "control/PlayerSteering.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleMover.h"

void HiderPlayerController::SetUp(Hider& h, engine::physics::CapsuleMover& cc) {
    hider = h;
    characterController = cc;
    cc.center = {0.0f, 0.4f, 0.0f};
    cc.radius = 0.25f;
    cc.height = 0.8f;
    cc.slopeLimit = 60.0f;
    h.OnStartGame.Attach(*this, [this] { OnStartGame(); });
    h.OnStopGame.Attach(*this, [this] { OnStopGame(); });
    h.ToIdleState();
}

void HiderPlayerController::OnStartGame() { isPlaying = true; }

void HiderPlayerController::OnStopGame() { isPlaying = false; }

void HiderPlayerController::SetSpeedMultiplier(float value) {
    if (value == speedMultiplier) return;
    speedMultiplier = value;
    if (Hider* h = hider.get()) h->SetAnimationSpeed(value);
}

void HiderPlayerController::Update() {
    if (!isPlaying) return;
    Hider* h = hider.get();
    engine::physics::CapsuleMover* mover = characterController.get();
    if (!h || !mover) return;
    const auto stick = player_steering::Evaluate(ReadStick(stickSource, joystick));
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
    // The next push starts from rest: a full stick at multiplier 1.5 aims at 1 x 1.5 x 3.25 =
    // 4.875 and, gaining 20 per second, gets there in about 0.24 seconds.
    moveSpeed = 0.0f;
}

void HiderPlayerController::OnDestroy() {
    if (Hider* h = hider.get()) {
        h->OnStartGame.DetachAll(*this);
        h->OnStopGame.DetachAll(*this);
    }
}
