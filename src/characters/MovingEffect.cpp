/*
 * Plays one of two particle effects when a run starts.
 */
#include "characters/MovingEffect.h"

#include "engine/fx/ParticleSystem.h"

void MovingEffect::OnStartMove(bool onLand) {
    auto& particle = onLand ? particleSmoke : particleWave;
    if (auto* p = particle.get()) p->Play();
}
