// The usage examples in the top comments of engine/physics's headers, as code that runs: a
// wall found by a ray masked by layer names, and a capsule walking on a floor.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/physics.h"

using namespace engine;
using namespace engine::physics;

namespace {

// CapsuleMover.h's example as the component that calls it every frame.
struct Walker : Component {
    Vec3 forward{0, 0, 1};
    float speed = 2.0f;
    bool grounded = false;
    void Update() override {
        // The dereference needs a CapsuleMover on the same object, so the test adds the mover
        // before the Walker.
        auto& mover = *gameObject().GetComponent<CapsuleMover>();
        mover.SimpleMove(forward * speed);
        // Latched: once a frame has ended on the ground, grounded stays true, so the opening fall
        // does not count against the test.
        if (mover.isGrounded()) grounded = true;
    }
};

}  // namespace

TEST(PhysicsHeaderExamples, RaycastMaskedByLayerNames) {
    World world;
    const Vec3 eye{0, 1, 0}, forward{0, 0, 1};
    // No hit can have a negative distance, so if the ray misses and use never runs, the check for
    // 4.9 fails.
    float distance = -1;
    auto use = [&](float d) { distance = d; };

    using namespace engine::physics;
    auto& wall = world.CreateObject("Wall");
    wall.SetLayer(Layers::NameToLayer("Wall"));
    wall.AddComponentWith<BoxCollider>([](BoxCollider& b) { b.size = {4, 2, 0.2f}; });
    wall.transform().SetPosition({0, 1, 5});
    world.Tick(1.0f / 60);
    RaycastHit hit;
    if (Physics::Raycast(eye, forward, hit, 10.0f, Layers::GetMask({"Wall", "Door"}))) use(hit.distance);
    // The wall is centred at z = 5 and 0.2 deep, so its near face lies at 5 - 0.1 = 4.9.
    EXPECT_NEAR(distance, 4.9f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(eye, forward, hit, 10.0f, Layers::GetMask({"Door"}))) << "masked out";
    EXPECT_EQ(Layers::NameToLayer("Wall"), 14) << "Layers.h's table";
}

TEST(PhysicsHeaderExamples, CapsuleMoverWalksAlongTheGround) {
    World world;
    auto& floor = world.CreateObject("Floor");
    floor.SetLayer(Layers::NameToLayer("Floor"));
    floor.AddComponentWith<BoxCollider>([](BoxCollider& b) { b.size = {40, 1, 40}; });
    // One unit thick and centred at -0.5, the floor has its top at y = 0.
    floor.transform().SetPosition({0, -0.5f, 0});

    auto& hero = world.CreateObject("Hero");
    hero.transform().SetPosition({0, 0.3f, 0});
    auto& mover = hero.AddComponent<CapsuleMover>();
    // Half the height equals the centre's offset (0.8 / 2 = 0.4), so the capsule's lowest point is
    // the object's own position. The hero therefore starts 0.3 above the floor, and its y can be
    // compared directly with the skin width.
    mover.center = {0, 0.4f, 0}; mover.radius = 0.25f; mover.height = 0.8f;
    auto& walker = hero.AddComponent<Walker>();
    world.RunFrames(60, 1.0f / 60);
    EXPECT_TRUE(walker.grounded);
    EXPECT_NEAR(hero.transform().position().z, 2.0f, 0.1f) << "a second at 2 units per second";
    EXPECT_NEAR(hero.transform().position().y, mover.skinWidth, 0.01f) << "gravity put it on the floor, a skin above";
}
