/*
 * Runs the managers for cages, rescues, coins and footsteps against a real game manager and checks
 * the sounds, rewards and pooled objects they produce. ManagersFixture sets up the view and its
 * pools, the tests create units and give them roles, and Add injects a manager and mediates it
 * with the view or the level. Counter then subscribes to the game manager's events, after which
 * the test kills, moves or walks a unit and steps the world. Where rescues are tested, the clock
 * first runs past the reload time, since that is counted from zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "../units/LoopFixture.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "loop2/control/PlayerController.h"
#include "loop2/core/ComponentPoolFactory.h"
#include "loop2/managers/CagesManager.h"
#include "loop2/managers/CoinsManager.h"
#include "loop2/managers/HearStepsManager.h"
#include "loop2/managers/RescueUnitsManager.h"
#include "loop2/props/CoinView.h"
#include "loop2/ui/GameView.h"

using Game::UnitView;

namespace {

// LoopFixture plus a GameView with the three pools, installed in the root context.
struct ManagersFixture : LoopFixture {
    ManagersFixture() {
        auto& object = t.world.CreateObject("GameView");
        view = &object.AddComponent<Game::UI::GameView>();
        view->CagesPool = engine::Ref<Game::Core::ComponentPoolFactory>(&Pool("Cages", false));
        view->SparksEffectPool = engine::Ref<Game::Core::ComponentPoolFactory>(&Pool("Sparks", true));
        view->StepsEffectPool = engine::Ref<Game::Core::ComponentPoolFactory>(&Pool("Steps", true));
        // Installed last, so the view enters the root context with its three pools already set.
        root.Install(*view);
    }
    // The destructor body runs before the members and the base are destroyed, so the managers
    // detach while the world, the view and the game manager still exist.
    ~ManagersFixture() {
        for (auto& m : mediators) m->Unmediate();
    }

    // Builds a pool of two instances, with one object holding those in use and another storing the
    // parked ones. Cages are bare objects; effects also get a particle system.
    Game::Core::ComponentPoolFactory& Pool(const char* name, bool effect) {
        auto& holder = t.world.CreateObject(name);
        // effect is captured by value because the prototype can be used after this function has
        // returned.
        engine::Template prototype(name, [effect](engine::SceneObject& o) {
            if (effect)
                o.AddComponentWith<engine::fx::ParticleSystem>([](engine::fx::ParticleSystem& p) {
                    // A one-shot effect: a single particle at time 0 that lives for 0.5 s, with no
                    // further emission. It has to end by itself, as the managers return finished
                    // effects to the pool.
                    p.looping = false;
                    p.duration = 0.3f;
                    p.rateOverTime = 0.0f;
                    p.bursts = {engine::fx::Burst{.time = 0.0f, .count = 1}};
                    p.startLifetime = {0.5f, 0.5f};
                });
        });
        auto& parked = t.world.CreateObject(std::string(name) + "Storage");
        return holder.AddComponentWith<Game::Core::ComponentPoolFactory>([&](Game::Core::ComponentPoolFactory& p) {
            p.Configure({.prototype = prototype, .count = 2, .content = &holder, .poolStorage = &parked});
        });
    }

    template <class M, class V>
    M& Add(std::unique_ptr<M> mediator, V& target) {
        M& m = *mediator;
        // Injection comes before Mediate, so the manager has its dependencies when it starts to
        // work.
        root.Get<Injection::Injector>().Inject(m);
        m.Mediate(target);
        // Moving the unique_ptr leaves the manager at its address, so the returned reference stays
        // valid for as long as the fixture lives.
        mediators.push_back(std::move(mediator));
        return m;
    }

    // Makes a plain unit without graph or agent. Despite the name it serves for seekers too: the
    // role comes later from CreatePlayer, CreateEnemy or SetIsVictim.
    UnitView& Hider(const char* name, engine::Vec2 at) {
        return Unit({.name = name, .position = at, .behaviour = nullptr, .navAgent = false});
    }

    Game::UI::GameView* view = nullptr;
    std::vector<std::unique_ptr<Game::Core::Mediator<>>> mediators;
};

struct Counter {
    int sounds = 0;
    int rescued = 0;
    std::vector<std::pair<UnitView*, int>> coins;
    // The callbacks capture this, so a counter must not be copied or moved once it is hooked.
    // Events fired before the call are not counted.
    void Hook(Game::GameManager& m) {
        m.UNIT_SOUND += Utils::Action<engine::Vec3>([this](engine::Vec3) { ++sounds; });
        m.UNIT_RESCUED += Utils::Action<UnitView&>([this](UnitView&) { ++rescued; });
        m.COINS_COLLECTED += Utils::Action<UnitView&, int32_t>([this](UnitView& u, int32_t v) { coins.push_back({&u, v}); });
    }
};

}  // namespace

TEST(Loop2Rescues, AHiderOnACageRescuesItOnceAndNotAgainWithinTheReload) {
    ManagersFixture f;
    UnitView& seeker = f.Hider("Seeker", {8.0f, 8.0f});
    UnitView& caged = f.Hider("Caged", {0.0f, 0.0f});
    UnitView& rescuer = f.Hider("Rescuer", {5.0f, 0.0f});
    f.gameManager->CreatePlayer(seeker, false);
    f.gameManager->CreateEnemy(caged, true);
    f.gameManager->CreateEnemy(rescuer, true);
    auto& cages = f.Add(std::make_unique<Game::CagesManager>(), *f.view);
    f.Add(std::make_unique<Game::RescueUnitsManager>(), *f.level);
    Counter counter;
    counter.Hook(*f.gameManager);
    f.t.RunFor(3.1);  // past the reload counted from the start of the clock
    f.gameManager->Kill(caged);
    ASSERT_NE(cages.CageOf(caged), nullptr);
    // The cage hangs under the caught unit and so moves along with it.
    EXPECT_EQ(cages.CageOf(caged)->transform().parent(), &caged.transform());

    rescuer.transform().SetPosition({0.2f, 0.0f, 0.0f});  // standing on the cage
    f.t.RunFor(0.1);
    EXPECT_EQ(counter.rescued, 1);
    EXPECT_EQ(cages.CageOf(caged), nullptr) << "the cage went back to the pool";
    ASSERT_EQ(counter.coins.size(), 1u);
    // The reward goes to the rescuer, not to the unit that was freed.
    EXPECT_EQ(counter.coins[0].first, &rescuer);
    EXPECT_EQ(counter.coins[0].second, 10);
    EXPECT_GE(counter.sounds, 1) << "rescues can be heard";

    f.gameManager->Kill(caged);  // caught again at once, the rescuer still on it
    // The first rescue fell somewhere in the 0.1 s run above, so at most about 2.6 s have passed
    // after this one and the reload still blocks a second rescue.
    f.t.RunFor(2.5);
    EXPECT_EQ(counter.rescued, 1) << "within RescueReloadDuration of the last rescue";
    EXPECT_TRUE(caged.IsDied());
    // Now at least 3.2 s have passed since the first rescue. The rescuer has not moved, so
    // standing on the cage is enough and it need not step on it again.
    f.t.RunFor(0.7);
    EXPECT_EQ(counter.rescued, 2);
}

TEST(Loop2Rescues, TouchingTheCaughtPlayerPaysTheRescuerButLeavesThePlayerCaught) {
    ManagersFixture f;
    UnitView& seeker = f.Hider("Seeker", {8.0f, 8.0f});
    UnitView& player = f.Hider("Player", {0.0f, 0.0f});
    // The friend touches the player from the start, through 3.1 s in which the player is still
    // free. The single payment checked below therefore shows that contact pays only after the
    // catch.
    UnitView& friendUnit = f.Hider("Friend", {0.2f, 0.0f});
    f.gameManager->CreateEnemy(seeker, false);
    f.gameManager->CreatePlayer(player, true);
    f.gameManager->CreateEnemy(friendUnit, true);
    f.Add(std::make_unique<Game::RescueUnitsManager>(), *f.level);
    Counter counter;
    counter.Hook(*f.gameManager);
    f.t.RunFor(3.1);
    f.gameManager->Kill(player);
    f.t.RunFor(0.1);
    EXPECT_EQ(counter.rescued, 0);
    EXPECT_TRUE(player.IsDied());
    // One payment over several frames of contact: the reload holds back repeats here too, although
    // nobody was freed.
    ASSERT_EQ(counter.coins.size(), 1u);
    EXPECT_EQ(counter.coins[0].first, &friendUnit);
    EXPECT_GE(counter.sounds, 1);
}

// A hider reaching a cage on a walkable floor, with navigation agents on every unit as the
// levels have them: the crowd must not keep it away from the caged unit.
struct ReachCase {
    const char* name;
    bool byAgent;  // true: an AI hider walking with its agent; false: a unit moved directly (the player's stick)
};

class Loop2RescueReach : public testing::TestWithParam<ReachCase> {};

TEST_P(Loop2RescueReach, AHiderWalkingToACageFreesIt) {
    ManagersFixture f;
    f.Floor(10.0f);
    UnitView& seeker = f.Unit({.name = "Seeker", .position = {8.0f, 8.0f}, .behaviour = nullptr});
    UnitView& caged = f.Unit({.name = "Caged", .position = {0.0f, 0.0f}, .behaviour = nullptr});
    UnitView& rescuer = f.Unit({.name = "Rescuer", .position = {4.0f, 0.0f}, .behaviour = nullptr});
    f.gameManager->CreatePlayer(seeker, false);
    f.gameManager->CreateEnemy(caged, true);
    if (GetParam().byAgent) {
        f.gameManager->CreateEnemy(rescuer, true);
    } else {
        // This rescuer is never registered with the game manager; the victim flag alone lets it
        // free others.
        rescuer.SetIsVictim(true);
    }
    f.Add(std::make_unique<Game::CagesManager>(), *f.view);
    f.Add(std::make_unique<Game::RescueUnitsManager>(), *f.level);
    Counter counter;
    counter.Hook(*f.gameManager);
    f.t.RunFor(3.1);  // past the reload; every agent has joined the crowd
    // A precondition for the test: only a caged unit that is on the navigation mesh can get in the
    // way of the approaching agent.
    ASSERT_TRUE(caged.MeshAgent()->isOnNavMesh());
    f.gameManager->Kill(caged);
    f.t.RunFor(0.2);

    if (GetParam().byAgent) {
        // The destination is the cage's centre itself, so the agent has to come close enough to
        // the caged unit's own agent.
        ASSERT_TRUE(rescuer.MeshAgent()->SetDestination({0.0f, 0.0f, 0.0f}));
    }
    const bool freed = f.RunUntil([&] {
        // RunUntil calls this predicate as it advances, so the direct movement is made here, ahead
        // of the check. At 4/60 a frame the 4 units take about 1 s, well inside the limit of 4,
        // and max stops the unit at the centre instead of letting it run past.
        if (!GetParam().byAgent) {
            const engine::Vec2 at = rescuer.Position();
            rescuer.SetPosition({std::max(0.0f, at.x - 4.0f / 60.0f), at.y});
        }
        return counter.rescued > 0;
    }, 4.0);
    EXPECT_TRUE(freed) << "the rescuer stopped " << glm::distance(rescuer.Position(), caged.Position())
                       << " from the cage's centre";
    EXPECT_FALSE(caged.IsDied());
    EXPECT_TRUE(caged.MeshAgent()->enabled()) << "alive again, the unit walks with its agent";
}

INSTANTIATE_TEST_SUITE_P(Cases, Loop2RescueReach,
                         testing::Values(ReachCase{"AnAIHiderWithItsAgent", true}, ReachCase{"AUnitMovedDirectly", false}),
                         [](const testing::TestParamInfo<ReachCase>& test) { return test.param.name; });

TEST(Loop2Coins, TwoCoinsUnderOneUnitAreBothCollectedInTheSamePostTick) {
    ManagersFixture f;
    UnitView& hider = f.Hider("Hider", {0.0f, 0.0f});
    f.gameManager->CreatePlayer(hider, true);
    // Both coins lie within reach of the unit at the origin, on either side of it, and their
    // height of 0.5 must not matter.
    for (float x : {0.2f, -0.3f}) {
        auto& coin = f.t.world.CreateObject("Coin");
        coin.transform().SetPosition({x, 0.5f, 0.0f});
        auto& c = coin.AddComponent<Game::CoinView>();
        c.Value = 2;
        f.level->Coins.emplace_back(&c);
    }
    auto& far = f.t.world.CreateObject("FarCoin").AddComponent<Game::CoinView>();
    far.transform().SetPosition({6.0f, 0.5f, 0.0f});
    // The coins are put into the level before the manager is mediated with it. This one is 6 units
    // away and has to remain collectable.
    f.level->Coins.emplace_back(&far);
    auto& coins = f.Add(std::make_unique<Game::CoinsManager>(), *f.level);
    Counter counter;
    counter.Hook(*f.gameManager);
    f.t.Step();
    ASSERT_EQ(counter.coins.size(), 2u);
    // The sum is checked, 2 + 2 = 4, so the test does not depend on which coin is taken first.
    EXPECT_EQ(counter.coins[0].second + counter.coins[1].second, 4);
    EXPECT_EQ(counter.sounds, 2) << "a hider picking up a coin is heard";
    EXPECT_TRUE(far.IsCollectable());
    EXPECT_EQ(coins.playingEffects(), 2);
    // One second outlasts the 0.5 s particle, so both sparks must be back in the pool by then.
    f.t.RunFor(1.0);
    EXPECT_EQ(counter.coins.size(), 2u) << "collected coins are skipped";
    EXPECT_EQ(coins.playingEffects(), 0) << "finished sparks went back";
    EXPECT_EQ(f.view->SparksEffectPool->CountInstances(), 0);
}

TEST(Loop2Footsteps, OneSoundPerStartOfWalkingAndNoMarkForThePlayer) {
    ManagersFixture f;
    UnitView& seeker = f.Hider("Seeker", {8.0f, 8.0f});
    UnitView& player = f.Hider("Player", {0.0f, 0.0f});
    UnitView& hider = f.Hider("Hider", {3.0f, 0.0f});
    f.gameManager->CreateEnemy(seeker, false);
    f.gameManager->CreatePlayer(player, true);
    // The hider becomes a victim only afterwards, through its flag, so the manager has to read the
    // role while running and not just when it is mediated.
    auto& steps = f.Add(std::make_unique<Game::HearStepsManager>(true), *f.level);
    Counter counter;
    counter.Hook(*f.gameManager);

    hider.SetIsVictim(true);
    hider.Walk();
    // The mark started within this run, so its 0.5 s particle is still alive when the effects are
    // counted.
    f.t.RunFor(0.5);
    EXPECT_EQ(counter.sounds, 1) << "walking on is not heard again";
    EXPECT_EQ(steps.playingEffects(), 1);
    hider.Idle();
    // Idle gets a frame of its own; without this step the manager would find the unit walking in
    // both frames and hear no new start.
    f.t.Step();
    hider.Walk();
    f.t.Step();
    EXPECT_EQ(counter.sounds, 2) << "starting again is heard";

    // Taken just before the player moves, because the first mark may have ended by now and a fixed
    // number would depend on that timing.
    const int marks = steps.playingEffects();
    f.links.SetScripted(true, {0.0f, 1.0f});  // the player walks
    f.t.Step();
    EXPECT_EQ(player.GetAnimationType(), Game::AnimationType::Walk);
    EXPECT_EQ(counter.sounds, 3) << "the seeker hears the hiding player start to walk";
    EXPECT_EQ(steps.playingEffects(), marks) << "but the player's own unit leaves no mark";
}

TEST(Loop2Footsteps, NothingIsHeardBeforeThereIsAPlayer) {
    ManagersFixture f;
    f.Hider("Seeker", {8.0f, 8.0f});
    UnitView& hider = f.Hider("Hider", {3.0f, 0.0f});
    // The same walk that is heard in the test above, but no CreatePlayer call comes first, so the
    // manager must stay silent.
    f.Add(std::make_unique<Game::HearStepsManager>(false), *f.level);
    Counter counter;
    counter.Hook(*f.gameManager);
    hider.SetIsVictim(true);
    hider.Walk();
    f.t.RunFor(0.2);
    EXPECT_EQ(counter.sounds, 0);
}

TEST(Loop2Cages, HidingReturnsEveryCage) {
    ManagersFixture f;
    UnitView& seeker = f.Hider("Seeker", {8.0f, 8.0f});
    UnitView& a = f.Hider("A", {0.0f, 0.0f});
    UnitView& b = f.Hider("B", {3.0f, 0.0f});
    f.gameManager->CreatePlayer(seeker, false);
    f.gameManager->CreateEnemy(a, true);
    f.gameManager->CreateEnemy(b, true);
    // Kept out of Add because the test calls Unmediate itself and the fixture's destructor would
    // call it again.
    auto cages = std::make_unique<Game::CagesManager>();
    f.root.Get<Injection::Injector>().Inject(*cages);
    cages->Mediate(*f.view);
    // Taken as a base value, since the unit may have children of its own.
    const int children = a.transform().childCount();
    f.gameManager->Kill(a);
    f.gameManager->Kill(b);
    // No frame has been stepped, so the cage has to appear within the Kill call itself.
    EXPECT_EQ(a.transform().childCount(), children + 1);
    EXPECT_EQ(f.view->CagesPool->CountInstances(), 2);
    cages->Unmediate();
    EXPECT_EQ(f.view->CagesPool->CountInstances(), 0);
    EXPECT_EQ(a.transform().childCount(), children) << "the cage left the unit";
}
