#pragma once
// loop2/views (namespace Game): the view cones of the second loop's units.
//
// What it does
//   - RadarView (a cone in front of the unit) and CircleRadarView (a disc around it): flat
//     meshes on a child object of the unit, drawn by that object's MeshFilter/MeshRenderer,
//     clipped every second frame where obstacles (every layer but "Victim") cut the sight
//     lines, so walls shorten them.
//   - GetSeenVictim(): the collider of the first victim (layer "Victim") that a line from the
//     view to the clipped outline hits; one overlap test first, then at most 5 (cone) or
//     _segments (disc) lines. A victim behind a wall is not seen: the lines end at the wall.
// What it does not
//   - No game rules: the unit (UnitView) asks the cone, then the disc, and kills what they see.
//   - No vertical sight: everything happens in the plane of the view's object. Keep the view a
//     little above the floor (0.1 units) so the floor itself is no obstacle, and give level
//     floors no collider: the disc's quick test is a sphere, which a floor collider would
//     always touch (the shape stays right, but every pass then casts its lines).
//
//   auto& cone = world.CreateObject("Radar");
//   cone.transform().SetParent(&unit.transform(), false);   // a child object of the unit
//   cone.transform().SetLocalPosition({0, 0.1f, 0});
//   cone.AddComponent<engine::render::MeshFilter>();
//   auto& radar = cone.AddComponentWith<Game::RadarView>([](Game::RadarView& r) { r._size = {2.5f, 4.5f}; });
//   if (engine::physics::Collider* victim = radar.GetSeenVictim()) gameManager.Kill(...);
#include "loop2/views/BaseRadarView.h"
#include "loop2/views/CircleRadarView.h"
#include "loop2/views/RadarView.h"
