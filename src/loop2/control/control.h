#pragma once
// loop2/control (namespace Game, Game::Player, Game::Enemy): who drives the units of the
// second loop. GameManager creates the controllers and the controllers' live states call it
// back (kills, sounds), so they live in one folder; the views they drive are loop2/units and
// the enemies' behaviour nodes are loop2/enemy.
//
// What it does
//   - GameManager: creates the player's and the enemies' controllers on units, kills and
//     rescues units, and relays the loop's events UNIT_KILLED, UNIT_RESCUED, COINS_COLLECTED and
//     UNIT_SOUND.
//   - PlayerController and PlayerLiveState: the player's unit follows the stick (PlayerLinks)
//     with turning and a speed cap of 4, and catches the victims it sees.
//   - EnemyController: a unit's enemy life (agent tuning, node graph on, the live state, the
//     heard position LastHearVictim), created through GameManager.CreateEnemy.
//   - EnemyLiveState: catches what the unit sees, runs the current behaviour node every
//     POST_TICK, and keeps the nearest pending sound.
//   - Node: the protocol of the behaviour nodes an enemy's live state runs (see Node.h).
// What it does not
//   - No lookups: controllers, states and nodes receive their collaborators by injection.
//
//   root.Install(gameManager, std::make_shared<Injection::Injector>(root), timer, config, links);
//   root.ApplyInstall();
//   gameManager->CreateEnemy(hider, true);
//   gameManager->CreatePlayer(seekerUnit, false);   // the player seeks
#include "loop2/control/EnemyController.h"
#include "loop2/control/EnemyLiveState.h"
#include "loop2/control/GameManager.h"
#include "loop2/control/Node.h"
#include "loop2/control/PlayerController.h"
#include "loop2/control/PlayerLinks.h"
#include "loop2/control/PlayerLiveState.h"
