#pragma once
// src/boosters: the three timed advantages of the player's character. Each booster is a
// singleton component whose operations start a timed sequence on the booster itself; the
// sequence changes the character, waits, and undoes the change.
//   SpeedBooster  speed multiplier x boostValue (1.5) for `duration` (15 s), the last 2 s a
//                 tween back to the multiplier it found; the SpeedBoostEffect glows meanwhile
//   Invisibility  a hider takes `material` and cannot be caught for `duration` (5 s); it is
//                 still heard
//   IgnoreWall    a character takes `material` and passes through walls and doors
// Runs of one booster overlap freely; each saves what it finds at its start and puts that
// back at its end. Stop() ends every run of a booster before its restore step (clearing a
// level does this); only the global layer pairs of IgnoreWall are put back then.
// What it does not: decide who gets boosted (the match driver and the pickups do; only the
// player's character ever is), coordinate overlapping runs.
//
//   SpeedBooster::Instance().SetTarget(hiderPlayerController);  // BoostSpeed for duration
//   Invisibility::Instance().ApplyToTarget(hider);
//   IgnoreWall::Instance().ApplyToTarget(seeker);
//   SpeedBooster::Instance().Stop();                              // at ClearLevel
//   IgnoreWall::Instance().Stop();
#include "boosters/IgnoreWall.h"
#include "boosters/Invisibility.h"
#include "boosters/SpeedBooster.h"
