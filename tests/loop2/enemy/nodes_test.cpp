/*
 * Runs enemy behaviour graphs in a world stepped frame by frame and checks what the graph nodes do
 * to their unit: where they send its navigation agent, how they turn it and when they complete. A
 * test builds a small graph with RingGraph, hands it to NodeFixture::Enemy, and steps once so that
 * the first node is entered and becomes the controller's current node. Settings, bounds and heard
 * sounds that the node reads on entry must therefore be in place before that first step. A
 * completed node stays current until the next frame disposes it, so tests read a node pointer only
 * up to the frame in which it completes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../units/LoopFixture.h"
#include "engine/anim/Animator.h"
#include "loop2/control/PlayerController.h"
#include "loop2/enemy/enemy.h"

using namespace Game::Enemy;
using engine::Vec2;
using engine::Vec3;

namespace {

// A walkable 30 x 30 floor, and one enemy running a graph.
struct NodeFixture : LoopFixture {
    // Floor takes half the side length, so 15 gives the 30 x 30 floor. Destinations and level
    // bounds used below have to stay inside it to be walkable.
    NodeFixture() { Floor(15.0f); }
    // Creates the unit with its graph, registers it as an enemy and points controller at the new
    // entry. A second call moves controller on to the newer enemy, so a test with two enemies must
    // keep the returned unit references.
    Game::UnitView& Enemy(std::shared_ptr<const engine::anim::AnimatorController> graph, bool victim = false,
                          Vec2 at = {0.0f, 0.0f}, float yaw = 0.0f) {
        Game::UnitView& unit = Unit({.name = "Enemy", .position = at, .yaw = yaw, .behaviour = std::move(graph)});
        gameManager->CreateEnemy(unit, victim);
        // The new enemy is looked up as the last one in the manager's list, which relies on
        // CreateEnemy appending.
        controller = gameManager->GetEnemy(gameManager->EnemiesCount() - 1);
        return unit;
    }
    // Gives null both when there is no current node and when the current one is of another type,
    // so a non-null result proves the node's presence and its class together.
    template <class T>
    T* Current() const {
        return dynamic_cast<T*>(controller->CurrentNode());
    }
    bool InState(const Game::UnitView& unit, const char* state) const {
        return unit.enemyBehaviour()->GetCurrentAnimatorStateInfo(0).IsName(state);
    }
    // The clock is narrowed to float, which is why the timing checks below allow 1e-4 of slack.
    float Now() const { return static_cast<float>(t.world.time().time); }
    EnemyController* controller = nullptr;
};

// A node done on its first Process; counts its disposals.
class QuickNode : public Node {
public:
    // Static because the graph creates the node through a factory and the test has no instance to
    // ask once it is disposed. The value survives from test to test, so a test that reads it must
    // reset it first.
    static inline int disposed = 0;
    void Process() override { NextNode(); }

protected:
    void OnDispose() override { ++disposed; }
};

TEST(PathToNode, WalksToItsPointThenTheGraphMovesOnAndTheUnitIdles) {
    NodeFixture f;
    Game::UnitView& unit = f.Enemy(RingGraph("Walk", {{"Go", MakeNode<PathToNode>(Vec3(4.0f, 0.0f, 2.0f))}, {"Done", nullptr}}, false));
    f.t.Step();
    ASSERT_NE(f.Current<PathToNode>(), nullptr);
    EXPECT_EQ(unit.GetAnimationType(), Game::AnimationType::Walk);
    ASSERT_TRUE(f.RunUntil([&] { return f.InState(unit, "Done"); }));
    // Unit positions are planar: the node's x and z become the Vec2's x and y, so (4, 0, 2) is
    // compared with (4, 2).
    EXPECT_NEAR(glm::distance(unit.Position(), Vec2(4.0f, 2.0f)), 0.0f, 0.1f);
    f.t.Step();
    EXPECT_EQ(f.controller->CurrentNode(), nullptr) << "a completed node is disposed at the next post-tick";
    EXPECT_EQ(unit.GetAnimationType(), Game::AnimationType::Idle);
    EXPECT_TRUE(unit.MeshAgent()->isStopped);
}

TEST(GoToRandomPointInRadiusNode, HeadsForAPointOnItsCircle) {
    NodeFixture f;
    f.Enemy(RingGraph("Wander", {{"Go", MakeNode<GoToRandomPointInRadiusNode>(3.0f)}, {"Done", nullptr}}, false),
            false, {1.0f, -2.0f});
    f.t.Step();
    ASSERT_NE(f.Current<GoToRandomPointInRadiusNode>(), nullptr);
    const Vec3 goal = f.controller->View().MeshAgent()->destination();
    // The distance is taken from the starting point (1, -2), not from the unit's present position,
    // because the unit may already have moved during the step. The goal must lie on the circle's
    // rim, not just inside it.
    EXPECT_NEAR(glm::distance(Vec2(goal.x, goal.z), Vec2(1.0f, -2.0f)), 3.0f, 0.05f);
}

TEST(GoToLastSeePlayerPositionNode, HeadsForTheHeardPositionAndKeepsIt) {
    NodeFixture f;
    Game::UnitView& unit =
        f.Enemy(RingGraph("Chase", {{"Go", MakeNode<GoToLastSeePlayerPositionNode>()}, {"Done", nullptr}}, false));
    f.gameManager->FireSound({5.0f, 0.0f, -2.0f});
    f.t.Step();
    const Vec3 goal = unit.MeshAgent()->destination();
    EXPECT_NEAR(glm::distance(goal, Vec3(5.0f, 0.0f, -2.0f)), 0.0f, 0.05f);
    // This node leaves the heard position stored, while PathToRandomPositionNode in the next test
    // resets it to zero.
    EXPECT_EQ(f.controller->LastHearVictim(), Vec2(5.0f, -2.0f));
}

TEST(PathToRandomPositionNode, WalksToAHeardSoundConsumingItThenToRandomPointsOfTheLevel) {
    NodeFixture f;
    // The bounds are ordered min x, min z, max x, max z, as the range checks at the end of the
    // test show.
    f.model->LevelBounds = {-6.0f, -4.0f, 6.0f, 4.0f};
    // RingGraph's last argument is left at its default here, so after Wait the graph comes round
    // to Search again; collecting three more goals depends on that.
    Game::UnitView& unit = f.Enemy(RingGraph("Search", {{"Search", MakeNode<PathToRandomPositionNode>()},
                                                        {"Wait", MakeNode<TimeNode>(0.1f)}}));
    f.gameManager->FireSound({3.0f, 0.0f, 2.5f});  // heard before the graph enters its first node
    f.t.Step();
    ASSERT_NE(f.Current<PathToRandomPositionNode>(), nullptr);
    EXPECT_NEAR(glm::distance(unit.MeshAgent()->destination(), Vec3(3.0f, 0.0f, 2.5f)), 0.0f, 0.05f);
    EXPECT_EQ(f.controller->LastHearVictim(), Vec2(0.0f)) << "consumed";

    std::vector<Vec3> goals;
    // Starting from the node that is already current keeps the walk to the heard sound out of the
    // collected goals.
    Node* last = f.controller->CurrentNode();
    ASSERT_TRUE(f.RunUntil(
        [&] {
            Node* now = f.controller->CurrentNode();
            if (now != last && dynamic_cast<PathToRandomPositionNode*>(now)) goals.push_back(unit.MeshAgent()->destination());
            // Updated on every frame, also while the Wait node is current, so each later search
            // node counts as newly entered and its goal is stored once.
            last = now;
            return goals.size() == 3;
        },
        20.0));
    for (const Vec3& g : goals) {
        EXPECT_GE(g.x, -6.0f);
        EXPECT_LE(g.x, 6.0f);
        EXPECT_GE(g.z, -4.0f);
        EXPECT_LE(g.z, 4.0f);
        EXPECT_GT(glm::distance(g, Vec3(3.0f, 0.0f, 2.5f)), 0.01f) << "without a new sound the goal is random";
    }
    EXPECT_NE(goals[0], goals[1]);
}

struct FleeCase {
    const char* name;
    float seekerStart;  // distance from the hider along +X
    // The sign matters: a negative value moves the seeker away from the hider.
    float approach;     // units the seeker comes closer per frame
    bool retargets;
};

class HiderFlight : public testing::TestWithParam<FleeCase> {};

// The hider stands still (EnemySpeed 0) at the origin; unit 0, the seeker, is a plain view.
TEST_P(HiderFlight, RetargetsOnlyWhileTheSeekerIsCloseAndClosingIn) {
    const FleeCase& c = GetParam();
    NodeFixture f;
    f.config->ParamsMap[Game::Config::GameParam::EnemySpeed] = 0.0f;
    f.model->LevelBounds = {-10.0f, -10.0f, 10.0f, 10.0f};
    // Must be created before the hider in order to be unit 0. It has no agent, so only SetPosition
    // in the loop moves it.
    Game::UnitView& seeker = f.Unit({.name = "Seeker", .position = {c.seekerStart, 0.0f}, .behaviour = nullptr, .navAgent = false});
    // The victim flag makes this enemy a hider, the role in which the node reacts to the seeker.
    Game::UnitView& hider = f.Enemy(RingGraph("Flee", {{"Run", MakeNode<PathToRandomPositionNode>()}}), true);
    f.t.Step();
    ASSERT_NE(f.Current<PathToRandomPositionNode>(), nullptr);
    int retargets = 0;
    Vec3 goal = hider.MeshAgent()->destination();
    for (int i = 0; i < 20; ++i) {
        // The seeker moves before the step, so the node sees the new distance in that same frame.
        seeker.SetPosition(seeker.Position() - Vec2(c.approach, 0.0f));
        f.t.Step();
        if (hider.MeshAgent()->destination() != goal) ++retargets;
        goal = hider.MeshAgent()->destination();
    }
    if (c.retargets) {
        // The hider should pick a new goal on nearly every frame; 15 of 20 leaves room for a few
        // frames that keep the old one.
        EXPECT_GE(retargets, 15);
    } else {
        EXPECT_EQ(retargets, 0);
    }
}

// Over the 20 frames a step of 0.05 adds up to 1 unit. The nearby seeker goes from 3 to 2 and must
// cause retargeting, while the far one goes from 8 to 7 and must not. The one walking away goes
// from 3 to 4: it is still near, but not closing in, so the goal stays.
INSTANTIATE_TEST_SUITE_P(Cases, HiderFlight,
                         testing::Values(FleeCase{"SeekerStandingStillNearby", 3.0f, 0.0f, false},
                                         FleeCase{"SeekerClosingInNearby", 3.0f, 0.05f, true},
                                         FleeCase{"SeekerClosingInFarAway", 8.0f, 0.05f, false},
                                         FleeCase{"SeekerWalkingAway", 3.0f, -0.05f, false}),
                         [](const testing::TestParamInfo<FleeCase>& test) { return std::string(test.param.name); });

struct RotateCase {
    const char* name;
    float angle;
    float rotateSpeed;
    float seconds;  // from entry to completion, at most one frame late
};

class RotateBy : public testing::TestWithParam<RotateCase> {};

TEST_P(RotateBy, TurnsLinearlyAndEndsExactlyTheAngleFurther) {
    const RotateCase& c = GetParam();
    NodeFixture f;
    f.config->ParamsMap[Game::Config::GameParam::UnitRotateSpeed] = c.rotateSpeed;
    // The unit starts at a yaw of 30, so the test can tell a turn by the angle from a turn to the
    // angle: a quarter turn has to end at 120, not at 90.
    Game::UnitView& unit = f.Enemy(RingGraph("Turn", {{"Turn", MakeNode<RotateByNode>(c.angle)}, {"Done", nullptr}}, false),
                                   false, {0.0f, 0.0f}, 30.0f);
    f.t.Step();
    RotateByNode* node = f.Current<RotateByNode>();
    ASSERT_NE(node, nullptr);
    // Taken after the step that entered the node, so the measured time begins at entry.
    const float entered = f.Now();
    EXPECT_EQ(unit.GetAnimationType(), Game::AnimationType::Walk);
    // RunUntil stops on the frame in which the node completes, so node is not read after the
    // following step has disposed it.
    ASSERT_TRUE(f.RunUntil([&] { return node->IsCompleted(); }, 2.0));
    const float took = f.Now() - entered;
    EXPECT_GE(took, c.seconds - 1e-4f);
    EXPECT_LT(took, c.seconds + 1.0f / 60.0f + 1e-4f);
    EXPECT_NEAR(unit.Rotation(), 30.0f + c.angle, 1e-3f);
    f.t.Step();
    EXPECT_EQ(unit.GetAnimationType(), Game::AnimationType::Idle);
}

// The expected time is the angle divided by the speed: 90 / 300 = 0.3 s, 180 / 300 = 0.6 s and 90
// / 90 = 1 s. A zero angle still needs one frame of 1/60 s, because the node does not complete on
// the frame it is entered.
INSTANTIATE_TEST_SUITE_P(Cases, RotateBy,
                         testing::Values(RotateCase{"QuarterTurnAt300", 90.0f, 300.0f, 0.3f},
                                         RotateCase{"HalfTurnAt300", 180.0f, 300.0f, 0.6f},
                                         RotateCase{"QuarterTurnAt90", 90.0f, 90.0f, 1.0f},
                                         RotateCase{"NoTurnCompletesOnTheNextFrame", 0.0f, 300.0f, 1.0f / 60.0f}),
                         [](const testing::TestParamInfo<RotateCase>& test) { return std::string(test.param.name); });

TEST(TimeNode, CompletesOnTheFirstFrameStrictlyPastItsTime) {
    NodeFixture f;
    f.Enemy(RingGraph("Wait", {{"Wait", MakeNode<TimeNode>(0.5f)}, {"Done", nullptr}}, false));
    f.t.Step();
    TimeNode* node = f.Current<TimeNode>();
    ASSERT_NE(node, nullptr);
    const float entered = f.Now();
    ASSERT_TRUE(f.RunUntil([&] { return node->IsCompleted(); }, 2.0));
    // Strictly greater: thirty frames of 1/60 s make 0.5 s and are not enough. The thirty-first,
    // at about 0.5167 s, completes the node and still lies below the upper bound on the next line.
    EXPECT_GT(f.Now() - entered, 0.5f);
    EXPECT_LT(f.Now() - entered, 0.5f + 1.0f / 60.0f + 1e-4f);
}

// Yaw 0 looks along +Z and grows towards +X. From the unit's place at (1, 1), a sound at (11, 1)
// is offset by (10, 0) and needs a yaw of 90, while one at (6, 6) is offset by (5, 5) and needs
// 45.
struct FacingCase {
    const char* name;
    Vec2 heard;
    float yaw;
};

class RotateToPlayer : public testing::TestWithParam<FacingCase> {};

TEST_P(RotateToPlayer, TurnsToFaceTheHeardPosition) {
    const FacingCase& c = GetParam();
    NodeFixture f;
    // The 1.2 s must cover the longest turn, the half turn to the south: at 5 degrees a frame it
    // takes 36 frames, or 0.6 s.
    Game::UnitView& unit = f.Enemy(RingGraph("Face", {{"Face", MakeNode<RotateToPlayerNode>(1.2f)}, {"Done", nullptr}}, false),
                                   false, {1.0f, 1.0f});
    f.controller->SetLastHearVictim(c.heard);
    ASSERT_TRUE(f.RunUntil([&] { return f.InState(unit, "Done"); }, 3.0));
    // Compared through DeltaAngle because one direction has several readings, such as 270 and -90
    // for west.
    EXPECT_NEAR(engine::math::DeltaAngle(unit.Rotation(), c.yaw), 0.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RotateToPlayer,
                         testing::Values(FacingCase{"North", {1.0f, 11.0f}, 0.0f}, FacingCase{"East", {11.0f, 1.0f}, 90.0f},
                                         FacingCase{"South", {1.0f, -9.0f}, 180.0f},
                                         FacingCase{"West", {-9.0f, 1.0f}, 270.0f},
                                         FacingCase{"NorthEast", {6.0f, 6.0f}, 45.0f}),
                         [](const testing::TestParamInfo<FacingCase>& test) { return std::string(test.param.name); });

TEST(RotateToPlayerNode, KeepsTurningOnTheFrameItsTimeRunsOutThenStops) {
    NodeFixture f;
    Game::UnitView& unit = f.Enemy(RingGraph("Face", {{"Face", MakeNode<RotateToPlayerNode>(0.1f)}, {"Done", nullptr}}, false));
    f.controller->SetLastHearVictim({20.0f, 0.0f});  // due east: 90 degrees away, 5 degrees a frame
    f.t.Step();
    RotateToPlayerNode* node = f.Current<RotateToPlayerNode>();
    ASSERT_NE(node, nullptr);
    float before = unit.Rotation();
    // before is sampled ahead of each step, so when the loop ends it holds the yaw from just
    // before the completing frame, and the difference is that single frame's turn.
    while (!node->IsCompleted()) {
        before = unit.Rotation();
        f.t.Step();
        // Ends the test if the node never completes, since the loop has no other limit.
        ASSERT_LT(f.Now(), 1.0f);
    }
    EXPECT_NEAR(unit.Rotation() - before, 5.0f, 1e-3f) << "the completing frame still turns";
    // In 0.1 s there are about six or seven frames of 5 degrees, so the unit gets to roughly 30 to
    // 35 degrees of the 90 it needs.
    EXPECT_LT(unit.Rotation(), 60.0f) << "the time ran out before the turn was done";
    const float stopped = unit.Rotation();
    // Another 0.2 s would add some 60 degrees if anything were still turning the unit.
    f.t.RunFor(0.2);
    EXPECT_FLOAT_EQ(unit.Rotation(), stopped);
}

struct ProtocolCase {
    const char* name;
    bool successor;  // a node follows (else a state without a node)
};

class NodeProtocol : public testing::TestWithParam<ProtocolCase> {};

TEST_P(NodeProtocol, ANodeDoneOnItsFirstProcessIsDisposedByTheNextFrame) {
    NodeFixture f;
    QuickNode::disposed = 0;
    // The two graphs differ only in what follows the quick node, because a successor's entry
    // replaces the current node while an empty state leaves that to the controller.
    auto graph = GetParam().successor
                     ? RingGraph("Quick", {{"Quick", MakeNode<QuickNode>()}, {"Wait", MakeNode<TimeNode>(10.0f)}}, false)
                     : RingGraph("Quick", {{"Quick", MakeNode<QuickNode>()}, {"Done", nullptr}}, false);
    f.Enemy(graph);
    f.t.Step();
    QuickNode* quick = f.Current<QuickNode>();
    ASSERT_NE(quick, nullptr);
    // The node called NextNode in its first Process, yet it is still current and not disposed at
    // the end of that frame.
    EXPECT_TRUE(quick->IsCompleted());
    EXPECT_EQ(QuickNode::disposed, 0);
    f.t.Step();
    // Exactly one, so the successor's entry and the end-of-frame clean-up must not both dispose
    // the node.
    EXPECT_EQ(QuickNode::disposed, 1);
    if (GetParam().successor) {
        EXPECT_NE(f.Current<TimeNode>(), nullptr) << "the successor's entry made it current";
    } else {
        EXPECT_EQ(f.controller->CurrentNode(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NodeProtocol,
                         testing::Values(ProtocolCase{"FollowedByANode", true}, ProtocolCase{"FollowedByAnEmptyState", false}),
                         [](const testing::TestParamInfo<ProtocolCase>& test) { return std::string(test.param.name); });

TEST(NodeProtocol, NodesEnteredAfterThePlayStateLeftDoNothing) {
    NodeFixture f;
    Game::UnitView& unit =
        f.Enemy(RingGraph("Patrol", {{"Go", MakeNode<PathToNode>(Vec3(5.0f, 0.0f, 0.0f))}, {"Quick", MakeNode<QuickNode>()}}));
    f.t.Step();
    f.gameManager->Dispose();  // the graph player stays enabled and plays on
    const Vec2 at = unit.Position();
    f.t.RunFor(1.0);
    // The goal is 5 units away; 0.2 tolerates a small drift but not a walk towards it.
    EXPECT_LT(glm::distance(unit.Position(), at), 0.2f) << "no node steers a unit without a live enemy";
}

TEST(EnemyLiveState, ASeekingEnemyCatchesTheVictimInFrontOfIt) {
    NodeFixture f;
    // At a yaw of 0 the enemy looks along +Z, so a hider at (0, 3) stands straight ahead of it.
    // The long TimeNode keeps the enemy in place, so the catch cannot come from walking.
    Game::UnitView& hider = f.Unit({.name = "Hider", .position = {0.0f, 3.0f}, .behaviour = nullptr, .navAgent = false});
    f.gameManager->CreatePlayer(hider, true);
    f.Enemy(RingGraph("Wait", {{"Wait", MakeNode<TimeNode>(10.0f)}}));
    int killed = 0;
    f.gameManager->UNIT_KILLED += Utils::Action<Game::UnitView&>([&](Game::UnitView&) { ++killed; });
    f.t.RunFor(0.1);
    // The run lasts several frames with the victim still in front, so a count of one also shows
    // that it is not killed again.
    EXPECT_EQ(killed, 1);
    EXPECT_TRUE(f.gameManager->Player()->IsDied());
}

// Holds a factory, not a node: the test calls it to get a fresh instance, just as a graph does.
struct TextCase {
    engine::anim::StateBehaviourFactory node;
    const char* text;
};

TEST(Node, TextFormsNameTheClassAndItsSetting) {
    const TextCase cases[] = {
        {MakeNode<PathToNode>(Vec3(1.0f, 2.0f, 3.0f)), "(PathToNode) Position: (1.0, 2.0, 3.0)"},
        {MakeNode<GoToRandomPointInRadiusNode>(2.5f), "(GoToRandomPointInRadiusNode) Radius: 2.5"},
        {MakeNode<RotateByNode>(90.0f), "(RotateByNode) Angle: 90"},
        {MakeNode<TimeNode>(1.5f), "(TimeNode) Time: 1.5"},
        {MakeNode<RotateToPlayerNode>(2.0f), "(RotateToPlayerNode) Time: 2"},
        {MakeNode<PathToRandomPositionNode>(), "(PathToRandomPositionNode)"},
    };
    for (const TextCase& c : cases) {
        auto behaviour = c.node();
        // The cast to a reference throws if a factory makes something other than a Node, which
        // fails the test. In the expected texts vector components keep one decimal, while single
        // numbers drop a trailing zero, as in 90 and 2.5.
        EXPECT_EQ(dynamic_cast<Node&>(*behaviour).ToString(), c.text);
    }
}

TEST(EnemyGraphs, TheReadyMadeGraphsKeepASeekerAndAHiderBusy) {
    NodeFixture f;
    // These bounds lie inside the floor, which reaches 15 from the centre, so random goals stay
    // walkable.
    f.model->LevelBounds = {-10.0f, -10.0f, 10.0f, 10.0f};
    // The two start in opposite corners, about 22.6 units apart, so the movement checked below
    // comes from their own graphs and not from a catch at the start.
    Game::UnitView& seeker = f.Enemy(SeekerBehaviourController(), false, {-8.0f, -8.0f});
    Game::UnitView& hider = f.Enemy(HiderBehaviourController(), true, {8.0f, 8.0f});
    const Vec2 seekerStart = seeker.Position(), hiderStart = hider.Position();
    f.t.RunFor(3.0);
    EXPECT_GT(glm::distance(seeker.Position(), seekerStart), 1.0f);
    EXPECT_GT(glm::distance(hider.Position(), hiderStart), 1.0f);
}

}  // namespace
