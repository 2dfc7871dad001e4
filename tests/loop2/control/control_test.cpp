// GameManager and the player's and enemies' controllers of the second loop: kills, rescues,
// hearing and the stick.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "../units/LoopFixture.h"
#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "loop2/control/control.h"
#include "loop2/layers/LayerUtils.h"
#include "loop2/units/units.h"
#include "loop2/views/RadarView.h"

using Game::AnimationType;
using Game::UnitView;

namespace {

// These are layer indices, as gameObject().layer() returns them, not bit masks.
const int kVictimLayer = Game::Utilities::LayerUtils::GetVictimLayer(true);
const int kDefaultLayer = Game::Utilities::LayerUtils::GetVictimLayer(false);

// What a UNIT_KILLED or UNIT_RESCUED listener saw of the unit when it was called.
struct Seen {
    int calls = 0;
    AnimationType animation = AnimationType::Idle;
    // -1 here and in enemies is no valid result, so a listener that was never called cannot pass
    // for one that saw layer 0 or no enemies.
    int layer = -1;
    bool ai = false;
    int enemies = -1;
};

// Copies the values at the moment of the call, since Kill and Rescue go on to change the unit
// afterwards. Both arguments are captured by reference and must outlive every event that can still
// be raised.
Utils::Action<UnitView&> Record(Seen& seen, LoopFixture& f) {
    return Utils::Action<UnitView&>([&seen, &f](UnitView& u) {
        ++seen.calls;
        seen.animation = u.GetAnimationType();
        seen.layer = u.gameObject().layer();
        seen.ai = u.IsAI();
        seen.enemies = f.gameManager->EnemiesCount();
    });
}

struct KillCase {
    const char* name;
    bool asPlayer;
};

class UnitKill : public testing::TestWithParam<KillCase> {};

TEST_P(UnitKill, RaisesUnitKilledBeforeTheUnitChanges) {
    LoopFixture f;
    UnitView& hider = Plain(f, "Hider");
    UnitView& seeker = Plain(f, "Seeker", {5.0f, 5.0f});
    f.gameManager->CreatePlayer(seeker, false);
    // In the player case this second CreatePlayer makes the hider the player's unit in place of
    // the seeker, so no enemy exists at all.
    if (GetParam().asPlayer) {
        f.gameManager->CreatePlayer(hider, true);
    } else {
        f.gameManager->CreateEnemy(hider, true);
    }
    // Walk differs both from Seen's default Idle and from the Died that follows, so reading Walk
    // later proves that the listener ran before the change.
    hider.Walk();
    Seen seen;
    f.gameManager->UNIT_KILLED += Record(seen, f);

    f.gameManager->Kill(hider);

    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.animation, AnimationType::Walk) << "listeners see the unit as it was";
    EXPECT_EQ(seen.layer, kVictimLayer);
    // A killed enemy is still counted while the listeners run and is gone once Kill returns: 1
    // here, 0 further down.
    EXPECT_EQ(seen.enemies, GetParam().asPlayer ? 0 : 1);
    EXPECT_EQ(hider.GetAnimationType(), AnimationType::Died);
    EXPECT_EQ(hider.gameObject().layer(), kDefaultLayer) << "a dead unit is no longer a victim";
    EXPECT_FALSE(hider.IsAI());
    EXPECT_FALSE(hider.radar()->gameObject().activeSelf());
    EXPECT_EQ(f.gameManager->EnemiesCount(), 0);
    if (GetParam().asPlayer) {
        // The player's controller outlives the kill and merely has no state, whereas an enemy's
        // controller is dropped from the list.
        EXPECT_EQ(f.gameManager->Player()->CurrentState(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UnitKill, testing::Values(KillCase{"AnEnemyHider", false}, KillCase{"ThePlayersHider", true}),
                         [](const testing::TestParamInfo<KillCase>& test) { return std::string(test.param.name); });

class UnitRescue : public testing::TestWithParam<bool> {};

TEST_P(UnitRescue, GivesAFreshEnemyAndKeepsTheHidersVisibility) {
    const bool visible = GetParam();
    LoopFixture f;
    UnitView& hider = Plain(f, "Hider");
    f.gameManager->CreateEnemy(hider, true);
    // Set before the kill, because death shows the unit whatever this value is. Rescue then has to
    // bring the earlier choice back, which the invisible case proves.
    hider.SetIsVissible(visible);
    f.gameManager->Kill(hider);
    EXPECT_TRUE(hider.meshRenderer()->enabled()) << "a dead unit is always drawn";
    Seen seen;
    f.gameManager->UNIT_RESCUED += Record(seen, f);

    f.gameManager->Rescue(hider);

    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.animation, AnimationType::Died) << "raised before the unit is alive again";
    // The old controller went with the kill and the new one is made after the event, so listeners
    // see 0 and the caller sees 1.
    EXPECT_EQ(seen.enemies, 0);
    ASSERT_EQ(f.gameManager->EnemiesCount(), 1);
    // Compares addresses: the same view gets a new controller, and no new unit is made.
    EXPECT_EQ(&f.gameManager->GetEnemy(0)->View(), &hider);
    EXPECT_NE(f.gameManager->GetEnemy(0)->CurrentState(), nullptr);
    EXPECT_EQ(hider.IsVissible(), visible);
    EXPECT_EQ(hider.meshRenderer()->enabled(), visible);
    const auto [drawn, total] = DrawnBodyParts(hider);
    EXPECT_EQ(drawn, visible ? total : 0) << "every part of the body, its shadow too, follows the visibility";
    EXPECT_EQ(hider.GetAnimationType(), AnimationType::Idle);
    EXPECT_EQ(hider.gameObject().layer(), kVictimLayer);
    EXPECT_TRUE(hider.IsAI());
    // The name tells the roles apart: an enemy that hides is "Enemy_Victim", one that seeks is
    // plain "Enemy".
    EXPECT_EQ(hider.gameObject().name(), "Enemy_Victim");
}

INSTANTIATE_TEST_SUITE_P(Cases, UnitRescue, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& test) { return test.param ? "Visible" : "Invisible"; });

TEST(GameManager, NeverRescuesThePlayersUnit) {
    LoopFixture f;
    UnitView& player = Plain(f, "Hider");
    f.gameManager->CreatePlayer(player, true);
    // The unit has to be dead first; otherwise Rescue would have nothing to refuse and the test
    // would prove little.
    f.gameManager->Kill(player);
    Seen seen;
    f.gameManager->UNIT_RESCUED += Record(seen, f);
    f.gameManager->Rescue(player);
    EXPECT_EQ(seen.calls, 0);
    EXPECT_EQ(player.GetAnimationType(), AnimationType::Died);
    EXPECT_EQ(f.gameManager->EnemiesCount(), 0);
}

TEST(GameManager, KillingAUnitWithoutAControllerChangesNothing) {
    LoopFixture f;
    // Never passed to CreatePlayer or CreateEnemy, so Kill finds no owner for it, logs that and
    // leaves the unit as it was.
    UnitView& loose = Plain(f, "Loose");
    f.gameManager->CreatePlayer(Plain(f, "Player", {4.0f, 0.0f}), false);
    engine::LogCapture log;
    f.gameManager->Kill(loose);
    EXPECT_EQ(loose.GetAnimationType(), AnimationType::Idle);
    EXPECT_TRUE(log.Contains("neither the player's unit nor a live enemy"));
}

TEST(GameManager, ControllersNameTheirUnitsAndDisposeEndsThem) {
    LoopFixture f;
    UnitView& seeker = Plain(f, "Seeker");
    UnitView& hider = Plain(f, "Hider", {3.0f, 0.0f});
    f.gameManager->CreateEnemy(seeker, false);
    f.gameManager->CreatePlayer(hider, true);
    EXPECT_EQ(seeker.gameObject().name(), "Enemy");
    EXPECT_EQ(hider.gameObject().name(), "Player");
    EXPECT_TRUE(seeker.IsAI());
    EXPECT_FALSE(hider.IsAI());
    // Of these two units only the seeking one has its radar switched on; the hider's is off.
    EXPECT_TRUE(seeker.radar()->gameObject().activeSelf());
    EXPECT_FALSE(hider.radar()->gameObject().activeSelf());
    Game::Enemy::EnemyController* enemy = f.gameManager->GetEnemy(0);
    // One enemy and one player leave a single subscription on each timer event. Dispose must take
    // both back, or the timer would go on calling controllers that no longer exist.
    EXPECT_EQ(f.timer->POST_TICK.Count(), 1);
    EXPECT_EQ(f.timer->TICK.Count(), 1);
    (void)enemy;
    f.gameManager->Dispose();
    EXPECT_EQ(f.gameManager->EnemiesCount(), 0);
    EXPECT_EQ(f.gameManager->Player(), nullptr);
    EXPECT_EQ(f.timer->POST_TICK.Count(), 0);
    EXPECT_EQ(f.timer->TICK.Count(), 0);
    EXPECT_EQ(f.gameManager->UNIT_SOUND.Count(), 0);
}

struct SoundCase {
    const char* name;
    bool victim;
    std::vector<engine::Vec2> sounds;  // world x, z in the order fired
    // The expected LastHearVictim as world x, z; (0, 0) means that no sound is pending.
    engine::Vec2 heard;
};

class EnemyHearing : public testing::TestWithParam<SoundCase> {};

// The enemy stands at (10, 0).
TEST_P(EnemyHearing, KeepsTheNearestPendingSound) {
    const SoundCase& c = GetParam();
    LoopFixture f;
    UnitView& unit = Plain(f, "Enemy", {10.0f, 0.0f});
    f.gameManager->CreateEnemy(unit, c.victim);
    // All sounds are fired with no frame in between, so the enemy cannot act on one before the
    // next arrives. The second component of the pair goes to world z, and the height of 1 plays no
    // part in the result.
    for (engine::Vec2 s : c.sounds) f.gameManager->FireSound({s.x, 1.0f, s.y});
    EXPECT_EQ(f.gameManager->GetEnemy(0)->LastHearVictim(), c.heard);
}

// Distances are taken from (10, 0). (30, 0) is 20 away and (12, 5) about 5.4, so the latter wins
// in either order. (10, 5) and (15, 0) are both 5 away and the first stays, so only a strictly
// nearer sound replaces. A sound at the origin is 10 away, yet (300, 0) at 290 replaces it,
// because (0, 0) reads as nothing heard.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnemyHearing,
    testing::Values(SoundCase{"FirstSoundIsTaken", false, {{30.0f, 0.0f}}, {30.0f, 0.0f}},
                    SoundCase{"NearerSoundReplaces", false, {{30.0f, 0.0f}, {12.0f, 5.0f}}, {12.0f, 5.0f}},
                    SoundCase{"FartherSoundIsIgnored", false, {{12.0f, 5.0f}, {30.0f, 0.0f}}, {12.0f, 5.0f}},
                    SoundCase{"EquallyFarSoundIsIgnored", false, {{10.0f, 5.0f}, {15.0f, 0.0f}}, {10.0f, 5.0f}},
                    SoundCase{"SoundAtTheOriginCountsAsNone", false, {{0.0f, 0.0f}, {300.0f, 0.0f}}, {300.0f, 0.0f}},
                    SoundCase{"VictimsHearNothing", true, {{12.0f, 0.0f}}, {0.0f, 0.0f}}),
    [](const testing::TestParamInfo<SoundCase>& test) { return std::string(test.param.name); });

// The player's unit at the origin facing +Z, stick held for one frame (1/60 s).
struct StickCase {
    const char* name;
    engine::Vec2 stick;
    float speedParam;
    float distance;  // moved in the frame
    // In degrees, 0 facing +Z and positive toward +X.
    float yaw;       // after the frame
};

class PlayerStick : public testing::TestWithParam<StickCase> {};

// The angle before the turn decides the speed of the frame. For the stick (1, 1) it is 45 degrees
// and |m|^2 is 2, so t = 2 x 10 / 60 = 1/3 and the unit turns 15 degrees. The speed is sqrt(2) x
// (1 - 45 / 90), about 0.71 units per second. At 90 degrees or more that factor is 0 and the unit
// only turns.
TEST_P(PlayerStick, TurnsTowardTheStickAndMovesWhenFacingIt) {
    const StickCase& c = GetParam();
    LoopFixture f;
    // Written before the player is created, so the value is in place whenever the controller reads
    // it.
    f.config->ParamsMap[Game::Config::GameParam::Speed] = c.speedParam;
    UnitView& unit = Plain(f, "Hider");
    f.gameManager->CreatePlayer(unit, true);
    f.links.SetScripted(true, c.stick);
    f.t.Step();
    // The unit starts at the origin, so the length of its position is the distance it moved.
    EXPECT_NEAR(glm::length(unit.Position()), c.distance, 1e-5f);
    EXPECT_NEAR(engine::math::DeltaAngle(0.0f, unit.Rotation()), c.yaw, 1e-3f);
    // Holding the stick is enough for Walk; the cases that turn without moving expect it too.
    EXPECT_EQ(unit.GetAnimationType(), AnimationType::Walk);
}

// t = |m|^2 x AngleLerpFactor (10) x dt; speed = min(|m| x (1 - min(|d0| / 90, 1)) x Speed, 4).
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerStick,
    testing::Values(StickCase{"OppositeTurnsWithoutMoving", {0.0f, -1.0f}, 1.0f, 0.0f, 30.0f},
                    StickCase{"SidewaysTurnsWithoutMoving", {1.0f, 0.0f}, 1.0f, 0.0f, 15.0f},
                    StickCase{"AheadMovesAtTheDeflection", {0.0f, 1.0f}, 1.0f, 1.0f / 60.0f, 0.0f},
                    StickCase{"FullJoystickDeflection", {0.0f, 3.5f}, 1.0f, 3.5f / 60.0f, 0.0f},
                    StickCase{"FastSpeedIsCappedAtFour", {0.0f, 3.5f}, 2.0f, 4.0f / 60.0f, 0.0f},
                    StickCase{"LongStickIsCappedAtFour", {0.0f, 6.0f}, 1.0f, 4.0f / 60.0f, 0.0f},
                    StickCase{"HalfwayTurnsAndCreeps", {1.0f, 1.0f}, 1.0f, std::sqrt(2.0f) * 0.5f / 60.0f,
                              45.0f * 2.0f * 10.0f / 60.0f}),
    [](const testing::TestParamInfo<StickCase>& test) { return std::string(test.param.name); });

TEST(PlayerLiveState, AStickHeldOppositeTurnsFirstThenCreepsThenRunsAligned) {
    LoopFixture f;
    UnitView& unit = Plain(f, "Hider");
    f.gameManager->CreatePlayer(unit, true);
    f.links.SetScripted(true, {0.0f, -1.0f});
    std::vector<float> steps;
    engine::Vec2 last = unit.Position();
    for (int i = 0; i < 60; ++i) {
        f.t.Step();
        steps.push_back(glm::distance(unit.Position(), last));
        last = unit.Position();
    }
    // The angle to the stick goes 180, 150, 125, 104, 87, ... (a sixth of it per frame).
    for (int i = 0; i < 4; ++i) EXPECT_EQ(steps[i], 0.0f) << "frame " << i << ": still 90 degrees or more away";
    // After four turns 180 x (5/6)^4, about 86.8 degrees, is left. That gives a factor of 1 - 86.8
    // / 90, about 0.036, well under the 0.1 allowed below.
    EXPECT_GT(steps[4], 0.0f);
    EXPECT_LT(steps[4], 0.1f / 60.0f) << "creeping";
    EXPECT_NEAR(steps.back(), 1.0f / 60.0f, 1e-5f) << "full speed once aligned";
    // Sixty turns leave 180 x (5/6)^60, about 0.003 degrees. The turn only approaches its target,
    // so fewer frames or a tighter tolerance could fail here.
    EXPECT_NEAR(engine::math::DeltaAngle(unit.Rotation(), 180.0f), 0.0f, 0.01f);
    EXPECT_LT(unit.Position().y, -0.5f) << "it ends up moving where the stick points";
}

TEST(PlayerLiveState, AReleasedStickIdlesAndKeepsTheUnitWhereItIs) {
    LoopFixture f;
    UnitView& unit = Plain(f, "Hider");
    f.gameManager->CreatePlayer(unit, true);
    f.links.SetScripted(true, {0.0f, 1.0f});
    f.t.Step();
    // The direction stays at (0, 1) while the held flag goes off, so the controller must go by the
    // flag and not by a zero vector.
    f.links.SetScripted(false, {0.0f, 1.0f});
    // Taken after the walking frame; the exact comparison below allows no gliding after the
    // release.
    const engine::Vec2 at = unit.Position();
    f.t.Step();
    EXPECT_EQ(unit.GetAnimationType(), AnimationType::Idle);
    EXPECT_EQ(unit.Position(), at);
}

TEST(PlayerLiveState, ASeekingPlayerCatchesTheVictimItSees) {
    LoopFixture f;
    UnitView& seeker = Plain(f, "Seeker");
    // Two units straight ahead of the seeker, which starts at the origin facing +Z.
    UnitView& hider = Plain(f, "Hider", {0.0f, 2.0f});
    f.gameManager->CreateEnemy(hider, true);
    f.gameManager->CreatePlayer(seeker, false);
    Seen seen;
    f.gameManager->UNIT_KILLED += Record(seen, f);
    // The test gives no stick and never calls Kill, so the catch has to come from the player's own
    // state while time runs. A count of 1 also shows that a caught victim is not killed again in
    // later frames.
    f.t.RunFor(0.1);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_TRUE(hider.IsDied());
    EXPECT_EQ(f.gameManager->EnemiesCount(), 0);
}

}  // namespace
