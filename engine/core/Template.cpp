/*
 * Runs a stored builder on a fresh root object, after the root is parented and placed.
 */
#include "engine/core/Template.h"

#include "engine/core/World.h"

namespace engine {

SceneObject& Template::Instantiate(World& world, const Vec3& position, const Quat& rotation,
                                   Transform* parent) const {
    SceneObject& root = world.CreateObject(name_);
    // While the root is inactive, Attach holds back OnCreate; if startsActive_ is false, it stays
    // held back until someone activates the root.
    root.SetActive(false);
    if (parent) root.transform().SetParent(parent, false);
    root.transform().SetLocalPosition(position);
    root.transform().SetLocalRotation(rotation);
    if (build_) build_(root);
    if (startsActive_) root.SetActive(true);
    return root;
}

}  // namespace engine
