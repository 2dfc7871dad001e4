/*
 * Switches the cage effects on and off. Play and Stop share only the handle of the delayed text
 * effect, which Stop uses to cancel it.
 */
#include "characters/CageEffect.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleSystem.h"

using namespace engine;

void CageEffect::Play() {
    if (auto* cage = cageMeshObject.get()) cage->SetActive(true);
    if (auto* text = particleText.get()) text->gameObject().SetActive(true);
    if (auto* smoke = particleSmoke.get()) smoke->Play();
    if (auto* sound = audioSourceCaught.get()) sound->Play();
    textSequence_ = StartSequence(PlayParticleDelay(particleText, kTextDelay));
}

void CageEffect::Stop() {
    if (auto* cage = cageMeshObject.get()) cage->SetActive(false);
    if (auto* text = particleText.get()) text->gameObject().SetActive(false);
    if (auto* freed = particleRecure.get()) freed->Play();
    if (auto* sound = audioSourceRescued.get()) sound->Play();
    // Without this, a Stop within the delay would still be followed by the text effect's second
    // play.
    if (textSequence_) StopSequence(textSequence_);
    textSequence_ = {};
}

// The reference is taken by value because the sequence outlives the call, and is read only after
// the wait, when the particle system may be gone.
Sequence CageEffect::PlayParticleDelay(Ref<fx::ParticleSystem> particle, float delay) {
    co_await Wait(delay);
    if (auto* p = particle.get()) p->Play();
}
