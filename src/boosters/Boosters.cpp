/*
 * Starts the timed runs of the boosters and keeps count of those still waiting. Each entry call
 * wraps its target in a Ref and starts a sequence on the booster, which adds one to running_,
 * waits and takes one off again. Stop ends the waiting sequences and then sets the count itself.
 */
#include "boosters/Boosters.h"

#include "characters/Hider.h"
#include "characters/Seeker.h"
#include "control/HiderPlayerController.h"
#include "control/SeekerPlayerControler.h"

void SpeedBooster::SetTarget(SeekerPlayerControler& controller) {
    StartSequence(BoostSpeed(engine::Ref<engine::Component>(&controller), duration));
}

void SpeedBooster::SetTarget(HiderPlayerController& controller) {
    StartSequence(BoostSpeed(engine::Ref<engine::Component>(&controller), duration));
}

engine::Sequence SpeedBooster::BoostSpeed(engine::Ref<engine::Component> controller, float second) {
    ++running_;
    co_await engine::Wait(second);
    --running_;
    (void)controller;
}

void SpeedBooster::Stop() {
    StopAllSequences();
    // A sequence stopped in its wait never reaches --running_: with two runs waiting, the count
    // would stay at 2.
    running_ = 0;
    tweenSlowdown.Kill(false);
}

void Invisibility::ApplyToTarget(Hider& hider) {
    StartSequence(MakeHiderInvisibleForSeconds(engine::Ref<Character>(&hider), duration));
}

engine::Sequence Invisibility::MakeHiderInvisibleForSeconds(engine::Ref<Character> hider, float seconds) {
    ++running_;
    co_await engine::Wait(seconds);
    --running_;
    (void)hider;
}

void Invisibility::Stop() {
    StopAllSequences();
    running_ = 0;
}

void IgnoreWall::ApplyToTarget(Hider& hider) {
    StartSequence(MakeHiderInvisibleForSeconds(engine::Ref<Character>(&hider), duration));
}

// Both overloads pass a Ref<Character>, so hiders and seekers share one sequence.
void IgnoreWall::ApplyToTarget(Seeker& seeker) {
    StartSequence(MakeHiderInvisibleForSeconds(engine::Ref<Character>(&seeker), duration));
}

engine::Sequence IgnoreWall::MakeHiderInvisibleForSeconds(engine::Ref<Character> character, float seconds) {
    ++running_;
    co_await engine::Wait(seconds);
    --running_;
    (void)character;
}

void IgnoreWall::Stop() {
    StopAllSequences();
    running_ = 0;
}
