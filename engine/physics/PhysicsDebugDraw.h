#pragma once
// DrawColliders: the registered colliders of a PhysicsWorld as wire shapes in a DebugDraw
// (the debug overlay). Shapes are drawn where the last sync put them, so what the queries see
// is what shows. Boxes as boxes, spheres and capsules as their circles, triangle meshes as
// the box round their triangles (their edges would hide the level). Triggers take their own
// colour, so the characters' catch triggers stand apart from the walls.
//
//   auto& dbg = world.GetSystem<engine::render::DebugDraw>();
//   engine::physics::DrawColliders(engine::physics::PhysicsWorld::Of(world), dbg);
#include <cstdint>

#include "engine/core/MathUtil.h"
#include "engine/physics/Layers.h"
#include "engine/render/DebugDraw.h"

namespace engine::physics {

class PhysicsWorld;

struct ColliderDrawColors {
    Vec4 solid{0.35f, 0.85f, 1.0f, 1.0f};    // walls, doors, floors
    Vec4 trigger{1.0f, 0.85f, 0.2f, 1.0f};   // pickups, gates, the characters' triggers
};

// Draws every registered, synced collider on a layer of `layerMask`; returns how many.
// Nothing (0) while the DebugDraw is disabled.
int DrawColliders(const PhysicsWorld& physics, render::DebugDraw& draw, uint32_t layerMask = kAllLayers,
                  const ColliderDrawColors& colors = {});

}  // namespace engine::physics
