#pragma once
// SpeedBooster: a higher speed multiplier on a player controller for a while, then a smooth
// return to the multiplier it found. A singleton component; its sequences run on itself.
#include "boosters/BoosterBase.h"
#include "engine/core/Ref.h"
#include "engine/core/SingletonComponent.h"
#include "engine/sequence/Sequence.h"
#include "engine/tween/Tween.h"

class HiderPlayerController;
class SeekerPlayerControler;

class SpeedBooster : public engine::SingletonComponent<SpeedBooster>, public BoosterBase {
public:
    float duration = 15.0f;   // seconds of one boost, slow-down included
    float boostValue = 1.5f;  // factor on the controller's speedMultiplier
    // The slow-down tween started last (Stop kills it where it is).
    engine::tween::Tween tweenSlowdown;

    // Seconds the slow-down takes at the end of a boost.
    static constexpr float kSlowdownSeconds = 2.0f;

    // Starts BoostSpeed(controller, duration) on this booster.
    void SetTarget(SeekerPlayerControler& controller);
    void SetTarget(HiderPlayerController& controller);
    // The speed sequence for a HiderPlayerController or a SeekerPlayerControler (anything
    // else is logged and ignored): enables the character's SpeedBoostEffect, multiplies the
    // controller's speedMultiplier m by boostValue, waits second - 2 s (a second below 2
    // starts the slow-down in the next frame), then tweens the multiplier back to m over
    // 2 s, switching the effect off as the slow-down begins. Start it with StartSequence.
    engine::Sequence BoostSpeed(engine::Ref<engine::Component> controller, float second);
    // Stops every running speed sequence and kills the slow-down tween where it is (not
    // completed); the multiplier is not restored.
    void Stop();

    void OnDestroy() override;
};
