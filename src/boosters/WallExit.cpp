/*
 * Frees a character stuck in solid geometry by testing spots on rings of growing radius around it
 * and taking the first that passes. A spot passes when the character's box touches no wall, door
 * or border there and a downward ray finds floor or water. Since the rings grow outward, the first
 * hit is the nearest to within one ring step.
 */
#include "boosters/WallExit.h"

#include <cmath>

#include "core/GameLayers.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using engine::Vec3;
using engine::physics::QueryTriggerInteraction;

constexpr float kStep = 0.05f;    // distance between candidate rings
constexpr int kDirections = 32;   // candidates per ring
constexpr float kProbeUp = 1.0f;  // ground probe starts this far above the spot...
constexpr float kProbeLength = 2.0f;

}  // namespace

bool PutOutOfWalls(engine::Component& character) {
    auto* mover = character.gameObject().GetComponent<engine::physics::CapsuleMover>();
    if (!mover) return false;
    using engine::physics::Layers;
    const uint32_t solid = Layers::GetMask({LayerNames::Wall, LayerNames::Door, LayerNames::Border});
    const uint32_t ground = Layers::GetMask({LayerNames::Floor, LayerNames::Water});
    auto& physics = engine::physics::PhysicsWorld::Of(character.world());
    // The capsule's upright bounding box, a skin wider, lifted off the floor a little.
    const float half = mover->height * 0.5f;
    // The 0.05 comes off the top as well as the bottom, since the box stays centred on the
    // capsule: a height of 2 gives a half extent of 0.95.
    const Vec3 extents(mover->radius + mover->skinWidth, half - 0.05f, mover->radius + mover->skinWidth);
    const Vec3 centre = mover->center;
    auto free = [&](const Vec3& feet) {
        return !physics.CheckBox(feet + Vec3(centre.x, centre.y, centre.z), extents, engine::math::kIdentity, solid,
                                 QueryTriggerInteraction::Ignore);
    };
    auto onGround = [&](const Vec3& feet) {
        engine::physics::RaycastHit hit;
        return physics.Raycast(feet + Vec3(0, kProbeUp, 0), Vec3(0, -1, 0), hit, kProbeLength, ground,
                               QueryTriggerInteraction::Ignore);
    };
    const Vec3 at = character.transform().position();
    if (free(at)) return false;
    // The small excess over the reach keeps the ring at 6.0 when the repeated additions round
    // slightly upward.
    for (float d = kStep; d <= kWallExitReach + 1e-4f; d += kStep)
        for (int i = 0; i < kDirections; ++i) {
            const float a = engine::math::kTwoPi * static_cast<float>(i) / kDirections;
            // Only x and z change, so the character keeps its height.
            const Vec3 spot = at + Vec3(std::sin(a), 0.0f, std::cos(a)) * d;
            if (!free(spot) || !onGround(spot)) continue;
            character.transform().SetPosition(spot);
            return true;
        }
    return false;
}
