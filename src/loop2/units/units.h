#pragma once
// loop2/units (namespace Game, Game::Player): the characters of the second loop.
//
// What it does
//   - UnitView (on BaseUnitView and AnimationUnitView): a unit placed in a level: planar
//     position and yaw, body animations Idle/Walk/Died, victim flag (layer "Victim" or
//     "Default", view cones on for non-victims), visibility, node graph switch, what it sees.
//   - GameManager: creates the player's and the enemies' controllers on units, kills and
//     rescues units, and relays the loop's events UNIT_KILLED, UNIT_RESCUED, COINS_COLLECTED and
//     UNIT_SOUND.
//   - PlayerController and PlayerLiveState: the player's unit follows the stick (PlayerLinks)
//     with turning and a speed cap of 4, and catches the victims it sees.
//   - BuildUnit: a complete unit object for level scenes and tests.
// What it does not
//   - No cages, coins, footsteps or rescue rules (level managers), no screens, no camera.
//
//   root.Install(gameManager, std::make_shared<Injection::Injector>(root), timer, config, links);
//   root.ApplyInstall();
//   Game::UnitView& hider = Game::BuildUnit(world, {.name = "Hider", .behaviour = Game::Enemy::HiderBehaviourController()});
//   gameManager->CreateEnemy(hider, true);
//   gameManager->CreatePlayer(seekerUnit, false);   // the player seeks
#include "loop2/units/AnimationType.h"
#include "loop2/units/AnimationUnitView.h"
#include "loop2/units/BaseUnitView.h"
#include "loop2/units/GameManager.h"
#include "loop2/units/PlayerController.h"
#include "loop2/units/PlayerLinks.h"
#include "loop2/units/PlayerLiveState.h"
#include "loop2/units/UnitBuilder.h"
#include "loop2/units/UnitView.h"
