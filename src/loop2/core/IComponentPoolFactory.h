#pragma once
// Game::Core::IComponentPoolFactory: a pool of copies of a template scene object.
//
//   auto* cage = pool.Get<CageView>();       // an instance (reused or new), active, under Content
//   pool.Release(cage);                      // parked: inactive, under the storage parent
//   pool.ReleaseAllInstances();              // every handed-out instance parked
// Get<T> returns the instance's component of type T (T = engine::SceneObject gives the object
// itself), or null when the template cannot be copied or the instance lacks T.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Game::Core {

class IComponentPoolFactory {
public:
    virtual ~IComponentPoolFactory() = default;

    // The parent under which handed-out instances live (null if none is set).
    virtual engine::Transform* Content() const = 0;
    // Number of handed-out instances.
    virtual int CountInstances() const = 0;

    template <class T>
    T* Get() { return Get<T>(CountInstances()); }
    // Hands out an instance placed at sublingIndex among its siblings.
    template <class T>
    T* Get(int sublingIndex) { return static_cast<T*>(GetInstance(sublingIndex, &QueryOf<T>)); }
    // Parks the instance that owns the component; nothing if it is not handed out.
    template <class T>
    void Release(T* component) {
        if (!component) return;
        if constexpr (std::is_same_v<T, engine::SceneObject>) ReleaseObject(*component);
        else ReleaseObject(component->gameObject());
    }

    virtual void ReleaseAllInstances() = 0;
    virtual void Dispose() = 0;

protected:
    using Query = void* (*)(engine::SceneObject&);
    template <class T>
    static void* QueryOf(engine::SceneObject& object) {
        if constexpr (std::is_same_v<T, engine::SceneObject>) return &object;
        else return object.GetComponent<T>();
    }
    virtual void* GetInstance(int sublingIndex, Query query) = 0;
    virtual void ReleaseObject(engine::SceneObject& object) = 0;
};

}  // namespace Game::Core
