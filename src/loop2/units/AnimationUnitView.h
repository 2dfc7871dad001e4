#pragma once
// Game::AnimationUnitView: a unit view with a body animation player (an Animator holding the
// states "Idle", "Walk" and "Died" on its base layer, optionally on layer 1 too). Playing the
// type already playing does nothing (the animation is not restarted); a new type is played at
// once (the animator is advanced by zero time, so the pose changes this frame).
#include "engine/core/Ref.h"
#include "loop2/units/AnimationType.h"
#include "loop2/units/BaseUnitView.h"

namespace engine::anim {
class Animator;
}

namespace Game {

class AnimationUnitView : public BaseUnitView {
public:
    AnimationType GetAnimationType() const { return _animationType; }
    bool IsDied() const { return _animationType == AnimationType::Died; }
    virtual void Idle();
    void Walk();
    virtual void Die();

    const engine::Ref<engine::anim::Animator>& animator() const { return _animator; }

protected:
    void PlayAnimation(AnimationType type);

    engine::Ref<engine::anim::Animator> _animator;
    AnimationType _animationType = AnimationType::Idle;
};

}  // namespace Game
