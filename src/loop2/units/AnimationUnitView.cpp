/*
 * Turns each unit action into a PlayAnimation call, which starts the state by its name's hash on
 * layer 0, and on layer 1 if that has it.
 */
#include "loop2/units/AnimationUnitView.h"

#include "engine/anim/Animator.h"

namespace Game {

void AnimationUnitView::Idle() { PlayAnimation(AnimationType::Idle); }
void AnimationUnitView::Walk() { PlayAnimation(AnimationType::Walk); }
void AnimationUnitView::Die() { PlayAnimation(AnimationType::Died); }

void AnimationUnitView::PlayAnimation(AnimationType type) {
    if (type == _animationType) return;
    // Recorded before the animator check, so IsDied is also right for a unit without an animator.
    _animationType = type;
    if (!_animator) return;
    const char* name = AnimationStateName(type);
    const int hash = engine::anim::Animator::StringToHash(name);
    _animator->Play(hash, 0);
    if (_animator->layerCount() > 1 && _animator->HasState(1, hash)) _animator->Play(hash, 1);
    _animator->Update(0.0f);
}

}  // namespace Game
