#pragma once
// TeleportGate: one end of a pair of gates. A character walking into a gate with an
// `output` is moved to the output gate's position (Character::Teleport, which raises its
// teleport event) and arrives there already listed, so the output gate does not send it
// straight back: it has to walk out and in again. A two-way pair is two gates pointing at
// each other; a one-way pair points at a gate without output, which does nothing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::physics { class Collider; }
class Character;

class TeleportGate : public engine::Component {
public:
    // The gate characters arrive at; empty for the receiving end of a one-way pair.
    engine::Ref<TeleportGate> output;
    // Characters inside this gate that must not be sent away again (spelled so).
    std::vector<engine::Ref<Character>> enterredCharacters;

    bool IsListed(const Character& character) const;

    void OnTriggerEnter(engine::physics::Collider& other) override;
    void OnTriggerExit(engine::physics::Collider& other) override;
};
