#pragma once
// Procedural character bodies: a capsule with two eyes in a skin's colours. The builder adds
// under a given object a child "Visual" holding "Body" (the capsule), "EyeLeft" and
// "EyeRight" (white with a dark "Pupil" child each) and "Shadow" (a soft disc on the ground). Animation poses move, turn and scale
// "Visual" only, so colliders and movers on the parent are untouched. The seeker is larger.
//
//   auto& visual = BuildCharacterBody(hider, {.bodyColor = colors::Hex(0xffb74d)});
//   BuildCharacterBody(seeker, CharacterBodyDef::Seeker(colors::Hex(0xe53935)));
//   SetCharacterBodyColors(hider, {.bodyColor = colors::Hex(0x81c784)});   // skin change
#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"

namespace engine::render {

struct CharacterBodyDef {
    Color bodyColor{1.0f, 0.72f, 0.3f, 1.0f};
    Color eyeColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pupilColor{0.08f, 0.08f, 0.12f, 1.0f};
    // Height of the body in world units (the capsule stands on y = 0 of "Visual").
    float height = 1.1f;
    float radius = 0.32f;
    // Layer of the created objects; -1 takes the parent's.
    int layer = -1;

    // The seeker's proportions: a third larger.
    static CharacterBodyDef Seeker(const Color& body) {
        CharacterBodyDef d;
        d.bodyColor = body;
        d.height = 1.45f;
        d.radius = 0.42f;
        return d;
    }
};

// Adds the body under `parent` and returns the "Visual" object. Calling it again on the
// same parent replaces the old visual (destroyed at the end of the frame).
SceneObject& BuildCharacterBody(SceneObject& parent, const CharacterBodyDef& def = {});
// Recolours an existing body in place (skin changes); false when `parent` has no "Visual".
bool SetCharacterBodyColors(SceneObject& parent, const CharacterBodyDef& def);

}  // namespace engine::render
