#pragma once
// AnimatorController: the shared, immutable definition of an animation state machine
// (parameters, layers, states, transitions, state behaviours). Build one from an
// AnimatorControllerDef with AnimatorController::Create and hand the same shared pointer to
// every Animator that plays it; each Animator keeps its own parameters, times and behaviour
// instances.
//
// Hashes: StringToHash is FNV-1a over the bytes of the name (32 bits, offset basis
// 2166136261, prime 16777619), returned as a signed 32-bit int. A state has a short-name hash
// (StringToHash("Idle")) and a full-path hash (StringToHash("Base Layer.Idle")); parameters are
// addressed by StringToHash of their name.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::anim {

class Animator;
struct AnimatorStateInfo;

// FNV-1a, 32 bits, as a signed int (see the top of this file). Stable across runs and platforms.
constexpr int StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return static_cast<int>(h);
}

// A behaviour attached to a state. Every Animator gets its own instance (made by the state's
// factory when the controller is set), kept until the controller changes or the animator goes.
// The callbacks run inside Animator::Update; calls made from them on the animator (Play,
// CrossFade, parameters, speed) take effect as usual: plays at the next update.
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    // The state became current or the destination of a transition.
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*info*/, int /*layerIndex*/) {}
    // Every update while the state is current or the destination of a transition.
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*info*/, int /*layerIndex*/) {}
    // The state stopped playing (a transition out of it ended, or a Play replaced it).
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*info*/, int /*layerIndex*/) {}
};
using StateBehaviourFactory = std::function<std::unique_ptr<StateBehaviour>()>;

enum class ParameterType : uint8_t { Float, Int, Bool, Trigger };

struct ParameterDef {
    std::string name;
    ParameterType type = ParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

// If/IfNot test a bool or trigger; Greater/Less a float or int against threshold;
// Equals/NotEqual an int against threshold.
enum class ConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct ConditionDef {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

struct TransitionDef {
    std::string destination;             // state name on the same layer
    std::vector<ConditionDef> conditions; // all must hold
    bool hasExitTime = false;
    // Normalised time of the source state, counted from its entry (1 = end of its first cycle).
    float exitTime = 1.0f;
    // Blend length as a fraction of the source state's length (seconds with hasFixedDuration).
    float duration = 0.0f;
    bool hasFixedDuration = false;
    // Normalised time at which the destination starts.
    float offset = 0.0f;
};

struct StateDef {
    std::string name;
    float length = 1.0f;  // seconds of one cycle at speed 1 (> 0)
    bool loop = true;
    float speed = 1.0f;   // multiplies the animator's speed for this state
    std::vector<TransitionDef> transitions;  // checked in order; the first that holds is taken
    std::vector<StateBehaviourFactory> behaviours;
};

struct LayerDef {
    std::string name = "Base Layer";
    std::string defaultState;  // empty: the first state
    float weight = 1.0f;
    std::vector<StateDef> states;
    // Checked before the current state's own; never taken toward the state already playing.
    std::vector<TransitionDef> anyStateTransitions;
};

struct AnimatorControllerDef {
    std::string name;
    std::vector<ParameterDef> parameters;
    std::vector<LayerDef> layers;
};

// The compiled form: names resolved to indices, hashes computed.
class AnimatorController {
public:
    struct Condition {
        int parameter;  // index into parameters
        ConditionMode mode;
        float threshold;
    };
    struct Transition {
        int destination;  // state index on the layer
        std::vector<Condition> conditions;
        bool hasExitTime;
        float exitTime;
        float duration;
        bool hasFixedDuration;
        float offset;
    };
    struct State {
        std::string name;
        int shortNameHash;
        int fullPathHash;
        float length;
        bool loop;
        float speed;
        std::vector<Transition> transitions;
        std::vector<StateBehaviourFactory> behaviours;
    };
    struct Layer {
        std::string name;
        int defaultState;
        float weight;
        std::vector<State> states;
        std::vector<Transition> anyStateTransitions;
    };
    struct Parameter {
        std::string name;
        int hash;
        ParameterType type;
        float defaultFloat;
        int defaultInt;
        bool defaultBool;
    };

    // Compiles a definition. Mistakes (a transition to an unknown state or on an unknown
    // parameter, a length <= 0) are logged with the controller's name and dropped or fixed;
    // a definition without layers or states gets an empty base layer.
    static std::shared_ptr<const AnimatorController> Create(const AnimatorControllerDef& def);

    const std::string& name() const { return name_; }
    const std::vector<Layer>& layers() const { return layers_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    // Index of the state whose short-name or full-path hash is given, or -1.
    int FindState(int layer, int hash) const;
    // Index of the parameter with this name hash, or -1.
    int FindParameter(int hash) const;

private:
    std::string name_;
    std::vector<Layer> layers_;
    std::vector<Parameter> parameters_;
};

}  // namespace engine::anim
