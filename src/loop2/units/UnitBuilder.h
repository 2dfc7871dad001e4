#pragma once
// Game::BuildUnit: assembles a complete second-loop unit in the active scene (level scenes,
// tests, tools): capsule collider, body animator (Idle/Walk/Died), node graph player, navigation
// agent, procedural body, the cone and disc views on child objects, and the UnitView wiring
// them. The unit starts as a plain view: node graph off, not a victim, visible.
//
//   Game::UnitView& seeker = Game::BuildUnit(world, {.name = "Seeker", .seekerLook = true,
//                                                    .behaviour = Game::Enemy::SeekerBehaviourController()});
//   Game::UnitView& hider = Game::BuildUnit(world, {.name = "Hider1", .position = {3, 2}});
#include <memory>
#include <string>

#include "engine/core/MathUtil.h"
#include "engine/render/Color.h"

namespace engine {
class World;
}
namespace engine::anim {
class AnimatorController;
}

namespace Game {

class UnitView;

struct UnitDef {
    std::string name = "Unit";
    engine::Vec2 position{0.0f};  // world x, z
    float yaw = 0.0f;             // degrees
    bool seekerLook = false;      // the larger seeker body
    engine::render::Color color{1.0f, 0.72f, 0.3f, 1.0f};
    // The node graph; null: an empty graph (the unit can only be the player's).
    std::shared_ptr<const engine::anim::AnimatorController> behaviour;
    bool navAgent = true;
    float radius = 0.3f;                  // capsule radius, units
    float height = 1.2f;                  // capsule height, units
    engine::Vec2 coneSize{2.5f, 4.5f};    // RadarView _size
    float discRadius = 3.0f;              // CircleRadarView _radius
    int discSegments = 10;                // CircleRadarView _segments
    float viewHeight = 0.1f;              // the views' height above the unit's feet
};

UnitView& BuildUnit(engine::World& world, const UnitDef& def);

}  // namespace Game
