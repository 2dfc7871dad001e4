/*
 * Turns a definition that refers to states and parameters by name into one that refers to them by
 * index, and finds those indices again by hash. Create copies the parameters first, then handles
 * each layer: its states, the transitions between them, the default state. That order matters,
 * since conditions are resolved against the parameters already stored and each transition is put
 * into its compiled source state. Unknown names and bad lengths are logged, then dropped or
 * replaced, so they do not stop the build.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Log.h"

namespace engine::anim {

namespace {

// The match is exact, so "Idle" and "idle" are two states; of two states with the same name the
// first is found.
int FindStateByName(const LayerDef& layer, const std::string& name) {
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Create(const AnimatorControllerDef& def) {
    auto c = std::make_shared<AnimatorController>();
    c->name_ = def.name;

    for (const ParameterDef& p : def.parameters)
        c->parameters_.push_back({p.name, StringToHash(p.name), p.type, p.defaultFloat, p.defaultInt, p.defaultBool});

    auto compileTransition = [&](const LayerDef& layer, const std::string& from, const TransitionDef& t,
                                 std::vector<Transition>& out) {
        int dest = FindStateByName(layer, t.destination);
        if (dest < 0) {
            Log::Warn("AnimatorController '{}': transition from '{}' to unknown state '{}' on layer '{}' dropped; "
                      "add the state or fix the name", def.name, from, t.destination, layer.name);
            return;
        }
        Transition ct{dest, {}, t.hasExitTime, t.exitTime, t.duration < 0 ? 0.0f : t.duration, t.hasFixedDuration,
                      t.offset};
        for (const ConditionDef& cond : t.conditions) {
            int p = c->FindParameter(StringToHash(cond.parameter));
            // The whole transition goes, not just this condition: without it the rest would hold
            // more often than the definition asks.
            if (p < 0) {
                Log::Warn("AnimatorController '{}': transition from '{}' uses unknown parameter '{}'; dropped",
                          def.name, from, cond.parameter);
                return;
            }
            ct.conditions.push_back({p, cond.mode, cond.threshold});
        }
        out.push_back(std::move(ct));
    };

    for (const LayerDef& ld : def.layers) {
        Layer layer{ld.name, 0, ld.weight, {}, {}};
        for (const StateDef& sd : ld.states) {
            float length = sd.length;
            // Written as a negation so that NaN is replaced too, along with 0 and negative
            // lengths.
            if (!(length > 0.0f)) {
                Log::Warn("AnimatorController '{}': state '{}' has length {}; using 1 second", def.name, sd.name,
                          sd.length);
                length = 1.0f;
            }
            layer.states.push_back({sd.name, StringToHash(sd.name), StringToHash(ld.name + "." + sd.name), length,
                                    sd.loop, sd.speed, {}, sd.behaviours});
        }
        // Runs after all states are pushed. Each definition gives exactly one state, so an index
        // found in ld.states is valid in layer.states.
        for (size_t i = 0; i < ld.states.size(); ++i)
            for (const TransitionDef& t : ld.states[i].transitions)
                compileTransition(ld, ld.states[i].name, t, layer.states[i].transitions);
        for (const TransitionDef& t : ld.anyStateTransitions)
            compileTransition(ld, "Any State", t, layer.anyStateTransitions);
        // With no name given, defaultState keeps its initial 0: the first state, or no state at
        // all if the layer has none.
        if (!ld.defaultState.empty()) {
            int d = FindStateByName(ld, ld.defaultState);
            if (d < 0)
                Log::Warn("AnimatorController '{}': default state '{}' of layer '{}' does not exist; using the first",
                          def.name, ld.defaultState, ld.name);
            layer.defaultState = d < 0 ? 0 : d;
        }
        c->layers_.push_back(std::move(layer));
    }
    if (c->layers_.empty()) c->layers_.push_back({"Base Layer", 0, 1.0f, {}, {}});
    return c;
}

int AnimatorController::FindState(int layer, int hash) const {
    // A layer out of range gives -1 just like an unknown hash, so callers need only one test.
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
    const auto& states = layers_[layer].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].shortNameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].hash == hash) return static_cast<int>(i);
    return -1;
}

}  // namespace engine::anim
