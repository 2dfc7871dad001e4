// The usage example in engine/anim/anim.h's top comment, as code that runs: an animator that
// runs while "move" is set and cross-fades into a state by name. The example plays the
// game's character controller; here the controller is a small one of the test's own with the
// states it needs, so the check does not hang on the game's look.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

std::shared_ptr<const anim::AnimatorController> IdleRunCaught() {
    using namespace engine::anim;
    auto when = [](const char* destination, bool move) {
        return TransitionDef{destination, {{"move", move ? ConditionMode::If : ConditionMode::IfNot, 0.0f}}};
    };
    AnimatorControllerDef def;
    def.name = "Example";
    def.parameters = {{"move", ParameterType::Bool}};
    LayerDef base;
    base.states = {{"Idle", 2.0f, true, 1.0f, {when("Run", true)}, {}},
                   {"Run", 0.5f, true, 1.0f, {when("Idle", false)}, {}},
                   {"Caught", 1.0f, true, 1.0f, {}, {}}};
    def.layers.push_back(base);
    return AnimatorController::Create(def);
}

}  // namespace

TEST(AnimHeaderExamples, BoolParameterAndCrossFade) {
    World world;
    auto& hider = world.CreateObject("Hider");
    auto& animator = hider.AddComponent<anim::Animator>();
    animator.SetController(IdleRunCaught());
    world.Tick(1.0f / 60);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).shortNameHash, anim::StringToHash("Idle"));

    animator.SetBool("move", true);                      // Idle -> Run at the next update
    world.Tick(1.0f / 60);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).shortNameHash, anim::StringToHash("Run"));

    animator.CrossFade("Caught", 0.25f);                 // blend over a quarter of the state
    world.RunFrames(30, 1.0f / 60);
    int path = animator.GetCurrentAnimatorStateInfo(0).fullPathHash;  // "Base Layer.Caught"
    EXPECT_EQ(path, anim::StringToHash("Base Layer.Caught"));
}
