/*
 * Spins a coin and turns the first valid trigger contact into a single collection, passing from
 * tag check to character lookup to effects and event.
 */
#include "pickups/CoinController.h"

#include "core/GameLayers.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "pickups/PickupContact.h"

void CoinController::Update() {
    if (auto* p = pivot.get())
        p->transform().Rotate({0.0f, kSpinDegreesPerSecond * world().time().deltaTime, 0.0f});
}

void CoinController::OnTriggerEnter(engine::physics::Collider& other) {
    if (collected_) return;
    const auto& o = other.gameObject();
    if (!o.CompareTag(CharacterTags::Hider) && !o.CompareTag(CharacterTags::Seeker)) return;
    Character* character = CharacterBehind(other);
    if (!character) return;

    // Set before anything else runs, so a further contact returns early and the event is raised
    // once. The event comes last, so subscribers find the coin already hidden and its trigger off.
    collected_ = true;
    if (auto* p = particleNormal.get()) p->Stop();
    if (auto* c = collider.get()) c->SetEnabled(false);
    if (auto* p = pivot.get()) p->SetActive(false);
    if (auto* p = particleCollected.get()) p->Play();
    if (auto* s = audioSourceCollected.get()) s->Play();
    CoinCollectedEvent.Invoke(*character, *this);
}
