/*
 * Holds the wiring common to the player controllers: SetUpMover ties the character's start and
 * stop events to the play flag that each derived Update tests, and OnDestroy unties them.
 */
#include "control/PlayerControllerBase.h"

#include "characters/Hider.h"
#include "characters/Seeker.h"
#include "engine/physics/CapsuleMover.h"

template <class TCharacter>
void PlayerControllerBase<TCharacter>::SetUpMover(TCharacter& character, engine::physics::CapsuleMover& cc,
                                                  float radius) {
    characterController = cc;
    cc.center = {0.0f, 0.4f, 0.0f};
    cc.radius = radius;
    cc.height = 0.8f;
    // The call is virtual, so a derived override runs; the seeker controller relies on this to
    // fetch its hider list.
    character.OnStartGame.Attach(*this, [this] { OnStartGame(); });
    character.OnStopGame.Attach(*this, [this] { OnStopGame(); });
}

template <class TCharacter>
void PlayerControllerBase<TCharacter>::OnStartGame() {
    isPlaying = true;
}

template <class TCharacter>
void PlayerControllerBase<TCharacter>::OnStopGame() {
    isPlaying = false;
}

template <class TCharacter>
void PlayerControllerBase<TCharacter>::SetSpeedMultiplier(float value) {
    if (value == speedMultiplier) return;
    speedMultiplier = value;
    // Without a character the new multiplier is still kept for steering; only the animation speed
    // is left alone.
    if (TCharacter* c = controlled().get()) c->SetAnimationSpeed(value);
}

template <class TCharacter>
void PlayerControllerBase<TCharacter>::OnDestroy() {
    if (TCharacter* c = controlled().get()) {
        c->OnStartGame.DetachAll(*this);
        c->OnStopGame.DetachAll(*this);
    }
}

// The member bodies are visible only here, so the header's extern declarations need these
// instantiations to link.
template class PlayerControllerBase<Hider>;
template class PlayerControllerBase<Seeker>;
