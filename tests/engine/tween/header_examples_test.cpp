// The usage example in engine/tween/Tween.h's top comment, as code that runs: a door moved
// after a delay, and a glow pulsing on a component until the component kills its tweens.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

struct Glow : Component {
    float glow = 0;
    tween::Tween pulse;

    void StartPulse() {
        using namespace engine::tween;
        pulse = To([&] { return glow; }, [&](float v) { glow = v; }, 1.0f, 0.3f)
                    .SetLoops(-1, LoopType::Yoyo).SetTarget(*this);
    }
    void StopPulse() { tween::KillTweensOf(*this); }
};

}  // namespace

TEST(TweenHeaderExamples, MoveAfterADelayAndAnEndlessPulse) {
    World world;
    using namespace engine::tween;
    SceneObject& door = world.CreateObject("Door");
    Move(door.transform(), {0, 3, 0}, 0.5f).SetEase(Ease::InOutSine).SetDelay(1.0f);
    auto& glow = world.CreateObject("Glow").AddComponent<Glow>();
    glow.StartPulse();

    world.RunFrames(30, 1.0f / 60);
    EXPECT_EQ(door.transform().position(), Vec3(0)) << "still in its delay";
    world.RunFrames(60, 1.0f / 60);
    EXPECT_NEAR(door.transform().position().y, 3.0f, 1e-4f);

    EXPECT_TRUE(glow.pulse.IsActive()) << "endless loops";
    EXPECT_GT(glow.glow, 0.0f);
    glow.StopPulse();
    EXPECT_FALSE(glow.pulse.IsActive()) << "pulse.IsActive() is false afterwards";
}
