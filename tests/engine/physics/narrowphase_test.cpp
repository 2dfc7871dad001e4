/*
 * Checks the capsule against box overlap test directly on shapes, without a world. Capsule and Box
 * fill in WorldShape values from end points and half extents. One test uses hand-placed cases with
 * known gaps, and the other generates shapes and compares the answer with a brute-force distance
 * from SampledDistance. Both rest on the same rule: the shapes touch when the capsule's inner
 * segment comes within its radius of the box.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/detail/Narrowphase.h"

namespace physics_test {
namespace {

using namespace engine;
using engine::physics::detail::OverlapShapes;
using engine::physics::detail::ShapeKind;
using engine::physics::detail::WorldShape;

// a and b are the ends of the inner segment, so the round caps reach a further radius beyond them.
WorldShape Capsule(Vec3 a, Vec3 b, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Capsule;
    s.center = (a + b) * 0.5f;
    const float len = glm::length(b - a);
    // Equal end points would divide by zero and give a NaN axis; any unit vector will do there,
    // since the half segment is zero.
    s.axis = len > 0.0f ? (b - a) / len : Vec3(0, 1, 0);
    s.halfSegment = 0.5f * len;
    s.radius = radius;
    return s;
}

WorldShape Box(Vec3 center, Vec3 halfExtents, Quat rotation = Quat(1, 0, 0, 0)) {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.center = center;
    s.halfExtents = halfExtents;
    s.rotation = rotation;
    return s;
}

// Distance from the capsule's segment to the box, from many points along the segment.
float SampledDistance(const WorldShape& capsule, const WorldShape& box) {
    const Vec3 a = capsule.center - capsule.axis * capsule.halfSegment;
    const Vec3 b = capsule.center + capsule.axis * capsule.halfSegment;
    float best = 1e30f;
    for (int i = 0; i <= 4000; ++i) {
        // The conjugate undoes the box's rotation, so the box becomes axis-aligned around the
        // origin and clamping yields its nearest point. A point inside clamps to itself and gives
        // distance 0.
        const Vec3 p = glm::conjugate(box.rotation) * (a + (b - a) * (i / 4000.0f) - box.center);
        const Vec3 out = p - glm::clamp(p, -box.halfExtents, box.halfExtents);
        best = std::min(best, glm::length(out));
    }
    return best;
}

TEST(CapsuleBoxOverlap, TouchesExactlyWhereTheSegmentComesWithinTheRadius) {
    const Quat yaw30 = glm::angleAxis(glm::radians(30.0f), Vec3(0, 1, 0));
    struct Case {
        const char* what;
        WorldShape capsule, box;
        int expected;
    };
    const WorldShape unit = Box({0, 0, 0}, {1, 1, 1});
    // Expected values come from the gap to the box. The first capsule is 1.6 - 1 = 0.6 from the
    // face with radius 0.5, so it is apart; at 1.4 the gap is 0.4 and it touches. The skew one
    // stays at y = 2, a full 1 above the top, so 0.9 falls short. The one on the corner is 0.3 *
    // sqrt(3) = 0.52 away, just within 0.53.
    const Case cases[] = {
        {"standing beside a face, apart", Capsule({1.6f, -0.5f, 0}, {1.6f, 0.5f, 0}, 0.5f), unit, 0},
        {"standing beside a face, touching", Capsule({1.4f, -0.5f, 0}, {1.4f, 0.5f, 0}, 0.5f), unit, 1},
        {"lying across the top", Capsule({-3, 1.3f, 0}, {3, 1.3f, 0}, 0.4f), unit, 1},
        {"passing through", Capsule({-3, 0, 0}, {3, 0, 0}, 0.01f), unit, 1},
        {"inside", Capsule({0, -0.2f, 0}, {0, 0.2f, 0}, 0.1f), unit, 1},
        {"near an edge, diagonal gap 0.707", Capsule({1.5f, -3, 1.5f}, {1.5f, 3, 1.5f}, 0.69f), unit, 0},
        {"near an edge, within", Capsule({1.5f, -3, 1.5f}, {1.5f, 3, 1.5f}, 0.72f), unit, 1},
        {"skew past a corner", Capsule({2, 2, -1}, {-1, 2, 2}, 0.9f), unit, 0},
        {"clear of a turned box", Capsule({1.3f, -1, 0.6f}, {1.3f, 1, 0.6f}, 0.2f),
         Box({0, 0, 0}, {1, 1, 0.2f}, yaw30), 0},
        {"a sphere-like capsule on a corner", Capsule({1.3f, 1.3f, 1.3f}, {1.3f, 1.3f, 1.3f}, 0.53f), unit, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OverlapShapes(c.capsule, c.box), c.expected);
        EXPECT_EQ(OverlapShapes(c.box, c.capsule), c.expected);  // either order
    }
}

TEST(CapsuleBoxOverlap, AgreesWithTheDistanceMeasuredAlongTheSegment) {
    // The fixed seed repeats the same shapes on each run, so the traced index i identifies a
    // failing one.
    Random random(5);
    int checked = 0;
    for (int i = 0; i < 400; ++i) {
        const Vec3 a{random.Range(-3.0f, 3.0f), random.Range(-3.0f, 3.0f), random.Range(-3.0f, 3.0f)};
        const Vec3 b = a + Vec3(random.Range(-2.0f, 2.0f), random.Range(-2.0f, 2.0f), random.Range(-2.0f, 2.0f));
        // The axis has a y of 1 before normalising, so it can't be a zero vector.
        const Quat turn = glm::angleAxis(random.Range(0.0f, 6.28f),
                                         glm::normalize(Vec3(random.Range(-1.0f, 1.0f), 1.0f, random.Range(-1.0f, 1.0f))));
        const WorldShape box = Box({random.Range(-0.5f, 0.5f), 0, 0},
                                   {random.Range(0.1f, 1.5f), random.Range(0.1f, 1.5f), random.Range(0.1f, 1.5f)}, turn);
        // The radius of 1 plays no part here, as only the segment is measured.
        const float d = SampledDistance(Capsule(a, b, 1.0f), box);
        if (d < 0.02f) continue;  // touching or inside: no gap to straddle
        ++checked;
        SCOPED_TRACE(i);
        // The segment is at most 3.47 long, so samples lie less than 0.001 apart. That error is
        // far below the 0.01 margin, so one radius must touch and the other must not.
        EXPECT_EQ(OverlapShapes(Capsule(a, b, d + 0.01f), box), 1);
        EXPECT_EQ(OverlapShapes(Capsule(a, b, d - 0.01f), box), 0);
    }
    // Guards against the skip above leaving too few shapes for the test to mean anything.
    EXPECT_GT(checked, 200);
}

}  // namespace
}  // namespace physics_test
