// The characters' poses: the "Visual" child follows the character controller's state.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "look/CharacterBody.h"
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

// The posed parts of a built body as the plain evaluation has them, every frame: each state's
// pose and face sampled afresh, blended and scaled, and every part set from its rest pose.
// The character's component only writes what changed and poses a face part again only when
// its share of the face changed; the parts must end every frame bit for bit the same.
class PoseAgainstPlainEvaluation : public ::testing::Test {
protected:
    struct Local {
        Vec3 position{0.0f};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1.0f};
    };
    // "Visual", the eyes, the pupils and the mouth.
    static constexpr std::array<const char*, 6> kParts = {"Visual", "EyeLeft", "EyeRight", "PupilLeft", "PupilRight", "Mouth"};

    void SetUp() override {
        character = &world.CreateObject("Hider");
        animator = &character->AddComponent<Animator>();
        animator->SetController(look::CharacterAnimatorController());
        look::AddCharacterPose(*character);
        Build({});
    }
    // Builds (or rebuilds) the body, turned by `restTurn`, and remembers its rest pose.
    void Build(const look::CharacterBodyDef& def, const Vec3& restTurn = Vec3(0.0f)) {
        SceneObject& visual = look::BuildCharacterBody(*character, def);
        visual.transform().SetLocalEulerAngles(restTurn);
        Transform* eyes[2] = {visual.transform().Find("EyeLeft"), visual.transform().Find("EyeRight")};
        parts = {&visual.transform(), eyes[0], eyes[1], eyes[0]->Find("Pupil"), eyes[1]->Find("Pupil"), visual.transform().Find("Mouth")};
        for (size_t i = 0; i < parts.size(); ++i) rest[i] = {parts[i]->localPosition(), parts[i]->localRotation(), parts[i]->localScale()};
    }
    PoseSample Sample(const AnimatorStateInfo& state) const {
        for (const auto& s : animator->controller()->layers()[0].states)
            if (s.shortNameHash == state.shortNameHash) {
                const look::PoseKind kind = look::PoseForState(s.name);
                return {look::EvaluatePose(kind, state.normalizedTime), look::EvaluateFace(kind, state.normalizedTime)};
            }
        return {};
    }
    static Quat Set(const Quat& q) { return glm::normalize(q); }  // what setting a rotation keeps
    std::array<Local, 6> Expected() const {
        using math::Lerp;
        const AnimatorStateInfo cur = animator->GetCurrentAnimatorStateInfo(0);
        PoseSample s = Sample(cur);
        if (animator->IsInTransition(0)) {
            const PoseSample n = Sample(animator->GetNextAnimatorStateInfo(0));
            const float t = animator->GetAnimatorTransitionInfo(0).normalizedTime;
            s.body = {Lerp(s.body.position, n.body.position, t), Lerp(s.body.eulerDegrees, n.body.eulerDegrees, t), Lerp(s.body.scale, n.body.scale, t)};
            s.face = {Lerp(s.face.eyeOpen, n.face.eyeOpen, t), Lerp(s.face.pupilScale, n.face.pupilScale, t), Lerp(s.face.pupilLift, n.face.pupilLift, t),
                      s.face.mouthScale + (n.face.mouthScale - s.face.mouthScale) * t, Lerp(s.face.mouthRoll, n.face.mouthRoll, t)};
        }
        const float a = character->GetComponent<ProceduralPose>()->amount;
        const PoseOffset body{s.body.position * a, s.body.eulerDegrees * a, Vec3(1.0f) + (s.body.scale - Vec3(1.0f)) * a};
        const FaceOffset neutral;
        const FaceOffset f{Lerp(neutral.eyeOpen, s.face.eyeOpen, a), Lerp(neutral.pupilScale, s.face.pupilScale, a),
                           Lerp(neutral.pupilLift, s.face.pupilLift, a), neutral.mouthScale + (s.face.mouthScale - neutral.mouthScale) * a,
                           Lerp(neutral.mouthRoll, s.face.mouthRoll, a)};
        std::array<Local, 6> e;
        e[0] = {rest[0].position + body.position, Set(rest[0].rotation * math::FromEuler(body.eulerDegrees)), rest[0].scale * body.scale};
        for (int i : {1, 2}) e[i] = {rest[i].position, Set(rest[i].rotation), rest[i].scale * Vec3(1.0f, std::max(f.eyeOpen, 0.05f), 1.0f)};
        for (int i : {3, 4}) e[i] = {rest[i].position + Vec3(0.0f, f.pupilLift, 0.0f), Set(rest[i].rotation), rest[i].scale * f.pupilScale};
        e[5] = {rest[5].position, Set(rest[5].rotation * math::FromEuler({0.0f, 0.0f, f.mouthRoll})),
                rest[5].scale * Vec3(f.mouthScale.x, f.mouthScale.y, 1.0f)};
        return e;
    }
    template <class V>
    static std::vector<uint32_t> Bits(const V& v) {
        std::vector<uint32_t> out;
        for (int i = 0; i < V::length(); ++i) out.push_back(std::bit_cast<uint32_t>(v[i]));
        return out;
    }
    // Runs frames and checks every part's local pose bit for bit, and that its world matrix
    // follows (it is read every frame, so a write that skipped marking it would show).
    void Run(int frames, const std::string& what) {
        for (int frame = 0; frame < frames; ++frame) {
            world.Tick(1.0f / 60);
            const auto expected = Expected();
            for (size_t i = 0; i < parts.size(); ++i) {
                const Transform& t = *parts[i];
                const std::string where = what + " frame " + std::to_string(frame) + " " + kParts[i];
                ASSERT_EQ(Bits(t.localPosition()), Bits(expected[i].position)) << where;
                ASSERT_EQ(Bits(t.localRotation()), Bits(expected[i].rotation)) << where;
                ASSERT_EQ(Bits(t.localScale()), Bits(expected[i].scale)) << where;
                const Mat4 local = glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) * glm::scale(Mat4(1.0f), t.localScale());
                const Mat4 placed = t.parent()->localToWorldMatrix() * local;
                for (int c = 0; c < 4; ++c)
                    for (int r = 0; r < 4; ++r) ASSERT_NEAR(t.localToWorldMatrix()[c][r], placed[c][r], 1e-5f) << where;
            }
        }
    }

    World world;
    SceneObject* character = nullptr;
    Animator* animator = nullptr;
    std::array<Transform*, 6> parts{};
    std::array<Local, 6> rest;
};

TEST_F(PoseAgainstPlainEvaluation, EveryStateBlendAndFaceEndsEachFrameAsThePlainEvaluationHasIt) {
    character->transform().SetLocalPosition({2.0f, 0.0f, -1.0f});
    // Each step: what changes, then frames enough to pass its blend and (for Idle) a blink.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"idle with a blink", [] {}},
        {"run", [&] { animator->SetBool("move", true); }},
        {"back to idle", [&] { animator->SetBool("move", false); }},
        {"win", [&] { animator->SetBool("win", true); }},
        {"sad from win", [&] { animator->SetBool("win", false); animator->SetBool("sad", true); }},
        {"caught", [&] { animator->SetBool("sad", false); animator->CrossFade("Caught", 0.25f); }},
        {"caught at half the amount", [&] { character->GetComponent<ProceduralPose>()->amount = 0.5f; }},
        {"idle at no amount", [&] { character->GetComponent<ProceduralPose>()->amount = 0.0f; animator->Play("Idle"); }},
        {"idle again", [&] { character->GetComponent<ProceduralPose>()->amount = 1.0f; }},
        {"the body turned by hand", [&] { character->transform().Find("Visual")->SetLocalRotation(math::FromEuler({0, 30, 0})); }},
        {"the character moved", [&] { character->transform().SetLocalPosition({-3.0f, 0.5f, 4.0f}); }},
    };
    for (const auto& [what, change] : steps) {
        change();
        Run(what == "idle with a blink" ? 130 : 45, what);
    }
    // A rebuilt body (a skin change) is posed from its own rest pose, face included, also
    // while the pose and the face hold still.
    Build(look::CharacterBodyDef::Seeker(engine::render::Color(0.9f, 0.2f, 0.2f, 1.0f)), {0.0f, 40.0f, 0.0f});
    Run(30, "rebuilt idle");
    animator->SetBool("move", true);
    Run(45, "run before the rebuild");
    Build({.parts = {"ears"}}, {0.0f, -25.0f, 0.0f});
    Run(30, "rebuilt run");
    animator->SetBool("move", false);
    animator->CrossFade("Sad", 0.2f);
    Run(60, "rebuilt sad");
}

}  // namespace
