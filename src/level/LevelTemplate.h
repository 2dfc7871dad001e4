#pragma once
// Level templates: LevelDef -> engine::Template, the level's walkable geometry, and the
// registry through which pickup code dresses the level objects it owns.
//
// The hierarchy a level template builds (the root is named after the level):
//   <root>            LevelController (settings, materials, navMeshData, characterPoints)
//     Floor           layer "Floor", BoxCollider (top at y = 0), checker mesh
//     Walls/Wall      layer "Wall", BoxCollider + MeshRenderer (border walls first)
//     Doors/Door      layer "Door", the same
//     Water/Water     layer "Water", trigger BoxCollider, blue surface
//     Ramps/Ramp      layer "Floor", MeshCollider wedge; Platforms/Platform layer "Floor"
//     HidePositions   HidePositionManager; children HidePoint_0, HidePoint_1, ...
//     CharacterPoints CharacterPoints (radius, startAnimation)
//     Coins/Coin, Boosters/BoosterPickup, TeleportGates/TeleportGate, PaintPuddles/PaintPuddle
//                     layer "Default", trigger collider, a visual; then the registered
//                     decorator of their kind, if any
// Navigation data is built once per template (the first time it is instantiated, or by
// LevelNavigation) from the floor, ramps and platforms, with walls and doors as obstacles.
//
//   LevelObjectFactory::RegisterCoin([](SceneObject& coin, const CoinDef& d) {
//       coin.AddComponent<CoinController>().value = d.value; });
//   engine::Template level = BuildLevelTemplate(def);
//   SceneObject& root = level.Instantiate(world, {0, 0, 40});
#include <functional>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/nav/NavigationData.h"
#include "level/LevelDef.h"

// Per-kind decorators that add the pickup components to the level objects the template
// creates. Registered once at start-up (main thread); a kind without a decorator leaves
// plain objects. Registering again replaces the decorator; an empty function removes it.
class LevelObjectFactory {
public:
    using CoinDecorator = std::function<void(engine::SceneObject& coin, const CoinDef&)>;
    using BoosterPickupDecorator = std::function<void(engine::SceneObject& pickup, const BoosterPickupDef&)>;
    // Called for each gate once both gates of its pair exist; output is the gate it sends
    // to, nullptr for the receiving end of a one-way pair.
    using TeleportGateDecorator =
        std::function<void(engine::SceneObject& gate, engine::SceneObject* output, const TeleportGateDef&)>;
    using PaintPuddleDecorator = std::function<void(engine::SceneObject& puddle, const PaintPuddleDef&)>;

    static void RegisterCoin(CoinDecorator fn);
    static void RegisterBoosterPickup(BoosterPickupDecorator fn);
    static void RegisterTeleportGate(TeleportGateDecorator fn);
    static void RegisterPaintPuddle(PaintPuddleDecorator fn);
    // Removes every decorator (tests).
    static void Clear();

    // Used by the template builder.
    static void DecorateCoin(engine::SceneObject& coin, const CoinDef& def);
    static void DecorateBoosterPickup(engine::SceneObject& pickup, const BoosterPickupDef& def);
    static void DecorateTeleportGate(engine::SceneObject& gate, engine::SceneObject* output, const TeleportGateDef& def);
    static void DecoratePaintPuddle(engine::SceneObject& puddle, const PaintPuddleDef& def);
};

// Sizes of the level objects' trigger colliders (units).
struct LevelObjectSizes {
    static constexpr float kCoinRadius = 0.5f;         // SphereCollider, centre 0.5 above the floor
    static constexpr float kBoosterSize = 1.0f;        // BoxCollider cube resting on the floor
    static constexpr float kGateRadius = 0.7f;         // SphereCollider, centre 0.5 above the floor
    // Puddles: SphereCollider of the puddle's radius centred on the floor point.
};

// Walkable geometry of the level in its own space: floor, ramps and platforms walkable,
// walls, doors and the border solid.
engine::nav::NavGeometry BuildLevelGeometry(const LevelDef& def);

// Navigation data of the level, built on first use and kept for the process (per level
// name). The result holds the error when the build failed.
const engine::nav::NavBuildResult& LevelNavigation(const LevelDef& def);

// The level's template. The template keeps its own copy of def, its meshes and materials.
engine::Template BuildLevelTemplate(const LevelDef& def);
