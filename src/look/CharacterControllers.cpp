/*
 * Describes two animator state machines as plain data and turns each into a controller on first
 * request. Callers share the same const object, so anything that differs between characters has to
 * live outside it. The character's machine is driven by bool parameters, while the unit's has no
 * transitions and changes state only when told to.
 */
#include "look/CharacterControllers.h"

namespace look {

using namespace engine::anim;

namespace {

// One helper for both directions of a flag: When("Run", "move", true) fires while move is set,
// When("Idle", "move", false) while it is clear.
TransitionDef When(std::string destination, std::string flag, bool value, float duration = 0.15f) {
    return {std::move(destination), {{std::move(flag), value ? ConditionMode::If : ConditionMode::IfNot, 0.0f}},
            false, 1.0f, duration, false, 0.0f};
}

std::shared_ptr<const AnimatorController> BuildCharacter() {
    AnimatorControllerDef def;
    def.name = "Character";
    def.parameters = {{"ground", ParameterType::Bool, 0, 0, true},
                      {"move", ParameterType::Bool},
                      {"win", ParameterType::Bool},
                      {"sad", ParameterType::Bool}};
    LayerDef base;
    base.defaultState = "Idle";
    // "Win" and "Sad" go back to "Idle" as soon as their flag is clear, so the flag must stay set
    // for as long as the pose should last.
    base.states = {
        {"Idle", 2.0f, true, 1.0f, {When("Run", "move", true)}, {}},
        {"idle", 2.0f, true, 1.0f, {When("Run", "move", true)}, {}},
        {"Run", 0.5f, true, 1.0f, {When("Idle", "move", false)}, {}},
        {"Caught", 1.0f, true, 1.0f, {}, {}},
        {"Win", 0.8f, true, 1.0f, {When("Idle", "win", false)}, {}},
        {"Sad", 2.0f, true, 1.0f, {When("Idle", "sad", false)}, {}},
    };
    base.anyStateTransitions = {When("Win", "win", true, 0.1f), When("Sad", "sad", true, 0.1f)};
    def.layers.push_back(std::move(base));
    return AnimatorController::Create(def);
}

std::shared_ptr<const AnimatorController> BuildUnit() {
    AnimatorControllerDef def;
    def.name = "Unit";
    LayerDef base;
    base.states = {{"Idle", 2.0f, true, 1.0f, {}, {}}, {"Walk", 0.6f, true, 1.0f, {}, {}},
                   {"Died", 1.0f, true, 1.0f, {}, {}}};
    def.layers.push_back(std::move(base));
    return AnimatorController::Create(def);
}

}  // namespace

std::shared_ptr<const AnimatorController> CharacterAnimatorController() {
    static const auto controller = BuildCharacter();
    return controller;
}

std::shared_ptr<const AnimatorController> UnitAnimatorController() {
    static const auto controller = BuildUnit();
    return controller;
}

}  // namespace look
