#pragma once
// Component: the base of everything attached to a scene object. The world calls its hooks:
//   OnCreate        once, when it is added (or when its object first becomes active)
//   OnEnable/OnDisable  whenever it becomes active-and-enabled or stops being so
//   Start           once, before its first Update (in the frame after it was added)
//   Update          every frame; LateUpdate after all updates; FixedUpdate every physics step
//   OnTriggerEnter/Exit  trigger contacts, after the physics step
//   OnApplicationPause(paused), OnApplicationQuit, OnDestroy
// The base hooks do nothing; never call them from an override (a component whose Update is
// the base one is dropped from the per-frame lists, and so is every other component of its
// exact type, so it costs nothing).
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"

namespace engine {

namespace physics { class Collider; }
class SceneObject;
class Transform;
class World;
class StateHasher;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Destroy was called on it or its object (it goes at the end of the frame).
    bool IsDestroying() const { return destroying_; }
    // Enabled and its object active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const;

    // Timed sequences owned by this component: they end when it is destroyed or its object is
    // deactivated. StartSequence runs the sequence at once up to its first wait.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();

    // Hooks (see the top of this file).
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() { hooksUnused_ |= kUpdateHook; }
    virtual void LateUpdate() { hooksUnused_ |= kLateUpdateHook; }
    virtual void FixedUpdate() { hooksUnused_ |= kFixedUpdateHook; }
    virtual void OnTriggerEnter(physics::Collider& /*other*/) { hooksUnused_ |= kTriggerEnterHook; }
    virtual void OnTriggerExit(physics::Collider& /*other*/) { hooksUnused_ |= kTriggerExitHook; }
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

    // False once both trigger hooks have been called and found to be the base ones: trigger
    // contacts between objects whose components all answer false are not tracked.
    bool mayHandleTriggers() const {
        return (hooksUnused_ & (kTriggerEnterHook | kTriggerExitHook)) != (kTriggerEnterHook | kTriggerExitHook);
    }

    // Adds what matters of this component's state to a determinism hash.
    virtual void AppendStateHash(StateHasher& /*hasher*/) const {}

private:
    friend class SceneObject;
    friend class World;
    friend class Scene;

    static constexpr uint8_t kUpdateHook = 1, kLateUpdateHook = 2, kFixedUpdateHook = 4, kTriggerEnterHook = 8,
                             kTriggerExitHook = 16;

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;     // OnCreate has run
    bool started_ = false;     // Start has run
    bool enabledCalled_ = false;  // OnEnable has run without a matching OnDisable
    bool destroying_ = false;
    uint8_t hooksUnused_ = 0;  // hooks found to be the empty base ones
};

// dynamic_cast<T*>(c) with two shortcuts for component types: one of exactly type T needs no
// walk of the class tree (one type_info object is one type; a copy just takes the long way),
// and a final T can only be that exact type.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
        if (!c) return nullptr;
        if constexpr (std::is_final_v<T>) {
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        } else {
            return &typeid(*c) == &typeid(T) ? static_cast<T*>(c) : dynamic_cast<T*>(c);
        }
    } else {
        return dynamic_cast<T*>(c);
    }
}

}  // namespace engine
