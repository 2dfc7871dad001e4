// DrawColliders: every collider kind drawn where the queries see it, triggers apart, the
// layer mask, and nothing while the debug overlay is off.
#include <algorithm>
#include <cmath>
#include <functional>

#include "PhysicsFixture.h"
#include "engine/render/DebugDraw.h"

using namespace physics_test;
using engine::render::DebugDraw;

namespace {

// Distance from p to the segment a-b.
float SegmentDistance(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::distance(p, a + ab * t);
}

struct ShapeCase {
    const char* name;
    int lines;                                         // wire lines of the shape
    std::function<void(SceneObject&)> add;  // adds the collider to the object
    std::function<bool(const Vec3&)> onShape;          // an end of a line lies on the drawn shape
};

class ColliderDrawTest : public PhysicsTest {
protected:
    DebugDraw& draw = world.GetSystem<DebugDraw>();
};

}  // namespace

TEST_F(ColliderDrawTest, EachKindIsDrawnOnItsWorldShape) {
    // The object stands at (4, 1, -2), turned 90 degrees about Y and scaled by 2 along its X.
    const Vec3 at{4, 1, -2};
    const Quat turn = math::FromEuler({0, 90, 0});
    auto tri = std::make_shared<TriangleMesh>();
    tri->vertices = {{-1, 0, -1}, {1, 0, -1}, {0, 0.5f, 1}};
    tri->indices = {0, 1, 2};
    const ShapeCase cases[] = {
        {"box", 12,
         [](SceneObject& o) { o.AddComponentWith<BoxCollider>([](BoxCollider& b) { b.size = {1, 2, 3}; }); },
         [&](const Vec3& p) {
             // Scaled x = 2 along the object's X, which the turn lays along world -Z.
             const Vec3 local = glm::inverse(turn) * (p - at);
             return std::abs(std::abs(local.x) - 1.0f) < 1e-3f && std::abs(std::abs(local.y) - 1.0f) < 1e-3f &&
                    std::abs(std::abs(local.z) - 1.5f) < 1e-3f;
         }},
        {"sphere", 48,
         [](SceneObject& o) { o.AddComponentWith<SphereCollider>([](SphereCollider& s) { s.radius = 0.5f; }); },
         // A sphere takes the largest scale: radius 1.
         [&](const Vec3& p) { return std::abs(glm::distance(p, at) - 1.0f) < 1e-3f; }},
        {"capsule", 36,
         [](SceneObject& o) {
             o.AddComponentWith<CapsuleCollider>([](CapsuleCollider& c) {
                 c.radius = 0.25f;
                 c.height = 2.0f;
             });
         },
         [&](const Vec3& p) {
             // Radius 0.5 after the scale, caps' centres 0.5 from the middle along Y.
             return std::abs(SegmentDistance(p, at + Vec3(0, -0.5f, 0), at + Vec3(0, 0.5f, 0)) - 0.5f) < 1e-3f;
         }},
        {"mesh", 12,
         [&](SceneObject& o) { o.AddComponentWith<MeshCollider>([&](MeshCollider& m) { m.mesh = tri; }); },
         [&](const Vec3& p) {
             // The box round the turned, scaled triangle: x in [3, 5], z in [-4, 0], y in [1, 1.5].
             auto near = [](float v, float a, float b) { return std::abs(v - a) < 0.05f || std::abs(v - b) < 0.05f; };
             return near(p.x, 3, 5) && near(p.y, 1, 1.5f) && near(p.z, -4, 0);
         }},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = world.CreateObject(c.name);
        o.transform().SetPositionAndRotation(at, turn);
        o.transform().SetLocalScale({2, 1, 1});
        c.add(o);
        physics().SyncTransforms();
        draw.Clear();
        draw.enabled = true;
        EXPECT_EQ(DrawColliders(physics(), draw), 1);
        ASSERT_EQ(draw.lines().size(), static_cast<size_t>(c.lines));
        for (const auto& l : draw.lines()) {
            EXPECT_TRUE(c.onShape(l.a)) << l.a.x << " " << l.a.y << " " << l.a.z;
            EXPECT_TRUE(c.onShape(l.b)) << l.b.x << " " << l.b.y << " " << l.b.z;
        }
        o.SetActive(false);  // its collider leaves the physics for the next case
    }
}

TEST_F(ColliderDrawTest, TriggersTakeTheirOwnColourAndTheMaskChoosesLayers) {
    Box("Wall", {0, 0, 0}, {1, 1, 1}, "Wall");
    Box("Coin", {3, 0, 0}, {1, 1, 1}, "Default", math::kIdentity, /*trigger=*/true);
    physics().SyncTransforms();
    draw.enabled = true;
    const ColliderDrawColors colors;
    EXPECT_EQ(DrawColliders(physics(), draw), 2);
    ASSERT_EQ(draw.lines().size(), 24u);
    int solid = 0, trigger = 0;
    for (const auto& l : draw.lines()) {
        if (l.color == colors.solid) ++solid;
        if (l.color == colors.trigger) ++trigger;
    }
    EXPECT_EQ(solid, 12);
    EXPECT_EQ(trigger, 12);
    EXPECT_NE(colors.solid, colors.trigger);

    draw.Clear();
    EXPECT_EQ(DrawColliders(physics(), draw, Layers::GetMask({"Wall"})), 1);
    EXPECT_EQ(draw.lines().size(), 12u);
}

TEST_F(ColliderDrawTest, NothingIsDrawnWhileTheViewIsOffOrForUnregisteredColliders) {
    Box("Wall", {0, 0, 0}, {1, 1, 1}, "Wall");
    BoxCollider& off = Box("Off", {3, 0, 0}, {1, 1, 1});
    off.SetEnabled(false);
    physics().SyncTransforms();
    EXPECT_EQ(DrawColliders(physics(), draw), 0);
    EXPECT_TRUE(draw.lines().empty());
    draw.enabled = true;
    EXPECT_EQ(DrawColliders(physics(), draw), 1) << "a disabled collider is not drawn";
}
