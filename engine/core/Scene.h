#pragma once
// Scene: a set of scene objects loaded together. A world holds one or more scenes (scenes
// can be loaded in addition to others and unloaded) plus a persistent scene for objects that
// survive scene changes.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The objects are held by value-owning pointers whose destructor the inline constructor
// needs, so SceneObject must be complete here.
#include "engine/core/SceneObject.h"

namespace engine {

class World;

class Scene {
public:
    Scene(std::string name, World& world) : name_(std::move(name)), world_(world) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    World& world() const { return world_; }
    bool isUnloading() const { return unloading_; }

    // A new empty, active object at the origin, in this scene.
    SceneObject& CreateObject(std::string name);
    // Objects without a parent, in creation order.
    std::vector<SceneObject*> roots() const;
    size_t objectCount() const { return objects_.size(); }
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

private:
    friend class World;
    friend class SceneObject;

    std::string name_;
    World& world_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    bool unloading_ = false;
};

}  // namespace engine
