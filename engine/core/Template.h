#pragma once
// Template: a named recipe that builds an object hierarchy (a level, a prop, a pickup).
// Instantiate builds it under an inactive root, places the root, then activates it, so every
// component's OnCreate sees the finished hierarchy.
//
//   Template crate("Crate", [](SceneObject& root) { root.AddComponent<Spinner>(); });
//   SceneObject& c = crate.Instantiate(world, {1, 0, 2});
#include <functional>
#include <map>
#include <string>

#include "engine/core/MathUtil.h"

namespace engine {

class SceneObject;
class Transform;
class World;

class Template {
public:
    using Builder = std::function<void(SceneObject& root)>;
    Template() = default;
    Template(std::string name, Builder build, bool startsActive = true)
        : name_(std::move(name)), build_(std::move(build)), startsActive_(startsActive) {}

    const std::string& name() const { return name_; }
    bool valid() const { return static_cast<bool>(build_); }

    // Builds a new copy; the root is named after the template. With a parent, position and
    // rotation are local to it.
    SceneObject& Instantiate(World& world, const Vec3& position = Vec3(0.0f),
                             const Quat& rotation = Quat(1, 0, 0, 0), Transform* parent = nullptr) const;

private:
    std::string name_;
    Builder build_;
    bool startsActive_ = true;
};

// Templates by name.
class TemplateLibrary {
public:
    void Add(Template t) { templates_[t.name()] = std::move(t); }
    const Template* Find(const std::string& name) const {
        auto it = templates_.find(name);
        return it == templates_.end() ? nullptr : &it->second;
    }
    size_t size() const { return templates_.size(); }

private:
    std::map<std::string, Template> templates_;
};

}  // namespace engine
