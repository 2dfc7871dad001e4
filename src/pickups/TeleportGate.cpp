/*
 * Sends an arriving character to the output gate and uses the gates' lists to stop it bouncing
 * back. Entry lists it on both ends; leaving a gate that has an output takes it off that gate's
 * list.
 */
#include "pickups/TeleportGate.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "pickups/PickupContact.h"

bool TeleportGate::IsListed(const Character& character) const {
    return std::any_of(enterredCharacters.begin(), enterredCharacters.end(),
                       [&](const engine::Ref<Character>& c) { return c.get() == &character; });
}

void TeleportGate::OnTriggerEnter(engine::physics::Collider& other) {
    TeleportGate* out = output.get();
    if (!out) return;
    Character* character = CharacterBehind(other);
    if (!character || IsListed(*character)) return;
    // Destroyed characters read as empty; drop them so the list stays short.
    std::erase_if(enterredCharacters, [](const engine::Ref<Character>& c) { return !c; });
    enterredCharacters.push_back(character);
    character->Teleport(out->transform().position());
    // With A and B linked, going from A lists the character on B, so B's entry handler stops at
    // its IsListed check. A gate without output never drops names, so this test prevents
    // duplicates on repeated trips.
    if (!out->IsListed(*character)) out->enterredCharacters.push_back(character);
}

void TeleportGate::OnTriggerExit(engine::physics::Collider& other) {
    if (!output) return;
    Character* character = CharacterBehind(other);
    if (!character) return;
    std::erase_if(enterredCharacters,
                  [&](const engine::Ref<Character>& c) { return !c || c.get() == character; });
}
