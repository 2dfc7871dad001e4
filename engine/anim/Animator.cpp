/*
 * Runs a layered state machine for one animator: each layer has a current state, at most one next
 * state it is blending toward, and one slot for a play request. Play and CrossFade only fill that
 * slot; a later Update applies it, advances the times and then looks for a transition to start.
 * Transition conditions read the parameters, which all layers share, and taking a transition
 * clears the triggers it tested. State behaviours are told of enter, update and exit on the way
 * and may call back into the animator, so layer state is changed before they are told.
 * SetController comes first: without a controller, parameter calls and play requests warn and do
 * nothing, and Update returns at once.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StateHasher.h"
#include "engine/core/World.h"

namespace engine::anim {

namespace {

constexpr int kEnter = 0, kUpdate = 1, kExit = 2;

const char* TypeName(ParameterType t) {
    switch (t) {
        case ParameterType::Float: return "float";
        case ParameterType::Int: return "int";
        case ParameterType::Bool: return "bool";
        case ParameterType::Trigger: return "trigger";
    }
    // Reached only by a value outside the enum.
    return "?";
}

}  // namespace

// ---------------------------------------------------------------- lifetime

void Animator::OnCreate() {
    world().GetSystem<AnimationSystem>().Register(*this);
    registered_ = true;
}

// The flag makes a second call harmless, and the lookup may find no system, in which case there is
// no list left to leave.
void Animator::OnDestroy() {
    if (!registered_) return;
    if (auto* system = world().FindSystem<AnimationSystem>()) system->Unregister(*this);
    registered_ = false;
}

// The controller is shared and const, so each animator builds its own behaviour objects from the
// factories, in lists indexed by layer and state. Null factories and factories that return null
// are skipped. A null controller leaves the animator with no layers and no parameters. Behaviours
// of the previous controller are dropped without an exit call.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Replacing the layers here would destroy the behaviour that is calling and the layer state
    // that UpdateLayer still refers to.
    if (updating_) {
        Log::Warn("Animator on '{}': SetController called from a state behaviour; ignored", gameObject().name());
        return;
    }
    controller_ = std::move(controller);
    layers_.clear();
    params_.clear();
    if (!controller_) return;
    layers_.resize(controller_->layers().size());
    for (size_t l = 0; l < layers_.size(); ++l) {
        const auto& def = controller_->layers()[l];
        auto& layer = layers_[l];
        layer.behaviours.resize(def.states.size());
        for (size_t s = 0; s < def.states.size(); ++s)
            for (const auto& factory : def.states[s].behaviours)
                if (factory)
                    if (auto b = factory()) layer.behaviours[s].push_back(std::move(b));
    }
    Rebind();
}

// Puts parameters, layer weights and states back to the controller's defaults and drops blends and
// pending requests. Behaviour objects are kept and get no exit call; clearing entered makes the
// next update send enter for the default state.
void Animator::Rebind() {
    if (!controller_) return;
    params_.assign(controller_->parameters().size(), {});
    for (size_t i = 0; i < params_.size(); ++i) {
        const auto& p = controller_->parameters()[i];
        params_[i] = {p.defaultFloat, p.defaultInt, p.defaultBool};
    }
    for (size_t l = 0; l < layers_.size(); ++l) {
        const auto& def = controller_->layers()[l];
        auto& layer = layers_[l];
        // A layer without states is marked -1, which UpdateLayer and the state queries check
        // before indexing.
        layer.current = def.states.empty() ? -1 : def.defaultState;
        layer.currentTime = 0.0f;
        layer.next = -1;
        layer.nextTime = 0.0f;
        layer.transitionProgress = 0.0f;
        layer.entered = false;
        layer.weight = def.weight;
        layer.pending = PendingKind::None;
    }
}

// ---------------------------------------------------------------- parameters

void Animator::WarnOnce(const std::string& what) const {
    // The whole text is the key, so the same missing parameter warns once when used by name and
    // once more when used by id, because the labels differ.
    if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
    warned_.push_back(what);
    Log::Warn("Animator on '{}': {}", gameObject().name(), what);
}

// Turns a parameter id into an index into params_, or -1 after a warning. The type must match
// exactly: an int is not accepted as a float, nor a trigger as a bool, although triggers and bools
// share the same storage field.
int Animator::Param(int id, ParameterType type, std::string_view nameForLog) const {
    std::string label = nameForLog.empty() ? fmt::format("#{}", id) : std::string(nameForLog);
    if (!controller_) {
        WarnOnce(fmt::format("no controller set; parameter '{}' ignored", label));
        return -1;
    }
    int p = controller_->FindParameter(id);
    if (p < 0) {
        WarnOnce(fmt::format("controller '{}' has no parameter '{}'; ignored", controller_->name(), label));
        return -1;
    }
    if (controller_->parameters()[p].type != type) {
        WarnOnce(fmt::format("parameter '{}' is a {}, not a {}; ignored", controller_->parameters()[p].name,
                             TypeName(controller_->parameters()[p].type), TypeName(type)));
        return -1;
    }
    return p;
}

// The overloads by name hash the name and use the same lookup as those by id; the name itself
// serves only the warning.
void Animator::SetBool(std::string_view name, bool value) {
    if (int p = Param(StringToHash(name), ParameterType::Bool, name); p >= 0) params_[p].b = value;
}
void Animator::SetBool(int id, bool value) {
    if (int p = Param(id, ParameterType::Bool, {}); p >= 0) params_[p].b = value;
}
bool Animator::GetBool(std::string_view name) const {
    int p = Param(StringToHash(name), ParameterType::Bool, name);
    // A parameter that is missing or of another type reads as false here, and as zero in the float
    // and integer getters.
    return p >= 0 && params_[p].b;
}
bool Animator::GetBool(int id) const {
    int p = Param(id, ParameterType::Bool, {});
    return p >= 0 && params_[p].b;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (int p = Param(StringToHash(name), ParameterType::Float, name); p >= 0) params_[p].f = value;
}
void Animator::SetFloat(int id, float value) {
    if (int p = Param(id, ParameterType::Float, {}); p >= 0) params_[p].f = value;
}
float Animator::GetFloat(std::string_view name) const {
    int p = Param(StringToHash(name), ParameterType::Float, name);
    return p >= 0 ? params_[p].f : 0.0f;
}
float Animator::GetFloat(int id) const {
    int p = Param(id, ParameterType::Float, {});
    return p >= 0 ? params_[p].f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int p = Param(StringToHash(name), ParameterType::Int, name); p >= 0) params_[p].i = value;
}
void Animator::SetInteger(int id, int value) {
    if (int p = Param(id, ParameterType::Int, {}); p >= 0) params_[p].i = value;
}
int Animator::GetInteger(std::string_view name) const {
    int p = Param(StringToHash(name), ParameterType::Int, name);
    return p >= 0 ? params_[p].i : 0;
}
int Animator::GetInteger(int id) const {
    int p = Param(id, ParameterType::Int, {});
    return p >= 0 ? params_[p].i : 0;
}
// A trigger is a bool that stays set until a taken transition consumes it, ResetTrigger clears it
// or Rebind resets it. Setting it twice before that counts once.
void Animator::SetTrigger(std::string_view name) {
    if (int p = Param(StringToHash(name), ParameterType::Trigger, name); p >= 0) params_[p].b = true;
}
void Animator::SetTrigger(int id) {
    if (int p = Param(id, ParameterType::Trigger, {}); p >= 0) params_[p].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int p = Param(StringToHash(name), ParameterType::Trigger, name); p >= 0) params_[p].b = false;
}
void Animator::ResetTrigger(int id) {
    if (int p = Param(id, ParameterType::Trigger, {}); p >= 0) params_[p].b = false;
}

// ---------------------------------------------------------------- play requests

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Request(PendingKind::Play, StringToHash(stateName), stateName, layer, normalizedTime, 0.0f);
}
void Animator::Play(int stateHash, int layer, float normalizedTime) {
    Request(PendingKind::Play, stateHash, {}, layer, normalizedTime, 0.0f);
}
void Animator::CrossFade(std::string_view stateName, float duration, int layer, float offset) {
    Request(PendingKind::CrossFade, StringToHash(stateName), stateName, layer, offset, duration);
}
void Animator::CrossFade(int stateHash, float duration, int layer, float offset) {
    Request(PendingKind::CrossFade, stateHash, {}, layer, offset, duration);
}

// Checks the request and stores it without changing the playing state. Each layer has one slot, so
// the last valid request before it is applied wins, while a rejected one leaves an earlier request
// in place.
void Animator::Request(PendingKind kind, int hash, std::string_view nameForLog, int layer, float time,
                       float duration) {
    std::string label = nameForLog.empty() ? fmt::format("#{}", hash) : std::string(nameForLog);
    if (!controller_) {
        WarnOnce(fmt::format("no controller set; state '{}' not played", label));
        return;
    }
    int state = -1;
    // A negative layer means the first layer that has the state; the loop ends as soon as one is
    // found.
    if (layer < 0) {
        for (int l = 0; l < layerCount() && state < 0; ++l)
            if ((state = controller_->FindState(l, hash)) >= 0) layer = l;
    } else if (layer < layerCount()) {
        state = controller_->FindState(layer, hash);
    } else {
        WarnOnce(fmt::format("layer {} does not exist (it has {}); state '{}' not played", layer, layerCount(),
                             label));
        return;
    }
    if (state < 0) {
        WarnOnce(fmt::format("controller '{}' has no state '{}'; keeping the current state", controller_->name(),
                             label));
        return;
    }
    // Written as a negation so that NaN, like zero and negative durations, becomes a plain jump.
    if (!(duration > 0.0f)) kind = PendingKind::Play;
    LayerState& ls = layers_[layer];
    ls.pending = kind;
    ls.pendingState = state;
    ls.pendingTime = time;
    ls.pendingDuration = duration;
}

// ---------------------------------------------------------------- update

void Animator::Update(float deltaTime) {
    if (!controller_) return;
    if (updating_) {
        Log::Warn("Animator on '{}': Update called from a state behaviour; ignored", gameObject().name());
        return;
    }
    // Stays set while behaviours run, so that a nested Update or SetController is refused.
    updating_ = true;
    // Layers run in index order over shared parameters: a trigger consumed by layer 0 is already
    // clear when layer 1 tests it.
    for (int l = 0; l < layerCount(); ++l) UpdateLayer(l, deltaTime);
    updating_ = false;
}

// The order matters: first the enter call still owed, then the pending request, then time, then
// transitions, and last the update calls, which therefore report the state and time this step
// ended with.
void Animator::UpdateLayer(int index, float deltaTime) {
    LayerState& ls = layers_[index];
    const auto& states = controller_->layers()[index].states;
    if (ls.current < 0) return;

    // The default state is entered here and not in Rebind. A request made by that enter call is
    // applied just below, in the same update.
    if (!ls.entered) {
        ls.entered = true;
        Tell(kEnter, index, ls.current, ls.currentTime);
    }
    if (ls.pending != PendingKind::None) ApplyPending(index);

    // Read speed only now: a behaviour told above may have changed it.
    const auto& cur = states[ls.current];
    float delta = deltaTime * speed;
    // Time is counted in lengths of the state, not seconds: a delta of 0.1 at state speed 2 and
    // length 0.5 adds 0.4. It is not wrapped, so 2.5 means halfway through the third pass.
    ls.currentTime += delta * cur.speed / cur.length;
    if (ls.next >= 0) {
        const auto& nxt = states[ls.next];
        ls.nextTime += delta * nxt.speed / nxt.length;
        // Progress follows the animator's speed but not the speeds of the two states. A 0.25
        // second blend with a delta of 0.1 goes 0.4, 0.8, 1.2 and finishes on the third step.
        ls.transitionProgress = ls.transitionSeconds > 0.0f ? ls.transitionProgress + delta / ls.transitionSeconds : 1.0f;
        if (ls.transitionProgress >= 1.0f) FinishTransition(index);
    }
    // Transitions are not tested during a blend, so a trigger set meanwhile waits. When the blend
    // has just finished, the new current state may start its own transition in this same update.
    if (ls.next < 0) TryTransitions(index);

    Tell(kUpdate, index, ls.current, ls.currentTime);
    // A blend started just above gets its enter and its first update call in the same step.
    if (ls.next >= 0) Tell(kUpdate, index, ls.next, ls.nextTime);
}

// Carries out the stored request. With kKeepTime a state that is already playing or being blended
// in keeps its time, and a newly started one begins at 0.
void Animator::ApplyPending(int index) {
    LayerState& ls = layers_[index];
    PendingKind kind = ls.pending;
    int target = ls.pendingState;
    float time = ls.pendingTime;
    // Cleared before any behaviour is told, so a request made from an exit or enter call survives
    // until the next update.
    ls.pending = PendingKind::None;
    bool keep = time == kKeepTime;

    if (kind == PendingKind::CrossFade) {
        // Already playing the target, with no blend and no explicit offset: nothing to do.
        if (target == ls.current && ls.next < 0 && keep) return;
        if (target != ls.current) {
            // This makes the old destination current, so the new fade starts from it and uses its
            // length below.
            if (ls.next >= 0 && ls.next != target) FinishTransition(index);  // settle the running blend first
            if (ls.next == target) {
                if (!keep) ls.nextTime = time;
                return;  // already blending toward it
            }
            const auto& cur = controller_->layers()[index].states[ls.current];
            // A cross-fade duration is a fraction of the current state's length: 0.25 on a state 2
            // seconds long gives a 0.5 second blend.
            StartTransition(index, target, ls.pendingDuration * cur.length, keep ? 0.0f : time);
            return;
        }
        // Cross-fading to the playing state with an explicit offset restarts it in place.
    }

    // Play: jump, cancelling any transition.
    if (ls.next >= 0 && ls.next != target) {
        // The dropped destination was told enter when the blend began, so it is owed an exit. The
        // code below then deals with the current state.
        int dropped = ls.next;
        float droppedTime = ls.nextTime;
        ls.next = -1;
        Tell(kExit, index, dropped, droppedTime);
    } else if (ls.next == target) {
        // The blend destination becomes current at once, keeping its time.
        int old = ls.current;
        float oldTime = ls.currentTime;
        ls.current = target;
        ls.currentTime = keep ? ls.nextTime : time;
        ls.next = -1;
        // Only the exit is sent; the target had its enter call when the blend began.
        Tell(kExit, index, old, oldTime);
        return;
    }
    // The state counts as never left, so a restart in place sends neither exit nor enter.
    if (target == ls.current) {
        if (!keep) ls.currentTime = time;
        return;
    }
    int old = ls.current;
    float oldTime = ls.currentTime;
    ls.current = target;
    ls.currentTime = keep ? 0.0f : time;
    Tell(kExit, index, old, oldTime);
    Tell(kEnter, index, ls.current, ls.currentTime);
}

// Starts at most one transition: those from any state are tried before the current state's own,
// and within each list the first match wins.
bool Animator::TryTransitions(int index) {
    LayerState& ls = layers_[index];
    const auto& layer = controller_->layers()[index];
    auto take = [&](const AnimatorController::Transition& t) {
        // Consumed before the transition starts, because starting it tells behaviours, and a
        // trigger they set again must not be erased.
        ConsumeTriggers(t.conditions);
        const auto& cur = layer.states[ls.current];
        StartTransition(index, t.destination, t.hasFixedDuration ? t.duration : t.duration * cur.length, t.offset);
    };
    for (const auto& t : layer.anyStateTransitions) {
        // Without this, a condition that stays true would restart the state on every update.
        if (t.destination == ls.current) continue;
        // The time is not wrapped, so an exit time of 0.75 is still passed at time 1.1, early in
        // the second pass.
        if (t.hasExitTime && ls.currentTime < t.exitTime) continue;
        if (!ConditionsHold(t.conditions)) continue;
        take(t);
        return true;
    }
    for (const auto& t : layer.states[ls.current].transitions) {
        if (t.hasExitTime && ls.currentTime < t.exitTime) continue;
        if (!t.hasExitTime && t.conditions.empty()) continue;  // would fire every update
        if (!ConditionsHold(t.conditions)) continue;
        take(t);
        return true;
    }
    return false;
}

// With a positive duration, enter is sent now and the old state's exit waits for FinishTransition,
// so both states get update calls during the blend. Otherwise the swap is immediate, with exit
// before enter.
void Animator::StartTransition(int index, int destination, float seconds, float offset) {
    LayerState& ls = layers_[index];
    if (seconds <= 0.0f) {
        int old = ls.current;
        float oldTime = ls.currentTime;
        ls.current = destination;
        ls.currentTime = offset;
        Tell(kExit, index, old, oldTime);
        Tell(kEnter, index, ls.current, ls.currentTime);
        return;
    }
    ls.next = destination;
    ls.nextTime = offset;
    ls.transitionSeconds = seconds;
    ls.transitionProgress = 0.0f;
    Tell(kEnter, index, ls.next, ls.nextTime);
}

// Makes the blend destination current with the time it has reached. It sends only the exit, since
// StartTransition already sent the enter.
void Animator::FinishTransition(int index) {
    LayerState& ls = layers_[index];
    if (ls.next < 0) return;
    int old = ls.current;
    float oldTime = ls.currentTime;
    ls.current = ls.next;
    ls.currentTime = ls.nextTime;
    ls.next = -1;
    ls.transitionProgress = 0.0f;
    Tell(kExit, index, old, oldTime);
}

// All conditions must hold, so an empty list is true; that is how a transition with only an exit
// time passes.
bool Animator::ConditionsHold(const std::vector<AnimatorController::Condition>& conditions) const {
    for (const auto& c : conditions) {
        const auto& def = controller_->parameters()[c.parameter];
        const ParamValue& v = params_[c.parameter];
        float value = def.type == ParameterType::Float ? v.f : static_cast<float>(v.i);
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If: ok = v.b; break;
            case ConditionMode::IfNot: ok = !v.b; break;
            case ConditionMode::Greater: ok = value > c.threshold; break;
            case ConditionMode::Less: ok = value < c.threshold; break;
            // The threshold is stored as a float and rounded to the nearest integer, so 2.6
            // matches 3.
            case ConditionMode::Equals: ok = v.i == static_cast<int>(std::lround(c.threshold)); break;
            case ConditionMode::NotEqual: ok = v.i != static_cast<int>(std::lround(c.threshold)); break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::ConsumeTriggers(const std::vector<AnimatorController::Condition>& conditions) {
    for (const auto& c : conditions)
        if (controller_->parameters()[c.parameter].type == ParameterType::Trigger) params_[c.parameter].b = false;
}

void Animator::Tell(int which, int layer, int state, float time) {
    // Most states have no behaviours: the shared definition says so without reaching into
    // this animator's own lists.
    if (controller_->layers()[layer].states[state].behaviours.empty()) return;
    auto& list = layers_[layer].behaviours[state];
    // The definition may list factories that produced nothing, leaving this animator's own list
    // empty.
    if (list.empty()) return;
    // Built once, so every behaviour in the list gets the same time even if an earlier one changes
    // the animator.
    AnimatorStateInfo info = Info(layer, state, time);
    // Index loop: a behaviour may not add behaviours, but keep it safe against re-entrancy.
    for (size_t i = 0; i < list.size(); ++i) {
        StateBehaviour& b = *list[i];
        if (which == kEnter) b.OnStateEnter(*this, info, layer);
        else if (which == kUpdate) b.OnStateUpdate(*this, info, layer);
        else b.OnStateExit(*this, info, layer);
    }
}

// ---------------------------------------------------------------- queries

AnimatorStateInfo Animator::Info(int layer, int state, float time) const {
    const auto& s = controller_->layers()[layer].states[state];
    return {s.fullPathHash, s.shortNameHash, time, s.length, s.speed, s.loop};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    // A bad layer, a missing controller or a layer without states yields a default info, with no
    // warning.
    if (!controller_ || layer < 0 || layer >= layerCount() || layers_[layer].current < 0) return {};
    return Info(layer, layers_[layer].current, layers_[layer].currentTime);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!IsInTransition(layer)) return {};
    return Info(layer, layers_[layer].next, layers_[layer].nextTime);
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
    if (!IsInTransition(layer)) return {};
    return {std::min(layers_[layer].transitionProgress, 1.0f), layers_[layer].transitionSeconds};
}

bool Animator::IsInTransition(int layer) const {
    return controller_ && layer >= 0 && layer < layerCount() && layers_[layer].next >= 0;
}

bool Animator::HasState(int layer, int stateHash) const {
    return controller_ && controller_->FindState(layer, stateHash) >= 0;
}

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }

int Animator::GetLayerIndex(std::string_view layerName) const {
    if (!controller_) return -1;
    for (int l = 0; l < layerCount(); ++l)
        if (controller_->layers()[l].name == layerName) return l;
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[layer].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount()) {
        WarnOnce(fmt::format("SetLayerWeight: layer {} does not exist", layer));
        return;
    }
    // The weight does not gate the state machine: UpdateLayer never reads it, so a layer at weight
    // 0 still advances and tells its behaviours. Rebind restores the controller's value.
    layers_[layer].weight = std::clamp(weight, 0.0f, 1.0f);
}

// Parameters, weights and pending requests are not hashed, so a difference there shows only once
// it has changed a hashed state, time or blend progress.
void Animator::AppendStateHash(StateHasher& hasher) const {
    hasher.Add(speed);
    for (const auto& ls : layers_) {
        hasher.Add(ls.current);
        hasher.Add(ls.currentTime);
        hasher.Add(ls.next);
        hasher.Add(ls.transitionProgress);
    }
}

}  // namespace engine::anim
