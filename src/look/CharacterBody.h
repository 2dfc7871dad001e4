#pragma once
// The game's procedural character bodies: a round, smoothly shaded body with a face and
// optional parts (ears, hats, visors, tails ...) in a skin's colours. The builder adds under a given object
// a child "Visual" holding
//   "Body"      the body and the parts in the body colour, one mesh (vertex colours darken
//               the seeker's brows), material "LitSmooth" with _Color = body colour;
//   "Trim"      the parts in the accent colour, one mesh (only when there are such parts);
//   "EyeLeft", "EyeRight"  white, each with a dark "Pupil" child;
//   "Mouth"     a small dark smile;
//   "Shadow"    a soft disc on the ground.
// Animation poses move, turn and scale "Visual" and the face parts only, so colliders and
// movers on the parent are untouched. The seeker is larger and shaped as the hunter: broad
// shoulders, a wide flat head and heavy brows, which read from above as well.
//
//   auto& visual = look::BuildCharacterBody(hider, {.bodyColor = colors::Hex(0xffb74d), .parts = {"ears"}});
//   look::BuildCharacterBody(seeker, look::CharacterBodyDef::Seeker(colors::Hex(0xe53935)));
//   look::SetCharacterBodyColors(hider, {.bodyColor = colors::Hex(0x81c784)});   // skin change
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"

namespace look {

struct CharacterBodyDef {
    engine::render::Color bodyColor{1.0f, 0.72f, 0.3f, 1.0f};
    engine::render::Color accentColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::render::Color eyeColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::render::Color pupilColor{0.08f, 0.08f, 0.12f, 1.0f};
    // Height of the body in world units (it stands on y = 0 of "Visual"), and its radius.
    float height = 1.1f;
    float radius = 0.32f;
    // The hunter's shape (broad shoulders, wide head, brows) instead of the round one.
    bool seeker = false;
    // Names from CharacterPartNames(); unknown names are skipped.
    std::vector<std::string> parts{};
    // Layer of the created objects; -1 takes the parent's.
    int layer = -1;

    // The seeker's proportions: a third larger, the hunter's shape.
    static CharacterBodyDef Seeker(const engine::render::Color& body) {
        CharacterBodyDef d;
        d.bodyColor = body;
        d.height = 1.45f;
        d.radius = 0.42f;
        d.seeker = true;
        return d;
    }
};

// The parts a body can carry: "ears" (round, body colour), "catEars" (pointed, body colour
// with accent insides), "tail" (a round tuft), "beanie" (knitted hat with a pompom), "cap"
// (peaked cap), "visor" (a band with a bill), "horns", "antenna", "crown".
std::span<const std::string_view> CharacterPartNames();
bool IsCharacterPart(std::string_view name);

// Adds the body under `parent` and returns the "Visual" object. Calling it again on the
// same parent replaces the old visual (destroyed at the end of the frame). Meshes are shared
// by every body of the same shape.
engine::SceneObject& BuildCharacterBody(engine::SceneObject& parent, const CharacterBodyDef& def = {});
// Recolours an existing body in place (skin changes); false when `parent` has no "Visual".
bool SetCharacterBodyColors(engine::SceneObject& parent, const CharacterBodyDef& def);

}  // namespace look
