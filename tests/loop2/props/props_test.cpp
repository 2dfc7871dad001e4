/*
 * Moves doors and coins through simulated time and compares their motion with values worked out by
 * hand. The door tests put a capsule near the leaf, advance by physics steps and read the yaw.
 * While the capsule is within reach the door is held at its pushed angle, and once it is sent far
 * off the door swings around rest with an amplitude that fades per step. The coin tests advance by
 * frames and seconds instead, and follow the spin, the collection and the shrinking.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "TestWorld.h"
#include "engine/core/World.h"
#include "engine/physics/physics.h"
#include "engine/tween/Tween.h"
#include "loop2/layers/LayerUtils.h"
#include "loop2/props/props.h"

using engine::Vec3;
using Game::DoorView;

namespace {

// A door leaf 2 long hinged at the origin along +X at rest (yaw 0), its box a trigger, and a
// unit capsule that can be placed anywhere.
struct DoorFixture {
    explicit DoorFixture(float angleOffset, float speedFading = 0.97f) {
        auto& leaf = t.world.CreateObject("Door");
        auto& box = leaf.AddComponentWith<engine::physics::BoxCollider>([](engine::physics::BoxCollider& b) {
            b.size = {2.0f, 1.0f, 0.1f};
            b.center = {1.0f, 0.5f, 0.0f};
            b.isTrigger = true;
        });
        door = &leaf.AddComponentWith<DoorView>([&](DoorView& d) {
            d.Configure({.box = &box, .angleOffset = angleOffset, .lerpFactor = 6.0f, .speedFading = speedFading});
        });
        // The handler captures this, so the fixture must stay at one address while the door can
        // raise the event.
        door->COLLISION += Utils::Action<engine::physics::Collider&>([this](engine::physics::Collider& c) {
            ++pushes;
            pusher = &c;
        });
        auto& u = t.world.CreateObject("Unit");
        u.SetLayer(Game::Utilities::LayerUtils::GetVictimLayer(true));
        unit = &u.AddComponentWith<engine::physics::CapsuleCollider>([](engine::physics::CapsuleCollider& c) {
            c.radius = 0.3f;
            c.height = 2.0f;
            c.center = {0.0f, 1.0f, 0.0f};
        });
        // Far out of reach, so the door stays at rest until a test places the unit.
        Place({20.0f, 20.0f});
    }
    // The second planar coordinate is world z; the unit stays on the ground at y 0.
    void Place(engine::Vec2 at) { unit->transform().SetPosition({at.x, 0.0f, at.y}); }
    // Frames until exactly n more physics steps ran.
    void Steps(int n) {
        // Frames cannot simply be counted, since one shorter than a physics step may run none. The
        // count lands exactly on the target as long as a frame runs at most one step.
        const uint64_t target = t.world.time().fixedStepCount + static_cast<uint64_t>(n);
        while (t.world.time().fixedStepCount < target) t.Step();
    }
    // The door's yaw in (-180, 180].
    float Yaw() const { return engine::math::DeltaAngle(0.0f, door->transform().eulerAngles().y); }

    TestWorld t;
    DoorView* door = nullptr;
    engine::physics::CapsuleCollider* unit = nullptr;
    int pushes = 0;
    engine::physics::Collider* pusher = nullptr;
};

// The unit's angle seen from the hinge is atan(0.1 / 1) = 5.7106 degrees, so an offset of 30 gives
// 30 - 5.7106 = 24.2894. An offset of 120 would give 114.29 and is cut to 90. A unit on the other
// side mirrors the sign.
struct PushCase {
    const char* name;
    engine::Vec2 unit;
    float angleOffset;
    float yaw;  // expected yaw after the push
};

class DoorPush : public testing::TestWithParam<PushCase> {};

// A unit 0.1 beside the door line at x = 1: phi = +-5.71 degrees; the door points the offset
// past it, away from the unit's side, at most 90 degrees from rest.
TEST_P(DoorPush, OpensAwayFromTheUnitWithinNinetyDegrees) {
    const PushCase& c = GetParam();
    DoorFixture f(c.angleOffset);
    f.Place(c.unit);
    f.Steps(1);
    EXPECT_NEAR(f.Yaw(), c.yaw, 0.01f);
    EXPECT_EQ(f.pushes, 1);
    EXPECT_EQ(f.pusher, f.unit);
    f.Steps(5);
    EXPECT_NEAR(f.Yaw(), c.yaw, 0.01f) << "held open while the unit is within reach";
}

INSTANTIATE_TEST_SUITE_P(Cases, DoorPush,
                         testing::Values(PushCase{"FromTheFront", {1.0f, 0.1f}, 30.0f, 24.2894f},
                                         PushCase{"FromBehind", {1.0f, -0.1f}, 30.0f, -24.2894f},
                                         PushCase{"FromTheFrontBeyondTheLimit", {1.0f, 0.1f}, 120.0f, 90.0f},
                                         PushCase{"FromBehindBeyondTheLimit", {1.0f, -0.1f}, 120.0f, -90.0f}),
                         [](const testing::TestParamInfo<PushCase>& test) { return std::string(test.param.name); });

TEST(DoorView, StartsItsSwingFromThePushedPositionWithoutAJump) {
    DoorFixture f(30.0f);
    f.Place({1.0f, 0.1f});
    f.Steps(1);
    const float pushed = f.Yaw();
    f.Place({1.5f, 2.0f});  // 2.5 from the hinge: inside the reach of 2 + 0.8
    // At 2.5 a capsule of radius 0.3 cannot touch a leaf 2 long, so it is the reach measured from
    // the hinge that holds the door, not contact.
    f.Steps(3);
    EXPECT_FLOAT_EQ(f.Yaw(), pushed);
    f.Place({20.0f, 20.0f});
    f.Steps(1);
    // The first free step turns to amplitude * cos(lerpFactor * step time): 24.2894 * cos(0.12) =
    // 24.115. That is a drop of about 0.17 degrees, well inside the 0.5 allowed below.
    EXPECT_NEAR(f.Yaw(), pushed * std::cos(6.0f * 0.02f), 1e-3f);
    EXPECT_LT(std::fabs(f.Yaw() - pushed), 0.5f);
}

// The deflection has the opposite sign to the yaw here: a door pushed to +24.2894 reads -24.2894.
// It is already multiplied by the fading after one swinging step, hence 0 for fading 0.
struct FadingCase {
    float fading;
    float amplitudeAfter200Steps;  // the largest |yaw| over the steps 200 to 300
    float deflectionAfterOneSwing;
};

class DoorFading : public testing::TestWithParam<FadingCase> {};

TEST_P(DoorFading, DecaysItsAmplitudeByTheFadingPerStep) {
    const FadingCase& c = GetParam();
    DoorFixture f(30.0f, c.fading);
    f.Place({1.0f, 0.1f});
    f.Steps(1);
    f.Place({20.0f, 20.0f});
    f.Steps(1);
    EXPECT_NEAR(f.door->deflection(), c.deflectionAfterOneSwing, 1e-4f);
    f.Steps(199);
    float largest = 0.0f;
    // A swing takes 2 * pi / 6 s, about 52 steps of 0.02 s, so 100 steps hold several peaks. A
    // sample misses a peak by at most 0.06 rad, which costs 24.2894 * (1 - cos(0.06)) = 0.044 and
    // explains the tolerance of 0.05.
    for (int i = 0; i < 100; ++i) {
        f.Steps(1);
        largest = std::max(largest, std::fabs(f.Yaw()));
    }
    EXPECT_NEAR(largest, c.amplitudeAfter200Steps, 0.05f);
}

// Fading 1 swings forever with the pushed amplitude; fading 0 leaves no amplitude after the
// first swinging step, which still shows the pushed position once (it turns by the amplitude
// it had), and the door is at rest from the next step on.
INSTANTIATE_TEST_SUITE_P(Cases, DoorFading,
                         testing::Values(FadingCase{1.0f, 24.2894f, -24.2894f}, FadingCase{0.0f, 0.0f, 0.0f}));

TEST(DoorView, WithFadingZeroComesToRestOnTheSecondSwingingStepAndStays) {
    DoorFixture f(30.0f, 0.0f);
    f.Place({1.0f, 0.1f});
    f.Steps(1);
    f.Place({20.0f, 20.0f});
    f.Steps(1);
    EXPECT_GT(std::fabs(f.Yaw()), 20.0f);
    for (int i = 0; i < 10; ++i) {
        f.Steps(1);
        EXPECT_NEAR(f.Yaw(), 0.0f, 1e-4f);
    }
}

TEST(DoorView, DirectionPointByTheLineTellsTheSides) {
    const Vec3 s{0, 0, 0}, e{2, 0, 0};
    // The height of 5 has no effect; only x and z decide the side.
    EXPECT_EQ(DoorView::DirectionPointByTheLine({1, 5, 1}, s, e), -1);
    EXPECT_EQ(DoorView::DirectionPointByTheLine({1, 0, -1}, s, e), 1);
    // The point lies past the end at x = 2, so the line is treated as endless.
    EXPECT_EQ(DoorView::DirectionPointByTheLine({3, 0, 0}, s, e), 1) << "on the line counts as the positive side";
}

TEST(CoinView, SpinsEveryFrameUntilCollectedThenShrinksToZero) {
    TestWorld t;
    auto& coin = t.world.CreateObject("Coin").AddComponent<Game::CoinView>();
    t.Step();
    const engine::Quat afterOne = coin.transform().localRotation();
    EXPECT_GT(engine::math::AngleBetween(afterOne, engine::math::kIdentity), 1.0f);
    t.Step();
    EXPECT_NEAR(engine::math::AngleBetween(coin.transform().localRotation(), afterOne),
                engine::math::AngleBetween(afterOne, engine::math::kIdentity), 0.01f)
        << "the same turn each frame";

    coin.Collect();
    EXPECT_FALSE(coin.IsCollectable());
    // The rotation must be frozen from here on, so collecting ends the spin at once.
    const engine::Quat collected = coin.transform().localRotation();
    t.RunFor(0.5);
    EXPECT_EQ(coin.transform().localRotation(), collected);
    EXPECT_NE(coin.transform().localScale(), Vec3(1.0f)) << "shaking";
    // 1.35 s after Collect in total, by which time the scale must be exactly zero.
    t.RunFor(0.85);
    EXPECT_EQ(coin.transform().localScale(), Vec3(0.0f));
    EXPECT_FALSE(coin.gameObject().IsDestroying()) << "the coin stays in the scene at scale zero";
}

TEST(CoinView, TwoCoinsCollectedInTheSameFrameBothDisappear) {
    TestWorld t;
    auto& a = t.world.CreateObject("A").AddComponent<Game::CoinView>();
    // A different Value must make no difference to how the coin disappears.
    auto& b = t.world.CreateObject("B").AddComponentWith<Game::CoinView>([](Game::CoinView& c) { c.Value = 5; });
    t.Step();
    a.Collect();
    b.Collect();
    t.RunFor(1.4);
    EXPECT_EQ(a.transform().localScale(), Vec3(0.0f));
    EXPECT_EQ(b.transform().localScale(), Vec3(0.0f));
    EXPECT_FALSE(a.IsCollectable());
    EXPECT_FALSE(b.IsCollectable());
}

}  // namespace
