#pragma once
// Character templates built from skin records (level/SkinDef.h). Each skin becomes an
// engine::Template named after its id whose builder makes the whole character on the root:
//   - the procedural body (child "Visual" with "Body", the skin's parts, the face and the
//     shadow, on layer "Default"),
//   - an Animator playing the character controller ("ground", "move", "win", "sad"; states
//     "Idle", "idle", "Run", "Caught", "Win", "Sad") and the characters' poses (look/),
//   - a Rigidbody marker, a child "Trigger" with the trigger capsule (mainCollider),
//   - the Hider or Seeker component with the skin's id and tuning values.
// The root starts on "AI" and the trigger on "AITrigger"; both carry the kind's tag. The
// effect references (cage, moving, particles) are left empty.
//
//   SkinLibrary skins; skins.Load("content");
//   LoadCharacterTemplates(CharacterManager::Instance(), skins);
//   SceneObject& h = MakeCharacterTemplate(*skins.Find("hider_1")).Instantiate(world);
#include <memory>

#include "engine/core/Template.h"

namespace engine::render { class Material; }

struct SkinDef;
class SkinLibrary;
class CharacterManager;

// A template for one skin (hider or seeker by skin.kind). The record is copied.
engine::Template MakeCharacterTemplate(const SkinDef& skin);
// Replaces the roster's template lists with the library's skins, in shop slot order.
void LoadCharacterTemplates(CharacterManager& manager, const SkinLibrary& skins);

// The outline the player's hider gets as a second material of its body: a dark rim round
// the silhouette that leaves the skin (and the invisibility look) visible. Drawn after the
// see-through looks, so that it stays a rim on them too.
std::shared_ptr<engine::render::Material> MakePlayerOutlineMaterial();
