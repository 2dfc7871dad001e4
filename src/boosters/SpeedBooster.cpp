/*
 * Raises a player controller's speed multiplier for a while and then eases it back. SetTarget
 * passes either controller as a plain component, and SpeedControl finds its real type again for
 * BoostSpeed. The sequence covers the boost and the wait, then hands the slowdown to a tween that
 * runs on after it.
 */
#include "boosters/SpeedBooster.h"

#include "characters/Hider.h"
#include "characters/MovingEffect.h"
#include "characters/Seeker.h"
#include "characters/SpeedBoostEffect.h"
#include "control/HiderPlayerController.h"
#include "control/SeekerPlayerControler.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace {

// The speed multiplier of either player controller.
struct SpeedControl {
    // BoostSpeed fills both from one component, so at most one is set.
    engine::Ref<HiderPlayerController> hider;
    engine::Ref<SeekerPlayerControler> seeker;

    bool alive() const { return hider || seeker; }
    float Get() const {
        if (auto* h = hider.get()) return h->speedMultiplier;
        if (auto* s = seeker.get()) return s->speedMultiplier;
        return 1.0f;
    }
    void Set(float value) const {
        if (auto* h = hider.get()) h->SetSpeedMultiplier(value);
        else if (auto* s = seeker.get()) s->SetSpeedMultiplier(value);
    }
    // A hider's glow sits with its moving effect; a seeker's on its own object.
    SpeedBoostEffect* Effect() const {
        if (auto* h = hider.get()) {
            // A missing link gives no effect to switch on; the speed still changes.
            Hider* character = h->hider.get();
            MovingEffect* moving = character ? character->movingEffect.get() : nullptr;
            return moving ? moving->gameObject().GetComponent<SpeedBoostEffect>() : nullptr;
        }
        if (auto* s = seeker.get()) {
            Seeker* character = s->seeker.get();
            return character ? character->gameObject().GetComponent<SpeedBoostEffect>() : nullptr;
        }
        return nullptr;
    }
};

}  // namespace

void SpeedBooster::SetTarget(SeekerPlayerControler& controller) {
    StartSequence(BoostSpeed(engine::Ref<engine::Component>(&controller), duration));
}

void SpeedBooster::SetTarget(HiderPlayerController& controller) {
    StartSequence(BoostSpeed(engine::Ref<engine::Component>(&controller), duration));
}

engine::Sequence SpeedBooster::BoostSpeed(engine::Ref<engine::Component> controller, float second) {
    const SpeedControl control{controller.As<HiderPlayerController>(), controller.As<SeekerPlayerControler>()};
    if (!control.alive()) {
        engine::Log::Warn("SpeedBooster.BoostSpeed: pass a HiderPlayerController or a SeekerPlayerControler; nothing boosted");
        co_return;
    }
    RunToken run(*this);

    engine::Ref<SpeedBoostEffect> effect = control.Effect();
    if (effect) effect->SetEnabled(true);
    // Read before the boost, as it is both the base of the product and the tween's end value: 1.0
    // found with a boostValue of 1.5 gives 1.5, and the tween returns to 1.0.
    const float found = control.Get();
    control.Set(boostValue * found);

    // The slowdown is part of the given time: of 15 s with a 2 s slowdown, 13 s are waited here.
    co_await engine::Wait(second - kSlowdownSeconds);  // zero or less: the next frame
    // The controller may have gone during the wait, and the next line dereferences it.
    if (!control.alive()) co_return;

    engine::Component& target = *controller.get();
    // The lambdas copy control and effect because the sequence ends right after this statement,
    // while the tween still calls them.
    tweenSlowdown = engine::tween::To([control] { return control.Get(); },
                                      [control, effect](float value) {
                                          control.Set(value);
                                          // The glow goes off with the first value the tween sets,
                                          // not when the slowdown ends.
                                          if (auto* e = effect.get()) e->SetEnabled(false);
                                      },
                                      found, kSlowdownSeconds)
                        .SetTarget(target);
}

void SpeedBooster::Stop() {
    StopAllSequences();
    // The slowdown is a tween and not a sequence, so it has to be ended separately or it would go
    // on setting the speed.
    tweenSlowdown.Kill(false);
}

void SpeedBooster::OnDestroy() { StopAllSequences(); }
