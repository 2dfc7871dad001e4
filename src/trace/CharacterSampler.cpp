/*
 * Builds a sample from a live character by reading its transform, its concrete type, its player
 * controller and the physics layer matrix. Nothing is kept between calls except the looked-up wall
 * layer.
 */
#include "trace/CharacterSampler.h"

#include <cstring>

#include "characters/Hider.h"
#include "characters/Seeker.h"
#include "control/HiderPlayerController.h"
#include "control/SeekerPlayerControler.h"
#include "core/GameLayers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"

namespace {

// The speed multiplier a player controller starts with: above it a speed boost runs.
constexpr float kPlainSpeedMultiplier = 1.5f;

// False when the controller is absent. The small margin keeps a multiplier of exactly 1.5 from
// counting as a boost, while 1.6 does.
template <class Controller>
bool SpeedBoosted(const Character& c) {
    const auto* controller = c.gameObject().GetComponent<Controller>();
    return controller && controller->speedMultiplier > kPlainSpeedMultiplier + 1e-4f;
}

}  // namespace

CharacterSample SampleCharacter(const Character& c, int8_t id, float time) {
    CharacterSample s;
    s.time = time;
    s.id = id;
    s.player = c.isPlayer;
    s.position = c.transform().position();
    s.heading = engine::math::Repeat360(c.transform().heading());
    const std::string* skin = nullptr;
    // The concrete type decides role, state and skin. A character that is neither keeps the
    // defaults: role Hider, state 0 and an empty skin.
    if (const auto* h = dynamic_cast<const Hider*>(&c)) {
        s.role = TraceRole::Hider;
        s.state = static_cast<uint8_t>(static_cast<Hider::State>(h->state));
        if (!h->canBeCaught) s.boosters |= kTraceInvisible;
        if (c.isPlayer && SpeedBoosted<HiderPlayerController>(c)) s.boosters |= kTraceSpeed;
        skin = &h->id;
    } else if (const auto* k = dynamic_cast<const Seeker*>(&c)) {
        s.role = TraceRole::Seeker;
        s.state = static_cast<uint8_t>(k->state);
        if (c.isPlayer && SpeedBoosted<SeekerPlayerControler>(c)) s.boosters |= kTraceSpeed;
        skin = &k->id;
    }
    // The array starts zeroed and at most 30 of its 31 bytes are written, so the text stays
    // terminated.
    if (skin) std::strncpy(s.skin, skin->c_str(), sizeof s.skin - 1);
    using engine::physics::Layers;
    static const int wallLayer = Layers::NameToLayer(LayerNames::Wall);
    // Read from the collision matrix, so it holds for the character's whole layer.
    if (engine::physics::Physics::GetIgnoreLayerCollision(c.gameObject().layer(), wallLayer)) s.boosters |= kTraceWall;
    return s;
}
