#pragma once
// SceneObject: a named object in a scene with a layer, a tag, one Transform, its components
// and children (through the transform). Create objects with World::CreateObject or a
// Template; destroy them with Destroy (deferred to the end of the frame, children included).
//
//   SceneObject& door = world.CreateObject("Door");
//   auto& box = door.AddComponent<BoxCollider>();
//   auto& ctl = door.AddComponentWith<DoorController>([](DoorController& d) { d.speed = 2; });
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class World;

class SceneObject : public Object {
public:
    SceneObject(std::string name, Scene& scene);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    // Layer number 0..31.
    int layer() const { return layer_; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Destroy was called on it or an ancestor; it goes away at the end of the frame.
    bool IsDestroying() const { return destroying_; }

    Scene& scene() const { return *scene_; }
    World& world() const;

    // Adds a component constructed from args; OnCreate/OnEnable run at once if the object is
    // active.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& c = *owned;
        Attach(std::move(owned), nullptr);
        return c;
    }
    // Adds a default-constructed component and lets init set its fields before OnCreate.
    template <class T, class Init>
    T& AddComponentWith(Init&& init) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>();
        T& c = *owned;
        struct Thunk {
            static void Run(Component& comp, void* fn) { (*static_cast<std::remove_reference_t<Init>*>(fn))(static_cast<T&>(comp)); }
        };
        InitFn fn{&Thunk::Run, const_cast<void*>(static_cast<const void*>(&init))};
        Attach(std::move(owned), &fn);
        return c;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->destroying_) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then up the parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().template GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Scene;
    friend class Transform;
    friend class Component;

    struct InitFn {
        void (*run)(Component&, void*);
        void* fn;
    };
    void Attach(std::unique_ptr<Component> component, const InitFn* init);
    void OnParentChanged();
    void RefreshActiveInHierarchy();
    void EnableComponents();
    void DisableComponents();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->destroying_) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().CollectInChildren(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    Scene* scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
