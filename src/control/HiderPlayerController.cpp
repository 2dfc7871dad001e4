#include "control/HiderPlayerController.h"

#include "characters/Hider.h"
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

void HiderPlayerController::OnDestroy() {
    if (Hider* h = hider.get()) {
        h->OnStartGame.DetachAll(*this);
        h->OnStopGame.DetachAll(*this);
    }
}
