#pragma once
// Ready-made node graphs for the second loop's enemies (shared controllers, built once). Each
// state carries one node and leaves by exit time with no blend, so a node's NextNode moves the
// graph on at the next animation update.
//
// SeekerBehaviourController(): "Search" PathToRandomPositionNode (walks to the last sound it
//   heard, else to a random point of the level) -> "Look" RotateByNode(120) -> "Wait"
//   TimeNode(0.4 s) -> "Search". (A graph without parameters cannot branch on "a sound is
//   pending", so the sound-facing nodes are left to graphs that script their own order.)
// HiderBehaviourController(): "Run" PathToRandomPositionNode (flees when the seeker closes in)
//   -> "Hide" TimeNode(2 s) -> "Run".
#include <initializer_list>
#include <memory>

#include "engine/anim/AnimatorController.h"

namespace Game::Enemy {

std::shared_ptr<const engine::anim::AnimatorController> SeekerBehaviourController();
std::shared_ptr<const engine::anim::AnimatorController> HiderBehaviourController();

// A graph running the given states in a ring, each leaving by exit time with no blend.
struct GraphStep {
    const char* name;
    engine::anim::StateBehaviourFactory node;
};
std::shared_ptr<const engine::anim::AnimatorController> RingGraph(const char* name, std::initializer_list<GraphStep> steps,
                                                                  bool loop = true);

}  // namespace Game::Enemy
