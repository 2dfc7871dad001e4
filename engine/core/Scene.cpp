/*
 * Owns the scene's objects in one flat list in creation order, while parent and child links live
 * in their transforms. Both teardown and the listing of roots read those links.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Scene::~Scene() {
    // Children before parents so no object outlives its parent's transform links.
    while (!objects_.empty()) {
        SceneObject* leaf = nullptr;
        for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
            if ((*it)->transform().childCount() == 0) { leaf = it->get(); break; }
        if (!leaf) break;
        // Unlinking lowers the parent's child count, which is what lets the parent become a leaf
        // in a later pass. The pose is not preserved because the object is erased next.
        leaf->transform().SetParent(nullptr, false);
        for (auto it = objects_.begin(); it != objects_.end(); ++it)
            if (it->get() == leaf) { objects_.erase(it); break; }
    }
}

SceneObject& Scene::CreateObject(std::string name) {
    objects_.push_back(std::make_unique<SceneObject>(std::move(name), *this));
    return *objects_.back();
}

std::vector<SceneObject*> Scene::roots() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->transform().parent()) out.push_back(o.get());
    return out;
}

}  // namespace engine
