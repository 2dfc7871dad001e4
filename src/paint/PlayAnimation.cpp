/*
 * Forwards a play request to the Animator found on the same object at that moment, so one added
 * later still works.
 */
#include "paint/PlayAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

void PlayAnimation::PlayAnim() {
    auto* animator = gameObject().GetComponent<engine::anim::Animator>();
    if (!animator) {
        engine::Log::Warn("PlayAnimation on '{}': no Animator on the object; '{}' not played", Component::name(), name);
        return;
    }
    animator->Play(name);
}
