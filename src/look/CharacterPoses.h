#pragma once
// The poses of the game's procedural characters, played by engine::anim::ProceduralPose from
// the animator's state: the body breathes when idle, bobs when running, crouches when caught,
// jumps when winning and slumps when sad. The face shows the same state: the eyes blink when
// idle, narrow when running, go wide when caught, squint happily when winning and droop when
// sad; the mouth smiles, opens, or turns into a frown.
//
//   look::AddCharacterPose(hider);   // beside the hider's Animator (CharacterControllers.h)
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/anim/ProceduralPose.h"

namespace look {

enum class PoseKind : uint8_t { None, Idle, Run, Caught, Win, Sad };

// The pose of a state of either loop's controllers: "Idle"/"idle" Idle; "Run"/"Walk"/"Move"
// Run; "Caught"/"Sit"/"Died" Caught; "Win" Win; "Sad"/"Lose" Sad; anything else None.
PoseKind PoseForState(std::string_view stateName);
// The offsets of a pose at a normalised state time (one cycle per state length).
engine::anim::PoseOffset EvaluatePose(PoseKind kind, float normalizedTime);
engine::anim::FaceOffset EvaluateFace(PoseKind kind, float normalizedTime);

// Every state name above with its pose, built once and shared.
std::shared_ptr<const engine::anim::PoseTable> CharacterPoses();
// A ProceduralPose playing CharacterPoses(), added to `character`.
engine::anim::ProceduralPose& AddCharacterPose(engine::SceneObject& character);

}  // namespace look
