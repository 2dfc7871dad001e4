#pragma once
// SingletonComponent<T>: base of scene components of which one instance exists (managers,
// services).
//   T::Instance()            the instance; found in the scene or created on an empty object
//                            named after T when there is none; never nothing
//   T::IsInstanceExisting()  whether an instance is set
// A second instance created while one is set marks itself isDuplicateIntance and destroys
// its own object; the first stays. With dontDestroyOnLoad the instance's object survives
// scene changes. Derived classes that override OnCreate must call SingletonComponent::OnCreate
// first and return at once when isDuplicateIntance is set.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace engine {

template <class T>
class SingletonComponent : public Component {
public:
    bool dontDestroyOnLoad = true;
    bool isDuplicateIntance = false;  // spelled so

    static T& Instance() {
        if (T* t = instance.get()) return *t;
        World& world = World::Current();
        T* found = world.FindObjectOfType<T>(true);
        if (!found) {
            SceneObject& object = world.CreateObject(TypeName<T>());
            found = &object.AddComponent<T>();  // OnCreate makes it the instance
        }
        instance = found;
        if (found->dontDestroyOnLoad) world.MarkSurvivesSceneChanges(found->gameObject());
        return *found;
    }

    static bool IsInstanceExisting() { return static_cast<bool>(instance); }

protected:
    void OnCreate() override {
        if (IsInstanceExisting() && instance.get() != static_cast<T*>(this)) {
            isDuplicateIntance = true;
            world().Destroy(gameObject());
            return;
        }
        instance = static_cast<T*>(this);
        if (dontDestroyOnLoad) world().MarkSurvivesSceneChanges(gameObject());
    }

    static inline Ref<T> instance;
};

}  // namespace engine
