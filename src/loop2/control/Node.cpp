/*
 * Holds the graph still while a node works and lets it play on when the node is done. The
 * animator's speed is the shared signal: entry sets it to 0, NextNode raises it and IsCompleted
 * reads it. OnEnter runs only if a listener calls Activate during the entry event.
 */
#include "loop2/control/Node.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeName.h"
#include "loop2/injection/Injector.h"
#include "loop2/units/UnitView.h"

namespace Game::Enemy {

namespace {
constexpr float kPlayOnSpeed = 10000.0f;
}

std::string Node::ClassName() const {
    std::string full = engine::Demangle(typeid(*this).name());
    auto colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

std::string Node::ToString() const { return "(" + ClassName() + ")"; }

void Node::OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo&, int) {
    _animator = &animator;
    animator.speed = 0.0f;
    _unit = animator.gameObject().GetComponent<UnitView>();
    _activatedNow = false;
    // The listener disposes the current node first (this one too, when a state is re-entered).
    if (_unit) _unit->FireNodeEnter(*this);
    if (_activatedNow) OnEnter();
}

void Node::Activate(Injection::Injector& injector) {
    injector.Inject(*this);
    _active = true;
    _activatedNow = true;
}

void Node::Dispose() {
    if (!_active) return;
    // Cleared first, so a nested or repeated call does not reach OnDispose twice.
    _active = false;
    OnDispose();
}

bool Node::IsCompleted() const { return _animator && _animator->speed > 0.0f; }

void Node::NextNode() {
    if (_animator) _animator->speed = kPlayOnSpeed;
}

// For 2, 4 and 0.5 this gives 3.00005; a fraction of 1 would exceed max by 0.0001.
float DrawUniform(float min, float max, float fraction) { return min + (max + 0.0001f - min) * fraction; }

}  // namespace Game::Enemy
