/*
 * Keeps the followed character visible by fading walls between it and the camera. Each LateUpdate
 * first marks the walls now in the way, then moves every listed wall's alpha one step and drops
 * those that are solid again. The list holds the only record here of a wall's own materials, so
 * they must be put back before an entry is removed.
 */
#include "characters/CameraWallFade.h"

#include <algorithm>

#include "characters/CameraFollowPlayer.h"
#include "core/GameLayers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

using namespace engine;
using engine::render::Material;
using engine::render::MeshRenderer;

namespace {

void Restore(MeshRenderer& r, const std::vector<std::shared_ptr<Material>>& saved) { r.sharedMaterials = saved; }

}  // namespace

float CameraWallFade::AlphaOf(const MeshRenderer& renderer) const {
    for (const Faded& f : faded_)
        if (f.renderer.get() == &renderer) return f.alpha;
    return 1.0f;
}

void CameraWallFade::MarkWallsInTheWay() {
    // Cleared before the early returns, so without a target every wall counts as out of the way
    // and fades back.
    for (Faded& f : faded_) f.inTheWay = false;
    CameraFollowPlayer* f = follow.get();
    SceneObject* target = f ? f->target.get() : nullptr;
    if (!target || !target->activeInHierarchy()) return;
    const Vec3 from = transform().position();
    const Vec3 aim = target->transform().position() + math::kUp * kAimHeight;
    const float length = glm::length(aim - from) - kStopShort;
    // Also keeps the normalize below away from a zero vector, and written this way it rejects NaN
    // too.
    if (!(length > 0.0f)) return;
    const Vec3 dir = glm::normalize(aim - from);
    static const uint32_t mask = physics::Layers::GetMask({LayerNames::Wall, LayerNames::Door});
    // The box is centred halfway along the line with its depth axis turned onto it. For a length
    // of 20, the centre lies 10 from the camera and the half depth is 10.
    physics::PhysicsWorld::Of(world()).OverlapBox(from + dir * (length * 0.5f), {kHalfWidth, kHalfDepth, length * 0.5f},
                                                  math::LookRotation(dir), hits_, mask,
                                                  physics::QueryTriggerInteraction::Ignore);
    for (physics::Collider* c : hits_) {
        MeshRenderer* r = c ? c->gameObject().GetComponent<MeshRenderer>() : nullptr;
        if (!r || r->sharedMaterials.empty()) continue;
        // A wall must have one entry only: a second would save the see-through copy as the wall's
        // own material, and the wall would never turn solid.
        auto it = std::find_if(faded_.begin(), faded_.end(), [r](const Faded& x) { return x.renderer.get() == r; });
        if (it == faded_.end()) {
            // A see-through copy of the wall's own material (its colour and properties).
            auto see = std::make_shared<Material>(*r->sharedMaterials[0]);
            see->SetShader(render::Shader::Find("LitTransparent"));
            faded_.push_back({.renderer = r, .saved = r->sharedMaterials, .seeThrough = see});
            // Every slot shares the one copy, so a single colour change fades the whole wall.
            r->sharedMaterials.assign(r->sharedMaterials.size(), see);
            it = faded_.end() - 1;
        }
        it->inTheWay = true;
    }
}

void CameraWallFade::LateUpdate() {
    MarkWallsInTheWay();
    // With the defaults a 0.03 s frame moves alpha by 0.14, so the way from 1 to 0.3 takes five
    // frames. A fade time of zero finishes in one.
    const float step = fadeSeconds > 0.0f ? world().time().deltaTime * (1.0f - fadedAlpha) / fadeSeconds : 1.0f;
    for (size_t i = 0; i < faded_.size();) {
        Faded& f = faded_[i];
        MeshRenderer* r = f.renderer.get();
        f.alpha = f.inTheWay ? std::max(fadedAlpha, f.alpha - step) : std::min(1.0f, f.alpha + step);
        if (!r || (!f.inTheWay && f.alpha >= 1.0f)) {
            if (r) Restore(*r, f.saved);
            // The next entry slides into this index, so the index stays as it is.
            faded_.erase(faded_.begin() + static_cast<long>(i));
            continue;
        }
        Vec4 c = f.seeThrough->color();
        c.a = f.alpha;
        f.seeThrough->SetColor(c);
        ++i;
    }
}

void CameraWallFade::RestoreAll() {
    for (Faded& f : faded_)
        if (MeshRenderer* r = f.renderer.get()) Restore(*r, f.saved);
    faded_.clear();
}

void CameraWallFade::OnDisable() { RestoreAll(); }

void CameraWallFade::OnDestroy() { RestoreAll(); }
