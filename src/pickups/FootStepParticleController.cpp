/*
 * Lays fading footprints behind a walking character. Show stores the paint values and restarts the
 * timer, Update emits prints by distance walked and advances the timer, and Hide ends the run
 * until the next Show. Subclasses supply only the on-land test.
 */
#include "pickups/FootStepParticleController.h"

#include <algorithm>
#include <cmath>

#include "characters/Hider.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"

namespace {

uint8_t Channel(float v) {
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 1.0f) return 255;
    // 0.5 gives 127.5, which rounds to the even 128. The checks above keep the value in byte
    // range, as casting an out-of-range float is undefined.
    return static_cast<uint8_t>(std::nearbyint(v * 255.0f));  // the default mode rounds half to even
}

void Activate(const engine::Ref<engine::fx::ParticleSystem>& ps, bool active) {
    if (auto* p = ps.get()) p->gameObject().SetActive(active);
}

}  // namespace

Color32 Color32::From(const engine::Vec4& c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

Color32 FootStepParticleControllerBase::FootprintColor(const engine::Vec4& c, float elapsed, float stick) {
    // A stick of 0 or less skips the division and gives k = 1, so alpha 0. With stick 3 and
    // elapsed 1.5, k is 0.5 and alpha 0.875, stored as 223.
    const float k = stick > 0.0f ? std::min(elapsed / stick, 1.0f) : 1.0f;
    return Color32::From({c.r, c.g, c.b, 1.0f - k * k * k});
}

void FootStepParticleControllerBase::Show(const engine::Vec4& paint, float stick, float fade) {
    SetEnabled(true);
    canSpawn = true;
    previousPosition = transform().position();
    color = paint;
    stickDuration = stick;
    fadeDuration = fade;
    time = 0.0f;
    // A print laid just before stick runs out still lives fade seconds, so the controller must
    // outlast both; 3 and 5 seconds give 8.25.
    totalDuration = stick + fade + kExtraSeconds;
    for (auto* ps : {&particleSystemFootStep, &particleSystemFootSplat}) {
        Activate(*ps, true);
        if (auto* p = ps->get()) p->Play();
    }
}

void FootStepParticleControllerBase::Update() {
    const engine::Vec3 position = transform().position();
    const bool onLand = IsOnLand();
    // The distance is a straight line from the last print, or from where Show was called for the
    // first one.
    if (canSpawn && onLand && glm::distance(previousPosition, position) > spawnFootStepDistanceThreshold) {
        previousPosition = position;
        const Color32 print = FootprintColor(color, time, stickDuration);
        const engine::Vec4 tint = print.ToVec4();
        if (auto* steps = particleSystemFootStep.get()) {
            steps->Emit({.position = position,
                         .rotation3D = engine::Vec3(90.0f, 0.0f, 360.0f - transform().heading()),
                         .startLifetime = fadeDuration,
                         .startColor = tint});
        }
        const float k = stickDuration > 0.0f ? std::min(time / stickDuration, 1.0f) : 1.0f;
        if (k < kSplatUntil)
            if (auto* splat = particleSystemFootSplat.get()) splat->Emit({.startColor = tint});
    }
    time += world().time().deltaTime;
    // Runs after the emission, so leaving land hides the prints in the same frame. StopSpawning
    // does not stop this timer.
    if (time > totalDuration || !onLand) Hide();
}

void FootStepParticleControllerBase::Hide() {
    SetEnabled(false);
    for (auto* ps : {&particleSystemFootStep, &particleSystemFootSplat}) {
        if (auto* p = ps->get()) p->Stop();
        Activate(*ps, false);
    }
}

// A missing hider counts as off land, which makes the next Update hide everything.
bool FootStepParticleController::IsOnLand() const {
    const Hider* h = hider.get();
    return h && h->isOnLand;
}
