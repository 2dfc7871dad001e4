#pragma once
// ItemBooster: a booster pickup lying in the level. When the player's character touches it,
// it starts its booster for that character with the booster's own duration, plays its pick
// effect and disappears for the rest of the level:
//   Invisible   Invisibility on a hider; a seeker changes nothing and the pickup stays
//   SpeedUp     SpeedBooster on the character's player controller
//   IgnoreWall  IgnoreWall on the hider or the seeker
// Computer-driven characters pass through it. References may be empty.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
namespace fx { class ParticleSystem; }
namespace physics { class Collider; }
}  // namespace engine

class Character;

class ItemBooster : public engine::Component {
public:
    enum class Type : int32_t { Invisible = 0, SpeedUp = 1, IgnoreWall = 2 };

    Type type = Type::SpeedUp;
    engine::Ref<engine::fx::ParticleSystem> particleSystemOnPick;
    // Its trigger collider; on this object the collider is disabled when picked (so the
    // pick effect below it keeps playing), elsewhere its object is deactivated.
    engine::Ref<engine::physics::Collider> collider;
    engine::Ref<engine::SceneObject> visual;

    // Picked and gone.
    bool picked() const { return picked_; }

    void OnTriggerEnter(engine::physics::Collider& other) override;

private:
    // Starts the booster; false when it is not meant for this character.
    bool Apply(Character& character);
    bool picked_ = false;
};
