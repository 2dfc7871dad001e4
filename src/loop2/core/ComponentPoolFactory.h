#pragma once
// Game::Core::ComponentPoolFactory: the scene component that pools copies of a template
// (cages, coin sparks, footstep marks) so that play does not build objects.
//
//   auto& pool = holder.AddComponentWith<ComponentPoolFactory>([&](ComponentPoolFactory& p) {
//       p.Configure({.prototype = cageTemplate, .count = 6, .content = &cages, .poolStorage = &parked});
//   });                                       // OnCreate makes 6 parked copies
//   CageView* cage = pool.Get<CageView>();    // see IComponentPoolFactory
//
// Get: takes the oldest parked copy (or copies the template when none is parked), moves it
// under Content when it is new or when a storage parent other than Content is set (keeping its
// local placement), activates it and places it at the asked sibling index.
// Release / ReleaseAllInstances: deactivate, move under the storage parent if one is set, park.
// PutInstancesToPool: park every handed-out instance as it is (still active, same parent).
// HideUnusedInstances: deactivate every parked instance. Dispose: park all, destroy all parked.
// Instances destroyed by someone else are dropped from the pool quietly.
// Sibling order: moving an instance to a sibling index re-appends the siblings that must follow
// it; when Content is inactive, siblings that are active themselves see a disable/enable pair.
#include <deque>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "loop2/core/IComponentPoolFactory.h"

namespace Game::Core {

struct ComponentPoolSettings {
    engine::Template prototype;                  // what instances are copied from
    int count = 0;                               // copies made in advance when the pool is created
    engine::SceneObject* content = nullptr;      // parent of handed-out instances
    engine::SceneObject* poolStorage = nullptr;  // optional parent of parked instances
};

class ComponentPoolFactory : public engine::Component, public IComponentPoolFactory {
public:
    // Call before the component is created (in AddComponentWith's init).
    void Configure(ComponentPoolSettings settings);

    void OnCreate() override;

    engine::Transform* Content() const override;
    int CountInstances() const override;
    void ReleaseAllInstances() override;
    void Dispose() override;

    void PutInstancesToPool();
    void HideUnusedInstances();
    // Parked instances waiting in the queue.
    int CountPooled() const;

protected:
    void* GetInstance(int sublingIndex, Query query) override;
    void ReleaseObject(engine::SceneObject& object) override;

private:
    void Park(engine::SceneObject& object);
    void DropDead();

    engine::Template _template;
    int _count = 0;
    engine::Ref<engine::SceneObject> _content;
    engine::Ref<engine::SceneObject> _poolStorage;

    std::vector<engine::Ref<engine::SceneObject>> _instances;  // handed out, in hand-out order
    std::deque<engine::Ref<engine::SceneObject>> _pool;        // parked, oldest first
};

}  // namespace Game::Core
