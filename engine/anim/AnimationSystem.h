#pragma once
// AnimationSystem: advances every active and enabled Animator once per frame in the
// Animation phase (after Update, sequences, tweens and navigation; before LateUpdate), in the
// order the animators were created. Animators register themselves when created.
#include <vector>

#include "engine/core/World.h"

namespace engine::anim {

class Animator;

class AnimationSystem : public engine::WorldSystem {
public:
    explicit AnimationSystem(World& world);
    static AnimationSystem& Of(World& world) { return world.GetSystem<AnimationSystem>(); }

    void RunPhase(FramePhase phase, World& world) override;

    void Register(Animator& animator);
    void Unregister(Animator& animator);
    // Animators registered and not yet destroyed.
    int animatorCount() const;

private:
    std::vector<Animator*> animators_;  // null slots are compacted after each pass
    bool iterating_ = false;
    bool holes_ = false;
};

}  // namespace engine::anim
