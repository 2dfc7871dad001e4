#pragma once
// Game::Enemy::Node: the base of the enemy behaviour nodes, state behaviours attached to the
// states of an enemy's node graph (an Animator on the unit's object whose states and
// transitions are authored data; see EnemyGraphs.h).
//
// Protocol:
//   1. The graph enters a state: the node remembers the graph player, sets its speed to 0 (the
//      graph holds still while the node works) and raises NodeEntered on the unit's UnitView.
//   2. The enemy's live state disposes the node that was current, makes this one current and
//      injects it (Activate), so its fields resolve against that enemy. Then the node's own entry
//      (OnEnter) runs. A node entered while no live enemy listens does nothing.
//   3. Once per frame (POST_TICK) the live state calls Process() while the node is not
//      completed, and disposes a completed node.
//   4. NextNode() sets the graph's speed to 10000: the graph's exit-time transition fires in
//      the next animation update and enters the next state. IsCompleted() is speed > 0.
// Give graph transitions hasExitTime and a zero duration; the system sets no graph parameters.
//
//   AnimatorControllerDef def;  ...
//   state.behaviours.push_back(Game::Enemy::MakeNode<RotateByNode>(90.0f));
#include <memory>
#include <string>
#include <utility>

#include "engine/anim/AnimatorController.h"
#include "loop2/injection/Injectable.h"

namespace engine::anim {
class Animator;
}
namespace Injection {
class Injector;
}
namespace Game {
class UnitView;
}

namespace Game::Enemy {

class Node : public engine::anim::StateBehaviour, public Injection::Injectable {
public:
    ~Node() override = default;

    // "(" + the node's class name + ")" and its setting.
    virtual std::string ToString() const;
    void OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& info,
                      int layerIndex) final;
    // The node stops being current.
    void Dispose();
    // One frame of the node's work; called while it is current and not completed.
    virtual void Process() {}
    // The graph plays on (NextNode was called, or the graph was never held).
    bool IsCompleted() const;

    // Called by the enemy's live state when the node becomes current: injects it and lets its
    // entry run.
    void Activate(Injection::Injector& injector);
    bool IsActive() const { return _active; }

protected:
    // The graph player that entered the node.
    engine::anim::Animator* Animator() const { return _animator; }
    // The unit on the graph player's object.
    UnitView* Unit() const { return _unit; }
    // Declares the node done.
    void NextNode();
    // The node's own entry and disposal; fields are injected.
    virtual void OnEnter() {}
    virtual void OnDispose() {}
    // The class name in the text form.
    std::string ClassName() const;

private:
    engine::anim::Animator* _animator = nullptr;
    UnitView* _unit = nullptr;
    bool _active = false;
    bool _activatedNow = false;
};

// A graph state's behaviour factory making a node with the given settings.
template <class T, class... Settings>
engine::anim::StateBehaviourFactory MakeNode(Settings... settings) {
    return [=]() -> std::unique_ptr<engine::anim::StateBehaviour> { return std::make_unique<T>(settings...); };
}

// The uniform draw of the nodes: min + (max + 0.0001 - min) x a random fraction.
float DrawUniform(float min, float max, float fraction);

}  // namespace Game::Enemy
