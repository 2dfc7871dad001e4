#pragma once
// Boosters: the three timed advantages of the player's character, each a singleton
// component whose operations run a timed sequence on the booster itself.
//   SpeedBooster  a higher speed multiplier for `duration` seconds (default 15)
//   Invisibility  a hider cannot be caught for `duration` seconds (default 5)
//   IgnoreWall    a character passes through walls and doors for `duration` seconds
// Stop() ends every running sequence of that booster before its restore step (clearing a
// level does this).
//
// What it does now: the sequences run for their durations and can be stopped; the changes
// to the character (speed multiplier, look, catchability, collision pairs) are filled in by
// the boosters work.
//
//   SpeedBooster::Instance().SetTarget(playerController);   // BoostSpeed for `duration`
//   IgnoreWall::Instance().ApplyToTarget(seeker);
//   Invisibility::Instance().Stop();
#include "engine/core/Ref.h"
#include "engine/core/SingletonComponent.h"
#include "engine/sequence/Sequence.h"
#include "engine/tween/Tween.h"

class Character;
class Hider;
class Seeker;
class HiderPlayerController;
class SeekerPlayerControler;

// Shared bookkeeping: how many sequences of a booster are between start and restore.
class BoosterBase {
public:
    // Sequences started and not yet restored or stopped.
    int runningCount() const { return running_; }

protected:
    int running_ = 0;
};

class SpeedBooster : public engine::SingletonComponent<SpeedBooster>, public BoosterBase {
public:
    float duration = 15.0f;   // seconds
    float boostValue = 1.5f;  // factor on the controller's speed multiplier
    engine::tween::Tween tweenSlowdown;

    // BoostSpeed(controller, duration) as a sequence of this booster.
    void SetTarget(SeekerPlayerControler& controller);
    void SetTarget(HiderPlayerController& controller);
    // The speed sequence for a player controller; second >= 2.
    engine::Sequence BoostSpeed(engine::Ref<engine::Component> controller, float second);
    // Stops every running speed sequence and kills the slow-down tween where it is.
    void Stop();
};

class Invisibility : public engine::SingletonComponent<Invisibility>, public BoosterBase {
public:
    float duration = 5.0f;  // seconds

    // MakeHiderInvisibleForSeconds(hider, duration) as a sequence of this booster.
    void ApplyToTarget(Hider& hider);
    engine::Sequence MakeHiderInvisibleForSeconds(engine::Ref<Character> hider, float duration);
    // Stops every running invisibility sequence; nothing is restored.
    void Stop();
};

class IgnoreWall : public engine::SingletonComponent<IgnoreWall>, public BoosterBase {
public:
    float duration = 5.0f;  // seconds; a scene setting

    // MakeHiderInvisibleForSeconds(character, duration) as a sequence of this booster.
    void ApplyToTarget(Hider& hider);
    void ApplyToTarget(Seeker& seeker);
    // The wall-passing sequence (the operation carries this name on this booster too).
    engine::Sequence MakeHiderInvisibleForSeconds(engine::Ref<Character> character, float duration);
    // Stops every running wall-passing sequence; nothing is restored.
    void Stop();
};
