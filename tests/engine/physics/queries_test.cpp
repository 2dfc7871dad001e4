/*
 * Runs rays, line casts and sphere and box overlaps against one small level whose distances can be
 * worked out by hand, then checks the layer names and the layer collision matrix. The fixture
 * builds the level anew for each query test, and the tables of cases read their expected names and
 * distances off its positions and sizes. Later tests move, rescale, disable or relayer a collider
 * and query again, with or without a physics step between. Whether a step is needed depends on
 * whether the collider had come to rest, so the order of moves, ticks and queries is what those
 * tests check.
 */
#include <cmath>
#include <limits>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"

namespace physics_test {
namespace {

// Stands in for broken input in the cases below; a query given it must report nothing found.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
const Quat kYaw45 = glm::angleAxis(glm::radians(45.0f), Vec3(0, 1, 0));
// The turned box's +Z face looks this way, about (0.707, 0, 0.707).
const Vec3 kYaw45Normal = kYaw45 * Vec3(0, 0, 1);

// Floor, a wall ahead (+Z), a trigger sphere to the right (+X), a capsule to the left, a box
// turned 45 degrees behind, and a triangle-mesh panel high up on the right.
class QueryTest : public PhysicsTest {
protected:
    // The order of creation matters: overlap results are expected in registration order, so a
    // collider added or moved here changes the lists and the short-buffer result below.
    void SetUp() override {
        Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, "Floor");
        Box("Wall", {0, 1, 5}, {4, 2, 0.2f}, "Wall");
        Sphere("Trigger", {5, 1, 0}, 0.5f, "Default", true);
        // Its side faces the origin at x = -4.5, and its top is at y = 2, since the height of 2
        // includes the caps.
        Object("Capsule", {-5, 1, 0}, "AI").AddComponentWith<CapsuleCollider>([](CapsuleCollider& c) {
            c.radius = 0.5f;
            c.height = 2.0f;
        });
        Box("Turned", {0, 1, -5}, {1, 2, 1}, "Door", kYaw45);
        auto mesh = std::make_shared<TriangleMesh>();
        mesh->vertices = {{0, -1, -1}, {0, 1, -1}, {0, 1, 1}, {0, -1, 1}};
        // Two triangles sharing the diagonal 0-2 make a 2 by 2 square in the plane x = 8 once
        // placed, spanning y from 2 to 4. Rays along y = 1 pass beneath it.
        mesh->indices = {0, 1, 2, 0, 2, 3};
        Object("Panel", {8, 3, 0}).AddComponentWith<MeshCollider>([&](MeshCollider& m) { m.mesh = mesh; });
    }
};

// One ray with its filters and the nearest hit it should give; distance and normal are read only
// when a hit is expected.
struct RayCase {
    const char* what;
    Vec3 origin, direction;
    float maxDistance;
    uint32_t mask;
    QueryTriggerInteraction triggers;
    const char* expected;  // nullptr: no hit
    float distance;
    Vec3 normal;  // zero: not checked
};

TEST_F(QueryTest, RaycastsHitTheNearestColliderAtTheExactDistance) {
    const auto C = QueryTriggerInteraction::Collide, I = QueryTriggerInteraction::Ignore;
    // Starts 3 units out from the box's centre along the face normal. The face is 0.5 from the
    // centre, so the ray back travels 3 - 0.5 = 2.5.
    const Vec3 turnedFace = Vec3(0, 1, -5) + kYaw45Normal * 3.0f;
    // The wall's near face is at 5 - 0.1 = 4.9, so a ray of 4.89 stops short of it. The turned box
    // points an edge at the origin, half a diagonal from its centre: 5 - sqrt(0.5), about 4.293.
    // The panel is hit from both sides, each time with the normal facing the ray, and a ray that
    // starts inside a box does not hit that box.
    const RayCase cases[] = {
        {"wall ahead", {0, 1, 0}, {0, 0, 1}, kInfinity, kAllLayers, C, "Wall", 4.9f, {0, 0, -1}},
        {"direction need not be unit", {0, 1, 0}, {0, 0, 3}, kInfinity, kAllLayers, C, "Wall", 4.9f, {0, 0, -1}},
        {"too short", {0, 1, 0}, {0, 0, 1}, 4.89f, kAllLayers, C, nullptr, 0, {}},
        {"wall masked out", {0, 1, 0}, {0, 0, 1}, kInfinity, Layers::GetMask({"Floor"}), C, nullptr, 0, {}},
        {"trigger hit by default", {0, 1, 0}, {1, 0, 0}, kInfinity, kAllLayers, C, "Trigger", 4.5f, {-1, 0, 0}},
        {"trigger ignored", {0, 1, 0}, {1, 0, 0}, kInfinity, kAllLayers, I, nullptr, 0, {}},
        {"capsule side", {0, 1, 0}, {-1, 0, 0}, kInfinity, kAllLayers, C, "Capsule", 4.5f, {1, 0, 0}},
        {"capsule cap", {-5, 5, 0}, {0, -1, 0}, kInfinity, Layers::GetMask({"AI"}), C, "Capsule", 3.0f, {0, 1, 0}},
        {"floor from above", {2, 3, 2}, {0, -1, 0}, 10, Layers::GetMask({"Floor"}), C, "Floor", 3.0f, {0, 1, 0}},
        {"turned box face", turnedFace, -kYaw45Normal, 10, kAllLayers, C, "Turned", 2.5f, kYaw45Normal},
        {"turned box edge", {0, 1, 0}, {0, 0, -1}, 10, kAllLayers, C, "Turned", 5.0f - std::sqrt(0.5f), {}},
        {"mesh panel", {0, 3, 0}, {1, 0, 0}, 20, kAllLayers, C, "Panel", 8.0f, {-1, 0, 0}},
        {"mesh panel from behind", {12, 3, 0.5f}, {-1, 0, 0}, 20, kAllLayers, C, "Panel", 4.0f, {1, 0, 0}},
        {"starts inside the wall", {0, 1, 5}, {0, 0, 1}, 10, kAllLayers, C, nullptr, 0, {}},
        {"zero direction", {0, 1, 0}, {0, 0, 0}, 10, kAllLayers, C, nullptr, 0, {}},
        {"NaN origin", {kNaN, 1, 0}, {0, 0, 1}, 10, kAllLayers, C, nullptr, 0, {}},
        {"NaN direction", {0, 1, 0}, {0, kNaN, 1}, 10, kAllLayers, C, nullptr, 0, {}},
        {"NaN distance", {0, 1, 0}, {0, 0, 1}, kNaN, kAllLayers, C, nullptr, 0, {}},
        {"negative distance", {0, 1, 0}, {0, 0, 1}, -1, kAllLayers, C, nullptr, 0, {}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr);
        // The overload without a hit result must give the same answer for the same ray.
        EXPECT_EQ(found, Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers));
        if (!found) continue;
        EXPECT_EQ(hit.collider->name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // Distances are in world units whatever the direction's length: {0, 0, 3} still gives 4.9,
        // not a third of it. The hit point is therefore rebuilt from the unit direction.
        Vec3 unit = glm::normalize(c.direction);
        EXPECT_NEAR(glm::length(hit.point - (c.origin + unit * c.distance)), 0.0f, 1e-4f);
        // At the turned box's edge two faces meet, so no single normal can be expected there.
        if (c.normal != Vec3(0.0f)) {
            EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-4f);
        }
    }
}

TEST_F(QueryTest, LinecastsStopAtTheirEndAndHonourTheTriggerChoice) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Linecast({0, 1, 0}, {0, 1, 10}, hit));
    EXPECT_EQ(hit.collider->name(), "Wall");
    EXPECT_NEAR(hit.distance, 4.9f, 1e-4f);
    // Ends 0.05 before the wall's face at 4.9; the line of no length after it must hit nothing
    // either.
    EXPECT_FALSE(Physics::Linecast({0, 1, 0}, {0, 1, 4.85f}));
    EXPECT_FALSE(Physics::Linecast({0, 1, 0}, {0, 1, 0}));
    ASSERT_TRUE(Physics::Linecast({0, 1, 0}, {10, 1, 0}, hit));
    EXPECT_EQ(hit.collider->name(), "Trigger");
    // With the trigger ignored nothing else stands on this line, as the panel at x = 8 begins a
    // unit higher.
    EXPECT_FALSE(Physics::Linecast({0, 1, 0}, {10, 1, 0}, kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_FALSE(Physics::Linecast({0, 1, 0}, {0, 1, 10}, Layers::GetMask({"Door", "AI"})));
    EXPECT_FALSE(Physics::Linecast({0, 1, 0}, {kNaN, 1, 10}));
}

// Keeps the order of the results, so comparing names also checks registration order.
std::vector<std::string> Names(const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->name());
    return out;
}

TEST_F(QueryTest, OverlapsListWhatTouchesTheShapeInRegistrationOrder) {
    using V = std::vector<std::string>;
    const auto I = QueryTriggerInteraction::Ignore;
    // Shared by all the cases below, so a query must replace the old contents: a case expecting
    // nothing fails if names from the case before are still there.
    std::vector<Collider*> found;
    struct SphereCase {
        const char* what;
        Vec3 center;
        float radius;
        uint32_t mask;
        QueryTriggerInteraction triggers;
        V expected;
    };
    // The wall's face is 0.4 from z = 4.5, so a radius of 0.45 reaches it and 0.35 does not. The
    // wide sphere takes in everything but the panel, whose plane is 8 units away.
    const SphereCase spheres[] = {
        {"touches the wall face", {0, 1, 4.5f}, 0.45f, kAllLayers, QueryTriggerInteraction::Collide, V{"Wall"}},
        {"just short of the wall", {0, 1, 4.5f}, 0.35f, kAllLayers, QueryTriggerInteraction::Collide, V{}},
        {"sits on the floor", {0, 0.2f, 0}, 0.3f, kAllLayers, QueryTriggerInteraction::Collide, V{"Floor"}},
        {"wide", {0, 1, 0}, 6.0f, kAllLayers, QueryTriggerInteraction::Collide, V{"Floor", "Wall", "Trigger", "Capsule", "Turned"}},
        {"wide without triggers", {0, 1, 0}, 6.0f, kAllLayers, I, V{"Floor", "Wall", "Capsule", "Turned"}},
        {"wide, walls and doors", {0, 1, 0}, 6.0f, Layers::GetMask({"Wall", "Door"}), I, V{"Wall", "Turned"}},
        {"NaN radius", {0, 1, 0}, kNaN, kAllLayers, I, V{}},
    };
    for (const auto& c : spheres) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(physics().OverlapSphere(c.center, c.radius, found, c.mask, c.triggers), int(c.expected.size()));
        EXPECT_EQ(Names(found), c.expected);
        // The yes-or-no form must agree with the list, also for the NaN radius.
        EXPECT_EQ(Physics::CheckSphere(c.center, c.radius, c.mask, c.triggers), !c.expected.empty());
    }
    struct BoxCase {
        const char* what;
        Vec3 center, halfExtents;
        Quat orientation;
        V expected;
    };
    const Quat yaw90 = glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0));
    // The long box ends at z = 4 + 0.95 = 4.95, past the wall's face at 4.9; turned by 90 degrees
    // its length lies along X and it ends at 4.1. Towards the capsule's side at x = -4.5, the half
    // extents of 0.5 and 0.65 reach -4.4 and -4.55. Towards the panel at x = 8, 0.4 and 0.6 reach
    // 7.9 and 8.1.
    const BoxCase boxes[] = {
        {"long box reaches the wall", {0, 1, 4}, {0.1f, 0.1f, 0.95f}, math::kIdentity, V{"Wall"}},
        {"turned, it does not", {0, 1, 4}, {0.1f, 0.1f, 0.95f}, yaw90, V{}},
        {"short of the capsule", {-3.9f, 1, 0}, {0.5f, 0.5f, 0.5f}, math::kIdentity, V{}},
        {"into the capsule", {-3.9f, 1, 0}, {0.65f, 0.5f, 0.5f}, math::kIdentity, V{"Capsule"}},
        {"short of the mesh", {7.5f, 3, 0}, {0.4f, 0.4f, 0.4f}, math::kIdentity, V{}},
        {"through the mesh", {7.5f, 3, 0}, {0.6f, 0.4f, 0.4f}, math::kIdentity, V{"Panel"}},
        {"negative extents", {0, 1, 5}, {-1, 1, 1}, math::kIdentity, V{}},
    };
    for (const auto& c : boxes) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(physics().OverlapBox(c.center, c.halfExtents, c.orientation, found), int(c.expected.size()));
        EXPECT_EQ(Names(found), c.expected);
        EXPECT_EQ(Physics::CheckBox(c.center, c.halfExtents, c.orientation), !c.expected.empty());
    }
}

TEST_F(QueryTest, AShortSpanKeepsTheFirstResults) {
    Collider* buffer[2] = {nullptr, nullptr};
    // The same sphere finds more than two colliders in the wide cases above; the return value is
    // the number stored, not the number touching.
    ASSERT_EQ(Physics::OverlapSphere({0, 1, 0}, 6.0f, std::span<Collider*>(buffer)), 2);
    EXPECT_EQ(buffer[0]->name(), "Floor");
    EXPECT_EQ(buffer[1]->name(), "Wall");
}

TEST_F(QueryTest, QueriesFollowMovesFieldChangesAndActivity) {
    auto* wall = world.FindObjectByName("Wall");
    auto* box = wall->GetComponent<BoxCollider>();
    RaycastHit hit;
    // No frame has run yet, so the wall has not come to rest and its move shows without a step: 7
    // - 0.1 = 6.9.
    wall->transform().SetPosition({0, 1, 7});
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.9f, 1e-4f);
    box->size.z = 1.0f;  // a field change shows from the next physics step
    world.Tick(0.02f);
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    // Depth 1 puts the face at 7 - 0.5 = 6.5.
    EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
    // Unlike the size, the scale is part of the transform and shows without a step: half the depth
    // is now 1, so the face is at 6.
    wall->transform().SetLocalScale({1, 1, 2});
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.0f, 1e-4f);

    box->SetEnabled(false);
    // Nothing else stands on this line within 20 units, so a hit here could only be the wall.
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 20.0f));
    box->SetEnabled(true);
    wall->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 20.0f));
    wall->SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 20.0f));
    Destroy(*wall);
    // Destroy takes effect at the end of a frame, so a frame of no length is run before asking
    // again.
    world.Tick(0.0f);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 20.0f));
}

TEST_F(QueryTest, MovingCollidersAreSeenAtOnceAndRestingOnesFromTheNextStep) {
    auto* wall = world.FindObjectByName("Wall");
    RaycastHit hit;
    world.RunFrames(60, 1.0f / 60);  // the level comes to rest
    wall->transform().SetPosition({0, 1, 7});
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.9f, 1e-4f);  // still where it rested
    // This step takes in the new position and marks the wall as moving, which the last part of the
    // test relies on.
    world.Tick(0.02f);
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.9f, 1e-4f);
    // Having just moved, it is now followed per query.
    wall->transform().SetPosition({0, 1, 8});
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.9f, 1e-4f);
}

// A ball creeping past a ray and a probe sphere in steps far shorter than the margin the
// broadphase fattens moving boxes by: it is proposed long before it is reached, so only the
// exact tests may decide. Every other move is followed by a physics step.
TEST_F(QueryTest, ACreepingColliderIsHitExactlyWhereItIs) {
    auto& ball = Sphere("Ball", {1.6f, 1, 2.5f}, 0.5f, "Door");
    // The turned box is on this layer too, but at z = -5 it is far from both the ray and the
    // probe.
    const uint32_t door = Layers::Bit(L("Door"));
    world.Tick(0.02f);
    for (int i = 0; i <= 13; ++i) {
        // dx runs from 0.65 down to -0.65 in steps of 0.1, so it stays 0.05 clear of the limits
        // 0.5 and 0.6 and rounding cannot tip the strict comparisons.
        const float x = 1.6f + 0.1f * float(i), dx = 2.25f - x;
        ball.transform().SetPosition({x, 1, 2.5f});
        if (i % 2) world.Tick(0.02f);
        RaycastHit hit;
        const bool hitBall = Physics::Raycast({2.25f, 3, 2.5f}, {0, -1, 0}, hit, 5.0f, door);
        ASSERT_EQ(hitBall, std::fabs(dx) < 0.5f) << "ball at x = " << x;
        if (hitBall) {
            // The ray starts 2 above the ball's centre and meets its surface sqrt(r² - dx²) above
            // it. At x = 2.2, dx is 0.05 and the distance is 2 - sqrt(0.2475), about 1.503.
            EXPECT_NEAR(hit.distance, 2.0f - std::sqrt(0.25f - dx * dx), 1e-4f) << "ball at x = " << x;
        }
        // The probe touches while the centres are closer than the two radii together, 0.5 + 0.1.
        EXPECT_EQ(physics().CheckSphere({2.25f, 1, 2.5f}, 0.1f, door), std::fabs(dx) < 0.6f) << "ball at x = " << x;
    }
}

// Queries filter by the layer an object has at the moment of the query: a change of layer
// (the object's own or its parent's, recursively) counts at once, with no physics step between.
TEST_F(QueryTest, ALayerChangeCountsForTheVeryNextQuery) {
    auto* wall = world.FindObjectByName("Wall");
    const uint32_t wallBit = Layers::Bit(L("Wall")), doorBit = Layers::Bit(L("Door"));
    world.RunFrames(60, 1.0f / 60);  // the level comes to rest
    auto hitsWall = [&](uint32_t mask) {
        RaycastHit hit;
        return Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 10.0f, mask) && hit.collider->gameObject().name() == "Wall";
    };
    // A small box at the wall's centre, clear of the floor, so overlaps are checked for the layer
    // as well as rays.
    auto overlapsWall = [&](uint32_t mask) { return physics().CheckBox({0, 1, 5}, Vec3(0.1f), math::kIdentity, mask); };
    ASSERT_TRUE(hitsWall(wallBit));
    ASSERT_FALSE(hitsWall(doorBit));
    wall->SetLayer(L("Door"));
    EXPECT_FALSE(hitsWall(wallBit));
    EXPECT_TRUE(hitsWall(doorBit));
    EXPECT_FALSE(overlapsWall(wallBit));
    EXPECT_TRUE(overlapsWall(doorBit));

    SceneObject& parent = Object("Parent", {0, 0, 0}, "Default");
    // The parent sits unturned at the origin, so the wall stays at z = 5 and only its layer can
    // alter the answers.
    wall->transform().SetParent(&parent.transform());
    parent.SetLayerRecursively(L("Wall"));
    EXPECT_TRUE(hitsWall(wallBit));
    EXPECT_TRUE(overlapsWall(wallBit));
    EXPECT_FALSE(hitsWall(doorBit));
}

// A collider that moves leaves the broadphase's resting tree for a few physics steps and then
// goes back; rays and overlaps must find it after every step on the way, also when its layer
// changes while it is out (a query for a layer nothing moved on walks only the resting tree).
TEST_F(QueryTest, AMovedColliderIsFoundAfterEveryStepUntilItRestsAgain) {
    auto* wall = world.FindObjectByName("Wall");
    const uint32_t wallBit = Layers::Bit(L("Wall")), waterBit = Layers::Bit(L("Water"));
    world.RunFrames(60, 1.0f / 60);  // the level comes to rest
    // Runs the physics's fixed-step phase alone, so each call is one step and the checks can look
    // between steps.
    auto step = [&] { physics().RunPhase(FramePhase::FixedStep, world); };
    // Ray and overlap must both find the wall, and the ray at its present place: for z = 7 it must
    // measure 6.9, so a hit on the old position fails.
    auto found = [&](uint32_t mask, float z) {
        RaycastHit hit;
        const bool ray = Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 20.0f, mask) &&
                         hit.collider->gameObject().name() == "Wall" && std::fabs(hit.distance - (z - 0.1f)) < 1e-4f;
        const bool box = physics().CheckBox({0, 1, z}, Vec3(0.05f), math::kIdentity, mask);
        return ray && box;
    };
    ASSERT_TRUE(found(wallBit, 5.0f));  // at rest (and the layers set up are taken in)
    // The second round starts where the first has left the wall and moves it on from 7 to 8, so a
    // stale position still shows.
    for (const bool changeLayer : {false, true}) {
        const float z = changeLayer ? 8.0f : 7.0f;
        wall->transform().SetPosition({0, 1, z});
        step();  // a resting collider that moved shows from the next step
        // Comes after the step that took in the move, so the layer changes while the wall is out
        // of the resting tree.
        if (changeLayer) wall->SetLayer(L("Water"));
        const uint32_t mask = changeLayer ? waterBit : wallBit;
        // The first check follows the step above directly; each later one has one more step before
        // it.
        for (int i = 0; i < 6; ++i, step())
            EXPECT_TRUE(found(mask, z)) << (changeLayer ? "after a layer change, " : "") << i << " steps later";
    }
}

// A query re-poses only the moved colliders its layer mask can see; the others wait for a
// query that can, which must then see them where they are, also when they changed layer or
// left the world while waiting.
TEST_F(QueryTest, AMovedColliderAQueryCouldNotSeeIsSeenWhereItIsByTheNextThatCan) {
    auto* capsule = world.FindObjectByName("Capsule");
    const uint32_t ai = Layers::Bit(L("AI")), wall = Layers::Bit(L("Wall")), door = Layers::Bit(L("Door"));
    world.RunFrames(60, 1.0f / 60);
    capsule->transform().SetPosition({-5, 1, 1});
    world.Tick(0.02f);  // now it counts as moving and is followed per query
    // Shoots along X at the given z. The capsule's radius is 0.5, so a ray one unit off its z
    // misses, which tells its new place from its old one.
    auto hitAt = [&](uint32_t mask, float z) {
        RaycastHit hit;
        return Physics::Raycast({-8, 1, z}, {1, 0, 0}, hit, 10.0f, mask) && hit.collider->gameObject().name() == "Capsule";
    };
    capsule->transform().SetPosition({-5, 1, 2});
    // Must come between the move and the query that can see the capsule, since this is the query
    // that leaves the move waiting.
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 10.0f, wall));  // cannot see the capsule
    EXPECT_TRUE(hitAt(ai, 2.0f));
    EXPECT_FALSE(hitAt(ai, 1.0f));

    capsule->transform().SetPosition({-5, 1, 3});
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 10.0f, wall));
    // The waiting capsule must now answer to its new layer and at its new place, both without a
    // step.
    capsule->SetLayer(L("Door"));
    EXPECT_TRUE(hitAt(door, 3.0f));
    EXPECT_FALSE(hitAt(door, 2.0f));

    capsule->transform().SetPosition({-5, 1, 4});
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 10.0f, wall));
    capsule->GetComponent<CapsuleCollider>()->SetEnabled(false);  // leaves while waiting
    // All layers are asked, so the capsule is missing because it was disabled and not because of
    // the mask; the next line asks at an earlier place, where no trace may remain.
    EXPECT_FALSE(hitAt(kAllLayers, 4.0f));
    EXPECT_FALSE(hitAt(door, 3.0f));
}

TEST_F(QueryTest, ACollidersFieldsSetRightAfterAddingItAreSeenAtOnce) {
    auto& post = Object("Post", {0, 1, 2}, "Wall").AddComponent<BoxCollider>();
    // Set after the component was added and with no step before the ray, unlike a later size
    // change, which waits for one. The post's face is at 2 - 2 / 2 = 1, in front of the wall.
    post.size = {1, 2, 2};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &post);
    EXPECT_NEAR(hit.distance, 1.0f, 1e-4f);
}

TEST_F(QueryTest, ChildCollidersReportTheNearestRigidbodyAbove) {
    auto& parent = Object("Body", {0, 0, 20});
    auto& body = parent.AddComponent<Rigidbody>();
    auto& child = Object("Hand", {0, 0, 20});
    // The hand has no body of its own, so the search must go up to the parent; the wall, with none
    // above it, gives null.
    child.transform().SetParent(&parent.transform());
    auto& hand = child.AddComponent<SphereCollider>();
    EXPECT_EQ(hand.attachedRigidbody(), &body);
    EXPECT_EQ(world.FindObjectByName("Wall")->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
}

TEST(Layers, NamesMapToTheirFixedNumbers) {
    // Masks are built from these numbers as bits, so a changed number changes what existing masks
    // select.
    const std::pair<const char*, int> table[] = {{"Default", 0}, {"Water", 4}, {"Player", 8}, {"PlayerTrigger", 9},
                                                 {"AI", 10}, {"AITrigger", 11}, {"Invisible", 12}, {"Floor", 13},
                                                 {"Wall", 14}, {"Door", 15}, {"Victim", 16}};
    for (auto [name, number] : table) {
        EXPECT_EQ(Layers::NameToLayer(name), number) << name;
        EXPECT_EQ(Layers::LayerToName(number), name);
    }
    // Names are matched by case, and an unknown one gives -1; a number without a name gives an
    // empty string.
    EXPECT_EQ(Layers::NameToLayer("wall"), -1);
    EXPECT_EQ(Layers::LayerToName(3), "");
    EXPECT_EQ(Layers::GetMask({"Wall", "Door"}), (1u << 14) | (1u << 15));
    LogCapture log;
    // An unknown name adds no bit and is reported in the log, while the known names still count.
    EXPECT_EQ(Layers::GetMask({"Floor", "Lava"}), 1u << 13);
    EXPECT_TRUE(log.Contains("Lava"));
}

TEST(Layers, IgnoringAPairIsSymmetricAndGlobalUntilReset) {
    Physics::IgnoreLayerCollision(8, 14);
    // Set as (8, 14) and read as (14, 8), and further down lifted in the swapped order too.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(14, 8));
    // Layer 8 still collides with every layer but 14, so just that bit is clear.
    EXPECT_EQ(Physics::GetLayerCollisionMask(8), ~(1u << 14));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 15));
    Physics::IgnoreLayerCollision(14, 8, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 14));
    LogCapture log;
    // Layers are bits of a 32-bit mask, so 40 has no place in the matrix; the call must log that.
    Physics::IgnoreLayerCollision(40, 1);
    EXPECT_TRUE(log.Contains("out of range"));
    // The matrix is shared by all worlds, so a pair left ignored here would carry over into tests
    // that run later.
    Physics::ResetLayerCollisionMatrix();
}

}  // namespace
}  // namespace physics_test
