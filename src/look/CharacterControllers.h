#pragma once
// The animator controllers of the game's procedural characters (shared, built once).
//
// CharacterAnimatorController(): layer "Base Layer"; bool parameters "ground" (default true),
// "move", "win", "sad"; states "Idle" (default, 2 s loop), "idle" (the same pose), "Run"
// (0.5 s loop), "Caught" (1 s loop), "Win" (0.8 s loop), "Sad" (2 s loop).
// Transitions: any state -> "Win" when win, -> "Sad" when sad; "Idle"/"idle" -> "Run" when
// move; "Run" -> "Idle" when not move; "Win" -> "Idle" when not win; "Sad" -> "Idle" when not
// sad. "Caught" is left only by Play or CrossFade (a release cross-fades to "Idle"). "ground"
// is offered for the characters' land/water flag and drives no transition.
//
// UnitAnimatorController(): the second loop's units: "Base Layer" with "Idle" (default),
// "Walk", "Died", no parameters (the unit view plays them by name).
#include <memory>

#include "engine/anim/AnimatorController.h"

namespace look {

std::shared_ptr<const engine::anim::AnimatorController> CharacterAnimatorController();
std::shared_ptr<const engine::anim::AnimatorController> UnitAnimatorController();

}  // namespace look
