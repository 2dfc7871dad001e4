#pragma once
// engine/anim: animation state machines and procedural poses.
//
// What it does: AnimatorController (shared definition: parameters, layers, states with a
// length and loop flag, transitions on parameter conditions and on exit time, state
// behaviours), Animator (a component playing one: Play / CrossFade by name or hash, bool,
// float, int and trigger parameters, playback speed, Update(0), state info with full-path and
// short-name hashes), AnimationSystem (advances animators in the Animation frame phase),
// ProceduralPose (moves the "Visual" child and its face from the playing state, through a
// PoseTable of pose functions by state name that the game hands in).
// What it does not: skinning, clips with curves, blend trees, root motion, IK, layer blending
// of poses (layers run side by side; ProceduralPose reads layer 0).
//
//   auto& animator = hero.AddComponent<anim::Animator>();
//   animator.SetController(anim::AnimatorController::Create(def));   // states "Idle", "Run", "Fall"
//   hero.AddComponent<anim::ProceduralPose>().poses = table;        // drives hero's "Visual" child
//   animator.SetBool("move", true);                      // Idle -> Run at the next update
//   animator.CrossFade("Fall", 0.25f);                   // blend over a quarter of the state
//   int path = animator.GetCurrentAnimatorStateInfo(0).fullPathHash;  // "Base Layer.Fall"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ProceduralPose.h"
