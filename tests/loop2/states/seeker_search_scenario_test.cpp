// The shipped seeker graph playing a hide match on level 1 with every hider in the crowd: with
// nothing heard it never heads for the world origin (a used-up heard position reads (0, 0)).
#include <gtest/gtest.h>

#include "Loop2Fixture.h"
#include "engine/nav/NavAgent.h"
#include "loop2/control/EnemyController.h"
#include "loop2/control/PlayerController.h"
#include "loop2/enemy/TimeNode.h"
#include "loop2/enemy/WalkingNodes.h"
#include "loop2/layers/LayerUtils.h"
#include "loop2/states/GamePlayHideState.h"

TEST(Loop2SeekerSearch, WithNothingHeardTheSeekerSearchesTheLevelInsteadOfItsCentre) {
    Loop2Options options;
    options.autoStart = Loop2AutoStart::Hide;
    Loop2Fixture f(GameContent(), options);
    ASSERT_TRUE(f.built);
    ASSERT_TRUE(f.RunUntilState<Game::States::GamePlayHideState>(5.0));
    // The idle player is kept out of sight so the match runs its whole length.
    f.Manager().Player()->View().gameObject().SetLayer(Game::Utilities::LayerUtils::GetVictimLayer(false));
    Game::UnitView& seeker = *f.Level().Units[0];
    ASSERT_TRUE(f.t.RunUntil([&] { return f.Manager().EnemyOf(seeker) != nullptr; }, 5.0));

    int framesTowardOrigin = 0, framesFacingNothing = 0;
    const double end = f.t.world.time().time + 24.0;
    while (f.t.world.time().time < end && !f.View().EndGameHud->IsShown()) {
        f.t.Step();
        // Looked up every frame: the match's end stops the enemy and may free its controller.
        Game::Enemy::EnemyController* controller = f.Manager().EnemyOf(seeker);
        if (!controller) break;
        Game::Enemy::EnemyController& enemy = *controller;
        auto* chase = dynamic_cast<Game::Enemy::GoToLastSeePlayerPositionNode*>(enemy.CurrentNode());
        const engine::Vec3 goal = seeker.MeshAgent()->destination();
        if (chase && !chase->IsCompleted() && glm::length(engine::Vec2(goal.x, goal.z)) < 0.5f) ++framesTowardOrigin;
        auto* listen = dynamic_cast<Game::Enemy::RotateToPlayerNode*>(enemy.CurrentNode());
        if (listen && !listen->IsCompleted() && !enemy.HasHeardVictim()) ++framesFacingNothing;
    }
    EXPECT_EQ(framesTowardOrigin, 0) << "frames spent walking to the world origin on nothing heard";
    EXPECT_EQ(framesFacingNothing, 0) << "frames spent turning toward nothing heard";
}
