#pragma once
// loop2/enemy (namespace Game::Enemy): what computer-driven units of the second loop do.
//
// What it does
//   - Behaviour nodes (state behaviours on the unit's node graph, see control/Node.h for the
//     protocol): PathToNode, GoToRandomPointInRadiusNode, GoToLastSeePlayerPositionNode,
//     PathToRandomPositionNode (WalkingNodes.h), RotateByNode, TimeNode, RotateToPlayerNode.
//   - Ready-made graphs for the seeker and the hiders (EnemyGraphs.h).
//   The enemy's controller and live state, which run the nodes, are in loop2/control
//   (included here).
// What it does not
//   - No graph parameters: which node follows which is the graph's exit-time transitions.
//   - No lookups: controllers, states and nodes receive their collaborators by injection.
//
//   auto graph = Game::Enemy::RingGraph("Patrol", {{"Go", MakeNode<PathToNode>(engine::Vec3{5, 0, 0})},
//                                                  {"Turn", MakeNode<RotateByNode>(90.0f)},
//                                                  {"Wait", MakeNode<TimeNode>(1.0f)}});
//   Game::UnitView& guard = Game::BuildUnit(world, {.name = "Guard", .behaviour = graph});
//   gameManager.CreateEnemy(guard, false);   // a seeker walking its ring
#include "loop2/control/control.h"
#include "loop2/enemy/EnemyGraphs.h"
#include "loop2/enemy/RotateByNode.h"
#include "loop2/enemy/TimeNode.h"
#include "loop2/enemy/WalkingNodes.h"
