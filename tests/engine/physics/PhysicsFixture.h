/*
 * Gives physics tests a fresh world and short helpers for filling it with named, layered
 * colliders. Box and Sphere go through Object, which sets the layer and pose before a collider is
 * added, and then set the shape's fields in a callback. The returned references point to things
 * created in the fixture's world.
 */
#pragma once
// A small world of colliders for the physics tests.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/physics/physics.h"

namespace physics_test {

using namespace engine;
using namespace engine::physics;

// An unknown name gives -1, so a misspelt layer is not turned into a valid one.
inline int L(const char* name) { return Layers::NameToLayer(name); }

class PhysicsTest : public ::testing::Test {
protected:
    World world;

    // The layer matrix is global rather than part of the world, so pairs ignored in one test would
    // carry over into the next.
    void TearDown() override { Physics::ResetLayerCollisionMatrix(); }

    SceneObject& Object(const std::string& name, Vec3 pos, const char* layer = "Default", Quat rot = math::kIdentity) {
        SceneObject& o = world.CreateObject(name);
        o.SetLayer(L(layer));
        o.transform().SetPositionAndRotation(pos, rot);
        return o;
    }
    // size is the full edge length, so a box of height 1 centred at y = -0.5 has its top at y = 0.
    BoxCollider& Box(const std::string& name, Vec3 pos, Vec3 size, const char* layer = "Default",
                     Quat rot = math::kIdentity, bool trigger = false) {
        return Object(name, pos, layer, rot).AddComponentWith<BoxCollider>([&](BoxCollider& b) {
            b.size = size;
            b.isTrigger = trigger;
        });
    }
    SphereCollider& Sphere(const std::string& name, Vec3 pos, float radius, const char* layer = "Default",
                           bool trigger = false) {
        return Object(name, pos, layer).AddComponentWith<SphereCollider>([&](SphereCollider& s) {
            s.radius = radius;
            s.isTrigger = trigger;
        });
    }
    PhysicsWorld& physics() { return PhysicsWorld::Of(world); }
};

}  // namespace physics_test
