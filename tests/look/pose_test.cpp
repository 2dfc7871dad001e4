// The characters' poses: the "Visual" child follows the character controller's state.
#include <gtest/gtest.h>

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "look/CharacterControllers.h"
#include "look/CharacterPoses.h"

using namespace engine;
using namespace engine::anim;
using look::PoseKind;

namespace {

class PoseTest : public ::testing::Test {
protected:
    void SetUp() override {
        character = &world.CreateObject("Hider");
        visual = &world.CreateObject("Visual");
        visual->transform().SetParent(&character->transform(), false);
        visual->transform().SetLocalPosition({0, 0.1f, 0});
        animator = &character->AddComponent<Animator>();
        animator->SetController(look::CharacterAnimatorController());
        look::AddCharacterPose(*character);
    }
    // Runs frames and returns the lowest and highest local height and scale.y of "Visual".
    std::pair<Vec2, Vec2> Range(int frames) {
        Vec2 y{1e9f, -1e9f}, s{1e9f, -1e9f};
        for (int i = 0; i < frames; ++i) {
            world.Tick(1.0f / 60);
            const Transform& t = visual->transform();
            y = {std::min(y.x, t.localPosition().y), std::max(y.y, t.localPosition().y)};
            s = {std::min(s.x, t.localScale().y), std::max(s.y, t.localScale().y)};
        }
        return {y, s};
    }
    World world;
    SceneObject* character = nullptr;
    SceneObject* visual = nullptr;
    Animator* animator = nullptr;
};

TEST_F(PoseTest, IdleBreathesInPlaceAndRunBobsAboveTheRestingHeight) {
    auto [idleY, idleScale] = Range(120);
    EXPECT_NEAR(idleY.x, 0.1f, 1e-5f);
    EXPECT_NEAR(idleY.y, 0.1f, 1e-5f) << "breathing does not move the body";
    EXPECT_GT(idleScale.y - idleScale.x, 0.03f);

    animator->SetBool("move", true);
    Range(30);  // past the blend
    auto [runY, runScale] = Range(30);
    EXPECT_GE(runY.x, 0.1f - 1e-5f);
    EXPECT_GT(runY.y, 0.15f);
}

TEST_F(PoseTest, CaughtCrouchesAndTheReleaseReturnsToTheRestingPose) {
    animator->CrossFade("Caught", 0.25f);
    Range(60);
    EXPECT_LT(visual->transform().localScale().y, 0.8f);
    animator->CrossFade("Idle", 0.25f);
    Range(60);
    EXPECT_GT(visual->transform().localScale().y, 0.95f);
}

TEST_F(PoseTest, EveryPoseIsNeutralWhenTheAmountIsZero) {
    character->GetComponent<ProceduralPose>()->amount = 0.0f;
    animator->SetBool("win", true);
    auto [y, s] = Range(60);
    EXPECT_NEAR(y.y, 0.1f, 1e-5f);
    EXPECT_NEAR(s.x, 1.0f, 1e-5f);
    EXPECT_NEAR(s.y, 1.0f, 1e-5f);
}

TEST(PoseMapping, StateNamesOfBothLoopsMapToPoses) {
    EXPECT_EQ(look::PoseForState("idle"), PoseKind::Idle);
    EXPECT_EQ(look::PoseForState("Walk"), PoseKind::Run);
    EXPECT_EQ(look::PoseForState("Died"), PoseKind::Caught);
    EXPECT_EQ(look::PoseForState("Lose"), PoseKind::Sad);
    EXPECT_EQ(look::PoseForState("Dance"), PoseKind::None);
}

// A state added to a controller without a pose would stand still.
TEST(PoseMapping, EveryStateOfBothControllersHasAPoseInTheTable) {
    for (const auto& controller : {look::CharacterAnimatorController(), look::UnitAnimatorController()})
        for (const auto& state : controller->layers()[0].states)
            EXPECT_NE(look::CharacterPoses()->Find(StringToHash(state.name)), nullptr) << controller->name() << "." << state.name;
}

}  // namespace
