// Headings, Euler order and the angle helpers.
#include <gtest/gtest.h>

#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

// Checks the rotation and angle helpers against values worked out by hand, and the random ranges
// by drawing many samples. Vectors are compared per component with a small tolerance, because
// rotations computed in floats seldom give an exact 0 or 1.
void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(Headings, ZeroFacesPlusZAndNinetyFacesPlusX) {
    ExpectNear(math::FromHeading(0) * math::kForward, {0, 0, 1});
    ExpectNear(math::FromHeading(90) * math::kForward, {1, 0, 0});
    ExpectNear(math::FromHeading(-90) * math::kForward, {-1, 0, 0});
    EXPECT_NEAR(math::HeadingOf({1, 0, 0}), 90.0f, 1e-4f);
    EXPECT_NEAR(math::HeadingOf({0, 0, -1}), 180.0f, 1e-4f);
    // Headings come back as positive angles: this is 270, though -90 names the same direction.
    EXPECT_NEAR(math::HeadingOf({-1, 0, 0}), 270.0f, 1e-4f);
}

TEST(Euler, AnglesApplyZThenXThenY) {
    // Z 90 turns +X to +Y, then X 90 turns +Y to +Z, then Y 90 turns +Z to +X.
    ExpectNear(math::FromEuler({90, 90, 90}) * math::kRight, {1, 0, 0});
    // X stays within 90 degrees either way, where the angles can be recovered uniquely. Y is 200
    // so that an answer of -160 would fail.
    Vec3 angles{30, 200, 10};
    Vec3 back = math::ToEuler(math::FromEuler(angles));
    ExpectNear(back, angles);
}

TEST(Angles, DeltaAngleIsShortestAndSigned) {
    struct Case { float from, to, delta; };
    // Whole turns are taken off: 10 to 350 is 340, which becomes -20. An exact half turn is +180
    // in either direction.
    for (Case c : {Case{10, 350, -20}, Case{350, 10, 20}, Case{0, 180, 180}, Case{90, -90, 180}, Case{-720, 45, 45}})
        EXPECT_NEAR(math::DeltaAngle(c.from, c.to), c.delta, 1e-4f) << c.from << " -> " << c.to;
}

TEST(Angles, InterpolationFactorsAreClamped) {
    EXPECT_FLOAT_EQ(math::ClampedFactor(10.0f, 0.2f), 1.0f);
    EXPECT_FLOAT_EQ(math::ClampedFactor(10.0f, 1.0f / 60), 1.0f / 6);
    EXPECT_FLOAT_EQ(math::ClampedFactor(-1.0f, 1.0f), 0.0f);
    // Goes the short way, 350 + 0.5 * 20, and the result is not wrapped back to 0.
    EXPECT_NEAR(math::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
}

TEST(RandomRanges, FloatRangesIncludeBothEndsAndIntRangesExcludeTheMaximum) {
    Random r(42);
    bool sawMax = false;
    for (int i = 0; i < 20000; ++i) {
        int v = r.Range(0, 5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        float f = r.Range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
        Vec2 p = r.InsideUnitCircle();
        ASSERT_LE(glm::dot(p, p), 1.0f);
        sawMax |= v == 4;
    }
    EXPECT_TRUE(sawMax);
    // An empty range gives its lower bound.
    EXPECT_EQ(r.Range(3, 3), 3);
    Random a(7), b(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.NextU64(), b.NextU64());
}

}  // namespace
