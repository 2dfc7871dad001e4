#pragma once
// Names of the collision/render layers and collider tags the primary loop uses. Numbers are
// looked up by name at run time (engine::physics::Layers::NameToLayer), never hard-coded.
//
//   object.SetLayer(engine::physics::Layers::NameToLayer(LayerNames::Player));
//   if (other.gameObject().CompareTag(CharacterTags::Hider)) ...

struct LayerNames {
    static constexpr const char* Default = "Default";              // visible body parts
    static constexpr const char* Water = "Water";                  // ground that is not land
    static constexpr const char* Player = "Player";                // the player's character object
    static constexpr const char* PlayerTrigger = "PlayerTrigger";  // its trigger collider's object
    static constexpr const char* AI = "AI";                        // a computer-driven character object
    static constexpr const char* AITrigger = "AITrigger";          // its trigger collider's object
    static constexpr const char* Invisible = "Invisible";          // hider parts hidden from the player's seeker
    static constexpr const char* Floor = "Floor";
    static constexpr const char* Wall = "Wall";
    static constexpr const char* Door = "Door";
    // The invisible fence around a level's floor: solid for every character at all times
    // (wall passing frees "Wall" and "Door" only).
    static constexpr const char* Border = "Border";
};

// Tags carried by character colliders' objects; coin pickups look for them.
struct CharacterTags {
    static constexpr const char* Hider = "Hider";
    static constexpr const char* Seeker = "Seeker";
};
