/*
 * Eases the camera toward the target given by SetTarget, through the object reference stored in
 * OnCreate, and does nothing while either is empty.
 */
#include "characters/CameraFollowPlayer.h"

#include "engine/core/MathUtil.h"
#include "engine/core/World.h"

using namespace engine;

void CameraFollowPlayer::SetTarget(SceneObject& newTarget, const Vec3& newOffset) {
    target = &newTarget;
    offset = newOffset;
}

void CameraFollowPlayer::OnCreate() { cachedTransform = &gameObject(); }

void CameraFollowPlayer::LateUpdate() {
    SceneObject* followed = target.get();
    SceneObject* self = cachedTransform.get();
    if (!followed || !self) return;
    const Vec3 t = followed->transform().localPosition();
    const float f = math::ClampedFactor(kFollowRate, world().time().deltaTime);
    Transform& camera = self->transform();
    camera.SetLocalPosition(math::Lerp(camera.localPosition(), t + offset, f));
    // The listener takes the target's position unsmoothed, so the sound does not lag behind with
    // the camera.
    if (auto* listener = audioListenerTransform.get()) listener->transform().SetLocalPosition(t);
}
