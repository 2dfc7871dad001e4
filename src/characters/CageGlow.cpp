/*
 * Picks the closest hider able to free the caged one and turns that distance into a pulse that
 * widens the glow along x and z while leaving its height alone.
 */
#include "characters/CageGlow.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "characters/Hider.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

Hider* CageGlow::NearestRescuer(float* distance) const {
    const Hider* caged = hider.get();
    Hider* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    if (caged && caged->hiders && caged->canBeRescued) {
        const engine::Vec3 at = caged->transform().position();
        for (const auto& ref : *caged->hiders) {
            Hider* other = ref.get();
            if (!other || other == caged || !other->isPlaying || !other->canRescueOthers || other->state == Hider::State::Caught) continue;
            const float d = glm::distance(other->transform().position(), at);
            if (d < bestDistance) {
                bestDistance = d;
                best = other;
            }
        }
    }
    // With no rescuer the result is null and the distance is infinity, so a caller that reads the
    // distance alone still finds nobody in reach.
    if (distance) *distance = bestDistance;
    return best;
}

void CageGlow::Update() {
    engine::SceneObject* light = glow.get();
    if (!light) return;
    float d = 0.0f;
    const bool caged = cage && cage->activeSelf();
    const bool lit = caged && NearestRescuer(&d) && d < reach;
    if (light->activeSelf() != lit) light->SetActive(lit);
    if (!lit) return;
    // Closer is brighter and quicker: from 2 to 6 pulses a second.
    const float closeness = 1.0f - d / reach;
    // The phase is summed frame by frame because the rate changes with distance, and this keeps
    // the pulse from jumping. At d 1.25 and reach 2.5, closeness is 0.5 and the rate 4 pulses a
    // second.
    phase_ += world().time().deltaTime * (2.0f + 4.0f * closeness) * engine::math::kTwoPi;
    const float pulse = 0.85f + 0.15f * std::sin(phase_) + 0.25f * closeness;
    engine::Transform& t = light->transform();
    // Read only before the first write: afterwards the local scale already holds a pulse, and
    // reading it again would compound.
    if (baseScale_.x <= 0.0f) baseScale_ = t.localScale();
    t.SetLocalScale({pulse * baseScale_.x, baseScale_.y, pulse * baseScale_.z});
}
