#include "control/SeekerPlayerControler.h"

#include "characters/Seeker.h"
#include "control/PlayerSteering.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleMover.h"

void SeekerPlayerControler::Setup(Seeker& s, engine::physics::CapsuleMover& cc) {
    seeker = s;
    characterController = cc;
    cc.center = {0.0f, 0.4f, 0.0f};
    cc.radius = 0.4f;
    cc.height = 0.8f;
    s.OnStartGame.Attach(*this, [this] { OnStartGame(); });
    s.OnStopGame.Attach(*this, [this] { OnStopGame(); });
    s.ToStartState();
}

void SeekerPlayerControler::OnStartGame() {
    isPlaying = true;
    if (Seeker* s = seeker.get()) hiders = s->hiders;
}

void SeekerPlayerControler::OnStopGame() { isPlaying = false; }

void SeekerPlayerControler::SetSpeedMultiplier(float value) {
    if (value == speedMultiplier) return;
    speedMultiplier = value;
    if (Seeker* s = seeker.get()) s->SetAnimationSpeed(value);
}

void SeekerPlayerControler::Update() {
    if (!isPlaying) return;
    Seeker* s = seeker.get();
    engine::physics::CapsuleMover* mover = characterController.get();
    if (!s || !mover) return;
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
    moveSpeed = 0.0f;
}

void SeekerPlayerControler::OnDestroy() {
    // Both handlers go: a stop event reaching a destroyed controller would touch freed memory.
    if (Seeker* s = seeker.get()) {
        s->OnStartGame.DetachAll(*this);
        s->OnStopGame.DetachAll(*this);
    }
}
