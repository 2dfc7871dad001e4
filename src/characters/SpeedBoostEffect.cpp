/*
 * Shows two effect objects while the component is enabled and moves each onto its foot at every
 * late update.
 */
#include "characters/SpeedBoostEffect.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (auto* o = object.get()) o->SetActive(active);
}

void Follow(const engine::Ref<engine::SceneObject>& vfx, const engine::Ref<engine::SceneObject>& foot) {
    auto* v = vfx.get();
    auto* f = foot.get();
    // Needs both objects: if either is gone, the effect is left where it is. Only the position is
    // copied, so the foot's rotation does not turn the effect.
    if (v && f) v->transform().SetPosition(f->transform().position());
}

}  // namespace

void SpeedBoostEffect::OnEnable() {
    SetActive(vfxLeftTransform, true);
    SetActive(vfxRightTransform, true);
}

void SpeedBoostEffect::OnDisable() {
    SetActive(vfxLeftTransform, false);
    SetActive(vfxRightTransform, false);
}

void SpeedBoostEffect::LateUpdate() {
    Follow(vfxLeftTransform, footLeftTransform);
    Follow(vfxRightTransform, footRightTransform);
}
