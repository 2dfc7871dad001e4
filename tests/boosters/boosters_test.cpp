// Boosters: the timed changes they make, what overlapping runs restore, and what Stop leaves.
#include <functional>

#include "PlayFixture.h"
#include "characters/MovingEffect.h"
#include "characters/SpeedBoostEffect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"

using engine::Vec3;

namespace {

// The player's character of either kind, seen through what the speed booster touches.
struct SpeedPlayer {
    engine::Component* controller = nullptr;
    // Reads the controller's current value at each call, not a copy from the time of creation.
    std::function<float()> multiplier;
    SpeedBoostEffect* effect = nullptr;
};

// The parameter picks the kind of player, so each TEST_P body runs once for a hider and once for a
// seeker.
class SpeedBoostTest : public PlayTest, public ::testing::WithParamInterface<bool /*seeker*/> {
protected:
    // Hides the fixture's template of the same name in this class only; AddSeeker and AddHider
    // still call the template to add the controls.
    SpeedPlayer MakePlayer(bool seeker) {
        SpeedPlayer p;
        if (seeker) {
            Seeker& s = AddSeeker(Vec3(0.0f), true);
            // c refers to the controller in the scene, so the lambda that captures it stays valid
            // after this method returns, as long as that object lives.
            auto& c = ControllerOf(s);
            p = {&c, [&c] { return c.speedMultiplier; }, s.gameObject().GetComponent<SpeedBoostEffect>()};
        } else {
            Hider& h = AddHider(Vec3(0.0f), true);
            auto& c = ControllerOf(h);
            // A hider's effect is on the object of its movingEffect, a seeker's on the character's
            // own object.
            p = {&c, [&c] { return c.speedMultiplier; }, h.movingEffect->gameObject().GetComponent<SpeedBoostEffect>()};
        }
        return p;
    }
    // Starts the run directly to choose its length; SetTarget, used in the tests below, takes no
    // length.
    void Boost(const SpeedPlayer& p, float seconds) {
        auto& booster = SpeedBooster::Instance();
        booster.StartSequence(booster.BoostSpeed(p.controller, seconds));
    }
};

TEST_P(SpeedBoostTest, RaisesTheMultiplierAndGlowsThenSlowsBackOverTheLastTwoSeconds) {
    SpeedPlayer p = MakePlayer(GetParam());
    ASSERT_NE(p.effect, nullptr);
    ASSERT_FLOAT_EQ(p.multiplier(), 1.5f);
    EXPECT_FALSE(p.effect->enabled());

    Boost(p, 15.0f);
    // 1.5 x 1.5: the boost multiplies what it finds instead of setting a fixed value.
    EXPECT_FLOAT_EQ(p.multiplier(), 2.25f);
    EXPECT_TRUE(p.effect->enabled());
    EXPECT_TRUE(p.effect->vfxLeftTransform->activeSelf());
    EXPECT_EQ(SpeedBooster::Instance().runningCount(), 1);

    // The slow-down takes the last 2 of the 15 seconds, so it begins at 13 s; this looks just
    // before it and the next step just after.
    t.RunFor(12.9);
    EXPECT_FLOAT_EQ(p.multiplier(), 2.25f);
    EXPECT_TRUE(p.effect->enabled());

    t.RunFor(0.2);  // 13.1 s: slowing down, the glow gone
    EXPECT_LT(p.multiplier(), 2.25f);
    EXPECT_GT(p.multiplier(), 1.5f);
    EXPECT_FALSE(p.effect->enabled());
    EXPECT_FALSE(p.effect->vfxLeftTransform->activeSelf());
    // The run counts as over once the slow-down begins; the return to 1.5 goes on without it.
    EXPECT_EQ(SpeedBooster::Instance().runningCount(), 0);

    t.RunFor(2.0);
    EXPECT_FLOAT_EQ(p.multiplier(), 1.5f);
}

TEST_P(SpeedBoostTest, ABoostShorterThanItsSlowdownStartsSlowingInTheNextFrame) {
    // None of these leaves time at full speed: less the 2 seconds of slow-down they give -1, 0 and
    // -2. The multiplier still rises at once and begins to fall only in the next frame.
    for (float seconds : {1.0f, 2.0f, 0.0f}) {
        SCOPED_TRACE(seconds);
        SpeedPlayer p = MakePlayer(GetParam());
        Boost(p, seconds);
        EXPECT_FLOAT_EQ(p.multiplier(), 2.25f);
        t.Step();
        EXPECT_LT(p.multiplier(), 2.25f);
        EXPECT_FALSE(p.effect->enabled());
        // The slow-down keeps its full two seconds even when the boost was asked to be shorter.
        t.RunFor(2.0);
        EXPECT_FLOAT_EQ(p.multiplier(), 1.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpeedBoostTest, ::testing::Values(false, true),
                         [](const auto& test) { return test.param ? "Seeker" : "Hider"; });

TEST_F(PlayTest, OverlappingSpeedBoostsEachReturnToTheMultiplierTheyFound) {
    Hider& h = AddHider(Vec3(0.0f), true);
    HiderPlayerController& c = ControllerOf(h);
    auto& booster = SpeedBooster::Instance();
    booster.SetTarget(c);  // finds 1.5
    t.RunFor(5.0);
    booster.SetTarget(c);  // finds the raised 2.25
    EXPECT_FLOAT_EQ(c.speedMultiplier, 1.5f * 1.5f * 1.5f);
    t.RunFor(10.5);  // the first run has slowed back to what it found
    // At 15.5 s the first run has put back 1.5, although the second is still going.
    EXPECT_FLOAT_EQ(c.speedMultiplier, 1.5f);
    t.RunFor(5.0);  // the second returns to what it found
    // At 20.5 s the second run has put back 2.25, the value raised by the first, so the run that
    // ends last decides what remains.
    EXPECT_FLOAT_EQ(c.speedMultiplier, 2.25f);
}

TEST_F(PlayTest, StopEndsTheBoostAndFreezesTheSlowdownWhereItIs) {
    Hider& h = AddHider(Vec3(0.0f), true);
    HiderPlayerController& c = ControllerOf(h);
    auto& booster = SpeedBooster::Instance();
    booster.SetTarget(c);
    // 14 s lies inside the slow-down, which the two assertions below confirm before Stop is tried.
    t.RunFor(14.0);
    const float midway = c.speedMultiplier;
    ASSERT_LT(midway, 2.25f);
    ASSERT_GT(midway, 1.5f);
    booster.Stop();
    t.RunFor(2.0);
    EXPECT_FLOAT_EQ(c.speedMultiplier, midway);
    EXPECT_FALSE(booster.tweenSlowdown.IsActive());

    booster.SetTarget(c);  // stopped before its slow-down: nothing comes back
    booster.Stop();
    // Longer than a whole boost, so a return still to come would show by now.
    t.RunFor(16.0);
    EXPECT_FLOAT_EQ(c.speedMultiplier, midway * 1.5f);
    EXPECT_EQ(booster.runningCount(), 0);
}

TEST_F(PlayTest, AnInvisibleHiderIsHeardButNotCaught) {
    Seeker& seeker = AddSeeker(Vec3(0.0f));
    Hider& hider = AddHider({0, 0, 1}, true);
    // Taken before the booster changes the look, to compare with after the run.
    auto original = BodyOf(hider).sharedMaterial();
    hider.ToMoveState();
    seeker.StartGame();
    auto& invisibility = Invisibility::Instance();

    invisibility.ApplyToTarget(hider);
    EXPECT_EQ(BodyOf(hider).sharedMaterial(), invisibility.material);
    EXPECT_TRUE(seeker.CanHear(hider));
    EXPECT_FALSE(seeker.CanCatch(hider));
    // The catch itself is tried too, not just the question whether it would be allowed.
    seeker.CheckCatchHiders();
    EXPECT_NE(hider.state, Hider::State::Caught);

    t.RunFor(5.05);
    EXPECT_EQ(BodyOf(hider).sharedMaterial(), original);
    EXPECT_TRUE(seeker.CanCatch(hider));
}

TEST_F(PlayTest, AnInvisibilityRunStartedDuringAnotherRestoresTheLookItFound) {
    Hider& hider = AddHider(Vec3(0.0f), true);
    auto& invisibility = Invisibility::Instance();
    invisibility.ApplyToTarget(hider);
    t.RunFor(2.0);
    invisibility.ApplyToTarget(hider);  // finds the invisible look
    // 7.1 s after the first start both runs are over. The first put back the original look at
    // about 5 s, then the second put back the invisible one it had found; whether the hider can be
    // caught is restored regardless.
    t.RunFor(5.1);
    EXPECT_EQ(BodyOf(hider).sharedMaterial(), invisibility.material);
    EXPECT_TRUE(hider.canBeCaught);
    EXPECT_EQ(invisibility.runningCount(), 0);
}

// ---- wall passing --------------------------------------------------------------------------

TEST_F(PlayTest, AWallPassingHiderTakesTheLookOnEverySlotAndGetsItBack) {
    Hider& hider = AddHider(Vec3(0.0f), true);
    auto outline = engine::render::Material::Create("Unlit");
    // A second slot, since a change to slot zero alone would pass with a single material.
    BodyOf(hider).sharedMaterials.push_back(outline);
    // A copy of the whole list, so the comparison at the end covers the number and order of the
    // slots too.
    const auto before = BodyOf(hider).sharedMaterials;
    auto& wall = IgnoreWall::Instance();
    wall.duration = 4.0f;

    wall.ApplyToTarget(hider);
    EXPECT_TRUE(WallsIgnored());
    for (const auto& m : BodyOf(hider).sharedMaterials) EXPECT_EQ(m, wall.material);

    t.RunFor(4.05);
    EXPECT_TRUE(WallsCollide());
    EXPECT_EQ(BodyOf(hider).sharedMaterials, before);
}

TEST_F(PlayTest, AWallPassingSeekerTakesTheLookInSlotZeroOfEachRendererAndGetsItBack) {
    Seeker& seeker = AddSeeker(Vec3(0.0f), true);
    auto& second = seeker.gameObject().AddComponent<engine::render::MeshRenderer>();
    auto extra = engine::render::Material::Create("Unlit");
    // Two slots, so the test can tell a change of slot zero from a change of the whole list.
    second.sharedMaterials = {engine::render::Material::Create("Lit"), extra};
    seeker.skinnedMeshRenderer.push_back(second);
    const auto bodyBefore = BodyOf(seeker).sharedMaterial();
    const auto secondBefore = second.sharedMaterial();
    auto& wall = IgnoreWall::Instance();

    wall.ApplyToTarget(seeker);
    EXPECT_TRUE(WallsIgnored());
    EXPECT_EQ(BodyOf(seeker).sharedMaterial(), wall.material);
    EXPECT_EQ(second.sharedMaterials[0], wall.material);
    EXPECT_EQ(second.sharedMaterials[1], extra);

    t.RunFor(wall.duration + 0.05);
    EXPECT_TRUE(WallsCollide());
    EXPECT_EQ(BodyOf(seeker).sharedMaterial(), bodyBefore);
    EXPECT_EQ(second.sharedMaterial(), secondBefore);
}

TEST_F(PlayTest, ThePlayerWalksThroughAWallOnlyWhilePassing) {
    Hider& hider = AddHider(Vec3(0.0f), true);
    auto& wallObject = t.world.CreateObject("Wall");
    wallObject.SetLayer(LayerOf(LayerNames::Wall));
    wallObject.transform().SetPosition({0, 1, 1.5f});
    // The wall is 0.2 thick around z = 1.5, so it fills z from 1.4 to 1.6. A hider stopped by it
    // stays below 1.5; one that passed is beyond 1.6.
    wallObject.AddComponentWith<engine::physics::BoxCollider>([](auto& b) { b.size = {4, 2, 0.2f}; });
    auto* mover = hider.gameObject().GetComponent<engine::physics::CapsuleMover>();
    t.Step();

    mover->Move({0, 0, 3});
    EXPECT_LT(hider.transform().position().z, 1.5f);

    IgnoreWall::Instance().ApplyToTarget(hider);
    mover->Move({0, 0, 3});
    EXPECT_GT(hider.transform().position().z, 1.6f);
}

TEST_F(PlayTest, StopPutsBackTheLayerPairsOfEveryRunItEnds) {
    Hider& hider = AddHider(Vec3(0.0f), true);
    auto& wall = IgnoreWall::Instance();
    wall.ApplyToTarget(hider);
    t.RunFor(1.0);
    // This run starts with the pairs already off. If Stop put back only what each run found, this
    // one could leave the walls passable.
    wall.ApplyToTarget(hider);
    ASSERT_TRUE(WallsIgnored());
    wall.Stop();
    EXPECT_TRUE(WallsCollide());
    EXPECT_EQ(wall.runningCount(), 0);
}

TEST_F(PlayTest, OverlappingWallRunsKeepWallsPassableUntilTheLastEnds) {
    Hider& hider = AddHider(Vec3(0.0f), true);
    auto& wall = IgnoreWall::Instance();
    // The runs last from 0 to 5 s and from 3 to 8 s; the checks come at 5.1 and 8.1 s.
    wall.duration = 5.0f;
    wall.ApplyToTarget(hider);
    t.RunFor(3.0);
    wall.ApplyToTarget(hider);
    t.RunFor(2.1);  // the first run is over
    EXPECT_TRUE(WallsIgnored());
    t.RunFor(3.0);  // and the second
    EXPECT_TRUE(WallsCollide());
}

TEST_F(PlayTest, ThePairsGoBackWhenTheBoosterGoesAway) {
    Hider& hider = AddHider(Vec3(0.0f), true);
    auto& wall = IgnoreWall::Instance();
    wall.ApplyToTarget(hider);
    ASSERT_TRUE(WallsIgnored());
    // The layer pairs are global to the physics, not part of the booster's object, so they outlive
    // it unless its removal puts them back.
    t.world.Destroy(wall.gameObject());
    t.Step();
    EXPECT_TRUE(WallsCollide());
}

TEST_F(PlayTest, APairSwitchedOffBeforeARunStaysOffAfterIt) {
    using engine::physics::Physics;
    Hider& hider = AddHider(Vec3(0.0f), true);
    const int player = LayerOf(LayerNames::Player), walls = LayerOf(LayerNames::Wall);
    // Only one of the two pairs is switched off beforehand. After the run it must still be off
    // while the other is on again, so the earlier state has to be kept per pair.
    Physics::IgnoreLayerCollision(player, walls);
    auto& wall = IgnoreWall::Instance();
    wall.ApplyToTarget(hider);
    t.RunFor(wall.duration + 0.05);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(player, walls));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(LayerOf(LayerNames::PlayerTrigger), LayerOf(LayerNames::Door)));
}

}  // namespace
