/*
 * Turns a particle system into one of five looks by writing its settings in two passes.
 * ApplyPreset first puts back fields that only some looks change, then the chosen case writes its
 * own values over them. The burst looks share OneBurst for their emission settings, while the
 * footprint look sets its own. Nothing is emitted here, so a caller can still adjust fields before
 * playing the system.
 */
#include "look/ParticlePresets.h"

namespace look {

using namespace engine::fx;

namespace {

// With the rate at zero, the burst at time 0 is the sole source of particles. Assigning the whole
// list also drops bursts left by an earlier look.
void OneBurst(ParticleSystem& s, int count, float duration) {
    s.looping = false;
    s.rateOverTime = 0.0f;
    s.duration = duration;
    s.bursts = {{0.0f, count, 1, 0.01f}};
}

}  // namespace

void ApplyPreset(ParticleSystem& s, ParticlePreset preset) {
    // These resets let a system change its look: without them a Sparkle turned into a SmokePuff
    // would stay additive and keep its spin.
    s.gravityModifier = 0.0f;
    s.drag = 0.0f;
    s.startRotation = {0.0f, 0.0f};
    s.startAngularVelocity = {0.0f, 0.0f};
    s.additive = false;
    s.renderMode = ParticleRenderMode::Billboard;
    s.simulationSpace = SimulationSpace::World;
    switch (preset) {
        case ParticlePreset::SmokePuff:
            OneBurst(s, 12, 0.1f);
            s.startLifetime = {0.5f, 0.9f};
            s.startSpeed = {0.4f, 1.2f};
            s.startSize = {0.25f, 0.45f};
            s.startColor = {0.92f, 0.92f, 0.95f, 0.9f};
            s.startColor2 = {0.75f, 0.76f, 0.8f, 0.9f};
            s.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
            s.endSize = 2.0f;
            s.drag = 2.5f;
            s.shape = EmitShape::Hemisphere;
            s.shapeRadius = 0.25f;
            s.sprite = ParticleSprite::SoftDisc;
            // Leaves room for three bursts alive together: 3 x 12 = 36 of 40.
            s.maxParticles = 40;
            break;
        case ParticlePreset::Splash:
            OneBurst(s, 16, 0.1f);
            s.startLifetime = {0.4f, 0.7f};
            s.startSpeed = {2.0f, 3.5f};
            s.startSize = {0.08f, 0.16f};
            s.startColor = {0.55f, 0.8f, 1.0f, 0.95f};
            s.startColor2 = {0.85f, 0.95f, 1.0f, 0.95f};
            // Alpha ends at 0.2, not 0, so drops are still faintly visible when their life runs
            // out.
            s.endColor = {1.0f, 1.0f, 1.0f, 0.2f};
            s.endSize = 0.6f;
            s.gravityModifier = 1.0f;
            s.shape = EmitShape::Cone;
            s.coneAngle = 35.0f;
            s.shapeRadius = 0.2f;
            s.sprite = ParticleSprite::Drop;
            s.maxParticles = 48;
            break;
        case ParticlePreset::Sparkle:
            OneBurst(s, 14, 0.1f);
            s.startLifetime = {0.5f, 0.8f};
            s.startSpeed = {1.0f, 2.2f};
            s.startSize = {0.12f, 0.25f};
            s.startColor = {1.0f, 0.95f, 0.4f, 1.0f};
            s.startColor2 = {1.0f, 1.0f, 0.85f, 1.0f};
            s.endColor = {1.0f, 0.8f, 0.3f, 0.0f};
            s.endSize = 0.3f;
            s.drag = 1.5f;
            // The range is symmetric about zero, so stars spin either way.
            s.startAngularVelocity = {-270.0f, 270.0f};
            s.shape = EmitShape::Sphere;
            s.shapeRadius = 0.2f;
            s.sprite = ParticleSprite::Star;
            s.additive = true;
            s.maxParticles = 40;
            break;
        case ParticlePreset::CoinBurst:
            OneBurst(s, 10, 0.1f);
            s.startLifetime = {0.6f, 0.9f};
            s.startSpeed = {2.5f, 4.0f};
            s.startSize = {0.15f, 0.22f};
            s.startColor = {1.0f, 0.8f, 0.1f, 1.0f};
            s.startColor2 = {1.0f, 0.9f, 0.45f, 1.0f};
            s.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
            s.endSize = 0.8f;
            s.gravityModifier = 1.2f;
            s.shape = EmitShape::Cone;
            s.coneAngle = 30.0f;
            s.sprite = ParticleSprite::SoftDisc;
            s.maxParticles = 30;
            break;
        case ParticlePreset::Footprint:
            s.looping = true;
            s.rateOverTime = 0.0f;
            // With no bursts and no rate, marks appear only when the caller emits them or sets a
            // burst of its own.
            s.bursts.clear();
            s.duration = 1.0f;
            s.startLifetime = {2.0f, 2.0f};
            s.startSpeed = {0.0f, 0.0f};
            s.startSize = {0.22f, 0.22f};
            s.startColor = s.startColor2 = {1.0f, 1.0f, 1.0f, 1.0f};
            s.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
            s.endSize = 1.0f;
            s.shape = EmitShape::Point;
            s.renderMode = ParticleRenderMode::Decal;
            s.decalRotation = {90.0f, 0.0f, 0.0f};
            s.sprite = ParticleSprite::Footprint;
            // Each mark lives 2 seconds, so the cap allows a steady 100 marks per second.
            s.maxParticles = 200;
            break;
    }
}

}  // namespace look
