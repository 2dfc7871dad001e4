#pragma once
// Animator: plays an AnimatorController on a scene object. The AnimationSystem advances every
// active and enabled animator once per frame (game time times `speed`); Update(dt) may also be
// called directly, and Update(0) applies pending plays and parameter-driven transitions at once.
//
// Per layer and update: the entry of the initial state is told to its behaviours; a pending
// Play or CrossFade is applied; the state (and a running transition) advance; a transition
// that ends makes its destination current; then, when no transition runs, at most one new
// transition is taken (any-state transitions first, then the current state's in order).
// A transition starts at progress 0 with its destination at its offset, so a state entered in
// this update has not advanced yet. Exit time is the source's normalised time since its entry.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine::anim {

struct AnimatorStateInfo {
    int fullPathHash = 0;   // StringToHash("Layer.State")
    int shortNameHash = 0;  // StringToHash("State")
    // Cycles since the state was entered (1.5 = halfway through the second loop).
    float normalizedTime = 0.0f;
    float length = 0.0f;    // seconds of one cycle at speed 1
    float speed = 1.0f;     // the state's own speed multiplier
    bool loop = false;
    // True when name is the state's short name or "Layer.State".
    bool IsName(std::string_view name) const {
        int h = StringToHash(name);
        return h == fullPathHash || h == shortNameHash;
    }
};

struct AnimatorTransitionInfo {
    float normalizedTime = 0.0f;  // progress of the blend, 0..1
    float duration = 0.0f;        // seconds
};

class Animator : public Component {
public:
    // Playback speed multiplier of the whole animator (>= 0 in practice; 0 holds everything).
    float speed = 1.0f;
    // Advance with unscaled time instead of game time (menus that play while paused).
    bool unscaledTime = false;

    // "Keep the current time" for Play and CrossFade: a state already playing continues, any
    // other starts at 0.
    static constexpr float kKeepTime = -1e30f;

    static constexpr int StringToHash(std::string_view name) { return anim::StringToHash(name); }

    // Sets (or clears with nullptr) the controller. Parameters get their defaults, every layer
    // its default state, and behaviours are made afresh; the entry is told at the next update.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }
    // Back to the default states and parameter values (behaviour instances are kept); the entry
    // of the default states is told at the next update.
    void Rebind();

    // Parameters by name or StringToHash(name). An unknown name or a wrong type is logged once
    // per name and ignored (the getters then return false / 0).
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    // A trigger stays set until a transition that tests it is taken, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);

    // Jumps to a state at the next update, cancelling any transition. stateName is "State" or
    // "Layer.State"; layer -1 means the first layer that has it; normalizedTime kKeepTime keeps
    // a state already playing where it is. An unknown state is logged once per name and the
    // current state is kept.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
    // Blends to a state at the next update over normalizedTransitionDuration times the current
    // state's length. Cross-fading to the state already playing (with no transition running
    // and kKeepTime) does nothing; a duration of 0 is a Play.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kKeepTime);
    void CrossFade(int stateHash, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kKeepTime);

    // Advances by deltaTime seconds (times `speed`). Not to be called from a state behaviour.
    void Update(float deltaTime);

    // The state playing on the layer (the source while a transition runs); an empty info
    // (hashes 0) for a bad layer or without a controller.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The destination of the running transition, or an empty info.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, int stateHash) const;
    int layerCount() const;
    int GetLayerIndex(std::string_view layerName) const;  // -1 if none
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // The behaviour instances of this animator of type T (first, or all in state order).
    template <class T>
    T* GetBehaviour() const {
        for (const auto& layer : layers_)
            for (const auto& state : layer.behaviours)
                for (const auto& b : state)
                    if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetBehaviours() const {
        std::vector<T*> out;
        for (const auto& layer : layers_)
            for (const auto& state : layer.behaviours)
                for (const auto& b : state)
                    if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        return out;
    }

    void OnCreate() override;
    void OnDestroy() override;
    void AppendStateHash(StateHasher& hasher) const override;

private:
    enum class PendingKind : uint8_t { None, Play, CrossFade };
    struct LayerState {
        int current = -1;
        float currentTime = 0.0f;
        int next = -1;
        float nextTime = 0.0f;
        float transitionSeconds = 0.0f;
        float transitionProgress = 0.0f;
        bool entered = false;  // OnStateEnter told for the current state
        float weight = 1.0f;
        PendingKind pending = PendingKind::None;
        int pendingState = -1;
        float pendingTime = kKeepTime;
        float pendingDuration = 0.0f;
        std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours;  // per state
    };

    void Request(PendingKind kind, int hash, std::string_view nameForLog, int layer, float time, float duration);
    void UpdateLayer(int index, float deltaTime);
    void ApplyPending(int index);
    bool TryTransitions(int index);
    void StartTransition(int index, int destination, float seconds, float offset);
    void FinishTransition(int index);
    bool ConditionsHold(const std::vector<AnimatorController::Condition>& conditions) const;
    void ConsumeTriggers(const std::vector<AnimatorController::Condition>& conditions);
    AnimatorStateInfo Info(int layer, int state, float time) const;
    void Tell(int which, int layer, int state, float time);  // 0 enter, 1 update, 2 exit
    // Index of the parameter, or -1 after logging (once) that it is missing or of another type.
    int Param(int id, ParameterType type, std::string_view nameForLog) const;
    void WarnOnce(const std::string& what) const;

    struct ParamValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<LayerState> layers_;
    std::vector<ParamValue> params_;
    mutable std::vector<std::string> warned_;  // messages logged once
    bool updating_ = false;
    bool registered_ = false;
};

}  // namespace engine::anim
