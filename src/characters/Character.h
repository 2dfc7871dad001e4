#pragma once
// Character: the base of Hider and Seeker. It holds what both kinds share (the player flag,
// the playing flag, the physics body, the teleport event) and the two rules both kinds run
// the same way: the collision layers that mark a character as the player's or as
// computer-driven, and the ground probe (land or water) on every fourth physics step.
//
// Characters are top-level scene objects built from skin templates (CharacterTemplates.h);
// the roster (CharacterManager) owns them. The drivers (player controllers, AI) move them and
// call the state operations of Hider and Seeker.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Event.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine::physics {
class Collider;
class Rigidbody;
}  // namespace engine::physics

class Hider;
class Seeker;

// The match's hiders in spawn order. One list object is shared by the roster, every
// character and the drivers; entries read as empty once their hider is destroyed.
using HiderList = std::vector<engine::Ref<Hider>>;

class Character : public engine::Component {
public:
    // This character is the player's; set by the match driver at match start.
    bool isPlayer = false;
    // Between the character's own StartGame and StopGame.
    bool isPlaying = false;
    // The character's physics body marker (set by the template).
    engine::Ref<engine::physics::Rigidbody> rigidbody;
    // Raised by Teleport with the new world position.
    Event<const engine::Vec3&> OnTeleport;

    // Sets the world position, then raises OnTeleport with it (teleport gates).
    void Teleport(const engine::Vec3& position);

    // isOnLand = flag and the animation flag "ground" = flag.
    virtual void SetOnLand(bool flag) = 0;
    // Object to "Player", the main collider's object to "PlayerTrigger".
    virtual void SetLayerAsPlayer() = 0;
    // Object to "AI", the main collider's object to "AITrigger".
    virtual void SetLayerAsAI() = 0;
    // Animation playback speed (1 = normal).
    virtual void SetAnimationSpeed(float speed) = 0;

    // Length of the ground probe's ray, cast from 1 unit above the character's position.
    static constexpr float kGroundProbeRise = 1.0f;
    static constexpr float kGroundProbeLength = 1.5f;
    // The probe casts on physics steps 0, 4, 8, ...
    static constexpr int kGroundProbeInterval = 4;

protected:
    // One physics step of the ground probe: on every fourth step, a ray straight down against
    // layerMaskGround; a hit on waterLayer means not on land, any other hit on land, no hit
    // changes nothing. SetOnLand is called only when the result differs from isOnLand.
    // Counts the step in fixedUpdateFrameCount either way.
    void StepGroundProbe(int& fixedUpdateFrameCount, uint32_t layerMaskGround, int waterLayer, bool isOnLand);
    // Puts this object on objectLayer and the main collider's object on triggerLayer.
    void ApplyLayers(int objectLayer, engine::physics::Collider* mainCollider, int triggerLayer);
};
