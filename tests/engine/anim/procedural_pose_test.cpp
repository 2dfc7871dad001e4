// ProceduralPose: a table of poses handed in moves "Visual" and its face from the animator's
// state, relative to their rest pose; transitions blend, `amount` scales, gaps hold still.
#include <gtest/gtest.h>

#include "engine/anim/anim.h"
#include "engine/core/core.h"

using namespace engine;
using namespace engine::anim;

namespace {

// One figure with an animator and a ProceduralPose on the root, and under it the "Visual" body
// with an eye and a mouth. The positions and scales given here are the rest pose that the expected
// numbers start from.
class ProceduralPoseTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& figure = world.CreateObject("Figure");
        visual = &Child(figure, "Visual", {0, 0.1f, 0});
        eye = &Child(*visual, "EyeLeft", {0.2f, 1.0f, 0.3f});
        mouth = &Child(*visual, "Mouth", {0, 0.8f, 0.3f});
        // A rest scale other than 1 shows whether eye opening multiplies it (0.4 * 0.5 = 0.2) or
        // replaces it (0.5).
        eye->transform().SetLocalScale(Vec3(0.4f));

        AnimatorControllerDef def;
        LayerDef base;
        // "Still" has no entry in the pose table below, which makes it the case of a state without
        // a pose.
        base.states = {{"Up", 1.0f, true, 1.0f, {}, {}}, {"Still", 1.0f, true, 1.0f, {}, {}}};
        def.layers.push_back(std::move(base));
        animator = &figure.AddComponent<Animator>();
        animator->SetController(AnimatorController::Create(def));

        auto table = std::make_shared<PoseTable>();
        // Ignores the time it is given, so the expected heights depend only on blending and
        // amount.
        table->Add("Up", [](float) {
            PoseSample p;
            p.body.position.y = 1.0f;
            p.face.eyeOpen = 0.5f;
            return p;
        });
        pose = &figure.AddComponent<ProceduralPose>();
        pose->poses = table;
    }
    static SceneObject& Child(SceneObject& parent, const char* name, const Vec3& at) {
        SceneObject& o = parent.world().CreateObject(name);
        // The false drops the world position; the local position set next decides where the child
        // sits.
        o.transform().SetParent(&parent.transform(), false);
        o.transform().SetLocalPosition(at);
        return o;
    }
    // Advances the animator, then poses.
    void Step(float seconds) {
        // The order matters: the pose is worked out from the animator's state, so posing first
        // would show the state of the step before.
        animator->Update(seconds);
        pose->LateUpdate();
    }
    float Height() const { return visual->transform().localPosition().y; }
    float EyeHeight() const { return eye->transform().localScale().y; }

    World world;
    SceneObject *visual = nullptr, *eye = nullptr, *mouth = nullptr;
    Animator* animator = nullptr;
    ProceduralPose* pose = nullptr;
};

TEST_F(ProceduralPoseTest, TheTablesPoseMovesTheBodyAndFaceAndAStateWithoutOneHoldsTheRestPose) {
    Step(0);
    // Rest height 0.1 plus the pose's 1.0.
    EXPECT_NEAR(Height(), 1.1f, 1e-5f);
    EXPECT_NEAR(EyeHeight(), 0.2f, 1e-5f) << "half-open eyes";
    EXPECT_NEAR(eye->transform().localScale().x, 0.4f, 1e-5f);
    EXPECT_NEAR(mouth->transform().localPosition().y, 0.8f, 1e-5f) << "the mouth stays where it was";

    // The body must come back to exactly 0.1, which shows that a pose is applied to the rest pose
    // and not added to the last result.
    animator->Play("Still");
    Step(0);
    EXPECT_NEAR(Height(), 0.1f, 1e-5f);
    EXPECT_NEAR(EyeHeight(), 0.4f, 1e-5f);

    animator->Play("Up");
    pose->poses = nullptr;
    Step(0);
    EXPECT_NEAR(Height(), 0.1f, 1e-5f) << "no table: the rest pose";
}

TEST_F(ProceduralPoseTest, ATransitionBlendsBothPosesAndTheAmountScalesThem) {
    Step(0);
    animator->CrossFade("Still", 0.5f);
    Step(0);
    // The blend takes half of Up's 1 s, so 0.25 s brings it halfway.
    Step(0.25f);
    ASSERT_TRUE(animator->IsInTransition(0));
    const float progress = animator->GetAnimatorTransitionInfo(0).normalizedTime;
    EXPECT_GT(progress, 0.1f);
    // Still contributes nothing, so Up's offset of 1 remains with weight 1 - progress: about 0.1 +
    // 0.5 at halfway.
    EXPECT_NEAR(Height(), 0.1f + (1.0f - progress), 1e-4f);
    Step(1.0f);
    EXPECT_NEAR(Height(), 0.1f, 1e-5f) << "the blend ended on the rest pose";

    animator->Play("Up");
    pose->amount = 0.25f;
    Step(0);
    EXPECT_NEAR(Height(), 0.1f + 0.25f, 1e-5f);
    // The amount pulls the eyes towards open: half closed at a quarter strength is 1 - 0.125, so
    // 0.4 becomes 0.35.
    EXPECT_NEAR(EyeHeight(), 0.4f * (1.0f - 0.25f * 0.5f), 1e-5f);
}

// A state's pose is a function or a plain sampler with its argument; the later Add of a name
// replaces the earlier one whichever kind either is.
TEST(PoseTableTest, TheLastPoseAddedForAStateIsTheOneSampled) {
    auto lifted = [](float y) {
        // Captures `y` by value, as the table calls the function long after `lifted` has returned.
        return [y](float) {
            PoseSample p;
            p.body.position.y = y;
            return p;
        };
    };
    // Captures nothing; what varies between its uses comes in through the argument stored with it
    // in the table.
    const PoseSampler byArgument = [](int argument, float t) {
        PoseSample p;
        p.body.position.y = static_cast<float>(argument) + t;
        return p;
    };
    PoseTable table;
    table.Add("FunctionThenSampler", lifted(5.0f));
    table.Add("FunctionThenSampler", byArgument, 2);
    table.Add("SamplerThenFunction", byArgument, 3);
    table.Add("SamplerThenFunction", lifted(7.0f));
    table.Add("Function", lifted(1.5f));
    const struct {
        const char* state;
        // The sampler's height is argument plus time, 2 + 0.25 = 2.25, so this number also proves
        // that the argument reached it.
        float height;
    } cases[] = {{"FunctionThenSampler", 2.25f}, {"SamplerThenFunction", 7.0f}, {"Function", 1.5f}, {"Missing", 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(table.Sample(StringToHash(c.state), 0.25f).body.position.y, c.height) << c.state;
    // Sampling a missing state gives a neutral pose of height 0; only Find tells it from a pose
    // that happens to be neutral.
    EXPECT_EQ(table.Find(StringToHash("Missing")), nullptr);
}

}  // namespace
