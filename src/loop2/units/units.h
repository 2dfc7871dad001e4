#pragma once
// loop2/units (namespace Game): the characters of the second loop as views.
//
// What it does
//   - UnitView (on BaseUnitView and AnimationUnitView): a unit placed in a level: planar
//     position and yaw, body animations Idle/Walk/Died, victim flag (layer "Victim" or
//     "Default", view cones on for non-victims), visibility, node graph switch, what it sees.
//   - BuildUnit: a complete unit object for level scenes and tests.
//   - The outline material of hidden units (OutlineMaterial.h).
// What it does not
//   - No controllers: who moves a unit and what it catches is loop2/control (GameManager,
//     the player's and the enemies' controllers).
//   - No cages, coins, footsteps or rescue rules (level managers), no screens, no camera.
//
//   Game::UnitView& hider = Game::BuildUnit(world, {.name = "Hider", .behaviour = Game::Enemy::HiderBehaviourController()});
//   hider.SetIsVictim(true);
#include "loop2/units/AnimationType.h"
#include "loop2/units/AnimationUnitView.h"
#include "loop2/units/BaseUnitView.h"
#include "loop2/units/UnitBuilder.h"
#include "loop2/units/UnitView.h"
