/*
 * Keeps a list of raw Animator pointers and, in the world's Animation phase, steps each one that
 * is active and enabled. Animators join and leave the list themselves. Their behaviours can cause
 * this in the middle of a pass, so a removal at that point only blanks the slot, and the list is
 * compacted when the pass ends.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"

namespace engine::anim {

AnimationSystem::AnimationSystem(World& world) { world.Subscribe(FramePhase::Animation, *this); }

void AnimationSystem::RunPhase(FramePhase phase, World& world) {
    if (phase != FramePhase::Animation) return;
    const Time& time = world.time();
    iterating_ = true;
    // Index loop: a behaviour may create animators (appended) or destroy them (slots cleared).
    for (size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        if (!a || !a->isActiveAndEnabled()) continue;
        a->Update(a->unscaledTime ? time.unscaledDeltaTime : time.deltaTime);
    }
    iterating_ = false;
    if (holes_) {
        animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
        holes_ = false;
    }
}

void AnimationSystem::Register(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}

void AnimationSystem::Unregister(Animator& animator) {
    auto it = std::find(animators_.begin(), animators_.end(), &animator);
    if (it == animators_.end()) return;
    // Erasing during a pass would shift later animators down under the running index, and one of
    // them could miss its step.
    if (iterating_) {
        *it = nullptr;
        holes_ = true;
    } else {
        animators_.erase(it);
    }
}

int AnimationSystem::animatorCount() const {
    return static_cast<int>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

}  // namespace engine::anim
