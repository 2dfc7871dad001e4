/*
 * Drives a capsule mover through small scenes and checks where it ends up. SetUp builds a floor
 * with its top at y = 0 and a hero carrying both the mover and a Walker. Walk sets the Walker's
 * velocity and runs frames, and the Walker passes that velocity to SimpleMove on each update. The
 * tests then read position, grounding, velocity and collision flags.
 */
#include "PhysicsFixture.h"
#include "engine/core/Log.h"

namespace physics_test {
namespace {

// Walks its mover at a fixed velocity every frame.
struct Walker : Component {
    // Must be set before the first frame runs, since Update uses it without a check.
    CapsuleMover* mover = nullptr;
    Vec3 velocity{0.0f};
    void Update() override { mover->SimpleMove(velocity); }
};

class MoverTest : public PhysicsTest {
protected:
    CapsuleMover* mover = nullptr;
    Walker* walker = nullptr;

    void SetUp() override {
        Box("Floor", {0, -0.5f, 0}, {40, 1, 40}, "Floor");
        auto& hero = Object("Hero", {0, 0.3f, -3}, "Player");
        mover = &hero.AddComponent<CapsuleMover>();
        // Half the height of 0.8 equals the centre offset of 0.4, so the capsule's lowest point is
        // the object's origin and position().y reads as the height of its feet.
        mover->center = {0, 0.4f, 0};
        mover->radius = 0.25f;
        mover->height = 0.8f;
        walker = &hero.AddComponent<Walker>();
        walker->mover = mover;
    }
    Vec3 position() const { return mover->transform().position(); }
    void Walk(Vec3 velocity, float seconds) {
        walker->velocity = velocity;
        // Seconds become whole frames at 60 per second, so 0.5 gives 30. The velocity stays set
        // until the next Walk.
        world.RunFrames(int(seconds * 60), 1.0f / 60);
    }
    // A slab whose top face rises from the floor at z = 0 towards +Z at the given angle.
    void Ramp(float degrees) {
        Quat tilt = glm::angleAxis(glm::radians(-degrees), Vec3(1, 0, 0));
        Vec3 along = tilt * Vec3(0, 0, 1), up = tilt * Vec3(0, 1, 0);
        const float halfLength = 4.0f, halfThickness = 0.1f;
        // The centre lies half a length up the slope and half a thickness below the surface, which
        // puts the lower edge of the top face at the origin. At 30 degrees the upper edge is at y
        // = 2, z = 3.46.
        Box("Ramp", along * halfLength - up * halfThickness, {4, 2 * halfThickness, 2 * halfLength}, "Floor", tilt);
    }
};

TEST_F(MoverTest, FallsOntoTheFloorAndStandsASkinAboveIt) {
    // The hero starts 0.3 above the floor, too high to have landed after a tenth of a second.
    Walk({0, 0, 0}, 0.1f);
    EXPECT_FALSE(mover->isGrounded());
    Walk({0, 0, 0}, 0.5f);
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_NEAR(position().y, mover->skinWidth, 0.02f);
}

TEST_F(MoverTest, WalksUpAThirtyDegreeRamp) {
    Ramp(30);
    Walk({0, 0, 3}, 3.0f);
    // Nine units of walking; on the ramp the capsule stands at the ramp's height for its z.
    EXPECT_GT(position().z, 1.5f);
    // The surface rises 0.577 per unit of z, so at z = 1.5 it is about 0.87 high.
    EXPECT_GT(position().y, std::tan(glm::radians(30.0f)) * position().z - 0.3f);
    EXPECT_GT(position().y, 1.0f);
    EXPECT_TRUE(mover->isGrounded());
}

TEST_F(MoverTest, DoesNotWalkUpASlopeSteeperThanItsLimit) {
    Ramp(70);
    mover->slopeLimit = 60;
    Walk({0, 0, 3}, 3.0f);
    // Bumping against the slope may lift the mover by less than one step, and it must not gain
    // ground beyond the foot of the ramp.
    EXPECT_LT(position().y, mover->stepOffset);
    EXPECT_LT(position().z, 0.2f);
}

TEST_F(MoverTest, StepsOntoALowLedgeButNotAHighOne) {
    struct Case {
        float height;
        bool climbs;
    };
    for (Case c : {Case{0.2f, true}, Case{0.5f, false}}) {
        SCOPED_TRACE(c.height);
        auto& ledge = Box("Ledge", {0, c.height / 2, 3}, {4, c.height, 4}, "Floor");
        mover->transform().SetPosition({0, 0.1f, -3});
        Walk({0, 0, 3}, 2.0f);
        // The ledge's front face is at z = 1. Six units of walking from z = -3 would lead well
        // past it, whereas a blocked capsule stops near 0.75.
        EXPECT_EQ(position().z > 1.0f, c.climbs);
        if (c.climbs) {
            EXPECT_NEAR(position().y, c.height + mover->skinWidth, 0.05f);
        }
        Destroy(ledge.gameObject());
        // Destroyed objects go away on a tick, so without this one the low ledge would still stand
        // in the next case.
        world.Tick(0.0f);
    }
}

TEST_F(MoverTest, StopsAtAWallAndPassesThroughOnceThePairIsIgnored) {
    Box("Wall", {0, 1, 0}, {10, 3, 0.4f}, "Wall");
    Walk({0, 0, 3}, 2.0f);
    // The wall's near face is at z = -0.2, so the capsule's centre stops around -0.45, with at
    // most the skin width and a small tolerance left in between.
    EXPECT_LT(position().z, -0.2f - mover->radius + 1e-3f);
    EXPECT_GT(position().z, -0.2f - mover->radius - mover->skinWidth - 0.02f);
    EXPECT_NE(mover->collisionFlags() & kCollidedSides, 0);

    // The change applies to colliders already in the world; nothing is added again before walking
    // on.
    Physics::IgnoreLayerCollision(L("Player"), L("Wall"));
    Walk({0, 0, 3}, 1.0f);
    EXPECT_GT(position().z, 1.0f);
}

TEST_F(MoverTest, WalkingOffALedgeFallsUnderGravity) {
    auto& hero = mover->gameObject();
    // The table's top is at y = 2, so the hero starts just above it.
    hero.transform().SetPosition({0, 2.05f, -3});
    Box("Table", {0, 1, -3}, {2, 2, 2}, "Floor");
    Walk({0, 0, 0}, 0.2f);
    EXPECT_TRUE(mover->isGrounded());
    // Two units of walking lead from z = -3 to about -1, past the edge, with part of the time
    // spent falling.
    Walk({0, 0, 4}, 0.5f);  // off the far edge at z = -2
    EXPECT_FALSE(mover->isGrounded());
    EXPECT_LT(mover->velocity().y, -1.0f);
    Walk({0, 0, 0}, 1.0f);
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_LT(position().y, 0.2f);
}

TEST_F(MoverTest, ANonFiniteMoveIsRefusedWithAMessage) {
    Walk({0, 0, 0}, 0.2f);
    Vec3 before = position();
    LogCapture log;
    mover->Move({std::nanf(""), 0, 0});
    // Exact equality is meant: a refused move must not shift the position at all.
    EXPECT_EQ(position(), before);
    EXPECT_TRUE(log.Contains("non-finite"));
}

TEST_F(MoverTest, TheMoverIsACapsuleForQueries) {
    Walk({0, 0, 0}, 0.2f);
    RaycastHit hit;
    // The straight side of the capsule runs from 0.25 to 0.55 above its feet. A ray at this height
    // meets the side rather than a cap, giving 3 - 0.25 = 2.75.
    ASSERT_TRUE(Physics::Raycast({0, 0.4f + mover->skinWidth, -6}, {0, 0, 1}, hit, 10, Layers::GetMask({"Player"})));
    EXPECT_EQ(hit.collider, mover);
    EXPECT_NEAR(hit.distance, 3.0f - mover->radius, 1e-3f);
}

}  // namespace
}  // namespace physics_test
