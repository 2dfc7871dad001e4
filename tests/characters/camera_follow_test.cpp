// CameraFollowPlayer: exponential smoothing toward target + offset after all updates.
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "characters/CameraFollowPlayer.h"

using engine::Vec3;

namespace {

struct FollowCase {
    const char* name;
    float frameTime;
    float fraction;  // of the remaining distance covered in one frame
};

class CameraFollowTest : public ::testing::TestWithParam<FollowCase> {};

// The expected fraction is ten times the frame time, capped at 1: 1/60 s gives 1/6, while 0.25 s
// would give 2.5 and overshoot without the cap.
TEST_P(CameraFollowTest, CoversTheFrameTimesTenthsOfTheRemainingDistance) {
    const FollowCase& c = GetParam();
    TestWorld t;
    t.frameTime = c.frameTime;
    auto& target = t.world.CreateObject("Target");
    target.transform().SetPosition({4, 0, 10});
    auto& listener = t.world.CreateObject("Listener");
    auto& camera = t.world.CreateObject("Camera");
    auto& follow = camera.AddComponent<CameraFollowPlayer>();
    follow.SetTarget(target, {0, 18, -6});
    follow.audioListenerTransform = listener;

    // Target (4, 0, 10) plus offset (0, 18, -6). The camera starts at the origin, so the first
    // distance is the goal's length, about 18.87; at 1/6 a frame it drops to about 15.72.
    const Vec3 goal(4, 18, 4);
    t.Step();
    EXPECT_NEAR(glm::distance(camera.transform().position(), goal), (1.0f - c.fraction) * glm::length(goal), 1e-3f);
    // The listener sits on the target itself after one frame, with neither offset nor smoothing.
    EXPECT_EQ(listener.transform().position(), Vec3(4, 0, 10));
    // Measuring again from the remaining distance tells exponential smoothing from a constant
    // speed, which would pass the first check too.
    const float before = glm::distance(camera.transform().position(), goal);
    t.Step();
    EXPECT_NEAR(glm::distance(camera.transform().position(), goal), (1.0f - c.fraction) * before, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraFollowTest,
                         ::testing::Values(FollowCase{"SixtyFramesASecondCoverOneSixth", 1.0f / 60.0f, 1.0f / 6.0f},
                                           FollowCase{"ThirtyFramesASecondCoverOneThird", 1.0f / 30.0f, 1.0f / 3.0f},
                                           FollowCase{"ATenthOfASecondJumpsThere", 0.1f, 1.0f},
                                           FollowCase{"LongerFramesJumpThereToo", 0.25f, 1.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(CameraFollow, ADisabledFollowOrAMissingTargetLeavesTheCameraWhereItIs) {
    TestWorld t;
    auto& camera = t.world.CreateObject("Camera");
    camera.transform().SetPosition({1, 2, 3});
    auto& follow = camera.AddComponent<CameraFollowPlayer>();
    t.Step();  // no target yet
    EXPECT_EQ(camera.transform().position(), Vec3(1, 2, 3));
    auto& target = t.world.CreateObject("Target");
    follow.SetTarget(target, {0, 5, 0});
    // The target is valid here, so being disabled is what must hold the camera still.
    follow.SetEnabled(false);
    t.Step();
    EXPECT_EQ(camera.transform().position(), Vec3(1, 2, 3));
    engine::Destroy(target);
    t.Step();  // gone at the end of this frame
    // Enabled again once the target is gone, so the missing target is now the sole reason to stay.
    follow.SetEnabled(true);
    t.RunFor(0.1);
    EXPECT_EQ(camera.transform().position(), Vec3(1, 2, 3));
}

}  // namespace
