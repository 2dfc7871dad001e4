// Paint and capture tools on the null renderer: the parts that need no GPU.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "TestWorld.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/render.h"
#include "paint/paint.h"

using namespace engine;
using namespace engine::render;
namespace fs = std::filesystem;

namespace {

// The two vectors are laid out differently: rect is left, bottom, width, height, while clamp is
// left, bottom, right, top.
struct BrushCase {
    const char* name;
    Vec2 pointer;
    Vec4 rect, clamp;
};

class BrushRectangle : public ::testing::TestWithParam<BrushCase> {};

// Worked for PastBottomLeft: the pointer (10, 5) is (0.05, 0.05) of the screen, and taking off
// half the brush, (0.125, 0.25), gives the corner (-0.075, -0.2). The rect keeps that corner and
// its full size, while the clamp raises it to (0, 0) and ends at (0.175, 0.3).
TEST_P(BrushRectangle, IsInScreenFractionsWithOnlyTheClampLimitedToTheScreen) {
    const BrushCase& c = GetParam();
    // A 200 x 100 screen and a 50-pixel brush: 0.25 of the width, 0.5 of the height.
    Painter::BrushRect r = Painter::BrushRectFor(c.pointer, {200, 100}, 50);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(r.rect[i], c.rect[i]) << "rect " << i;
        EXPECT_FLOAT_EQ(r.clamp[i], c.clamp[i]) << "clamp " << i;
    }
}

// In the clamp the lower corner is limited only from below by 0 and the upper corner only from
// above by 1. A brush wholly off the screen therefore gets an inverted range: OffScreen has left 0
// against right -0.375 and bottom 1.75 against top 1, so no point lies inside it.
INSTANTIATE_TEST_SUITE_P(Pointers, BrushRectangle,
                         ::testing::Values(BrushCase{"Inside", {100, 50}, {0.375f, 0.25f, 0.25f, 0.5f}, {0.375f, 0.25f, 0.625f, 0.75f}},
                                           BrushCase{"PastBottomLeft", {10, 5}, {-0.075f, -0.2f, 0.25f, 0.5f}, {0, 0, 0.175f, 0.3f}},
                                           BrushCase{"PastTopRight", {195, 90}, {0.85f, 0.65f, 0.25f, 0.5f}, {0.85f, 0.65f, 1, 1}},
                                           BrushCase{"OffScreen", {-100, 200}, {-0.625f, 1.75f, 0.25f, 0.5f}, {0, 1.75f, -0.375f, 1}}),
                         [](const auto& test) { return std::string(test.param.name); });

// A renderer with two material slots and a second renderer sharing its first material.
class MaterialOverride : public ::testing::Test {
protected:
    // The same material object sits in slot 0 of both renderers, so a control that wrote to the
    // material itself instead of to a property block would show up on the second renderer too.
    void SetUp() override {
        shared = Material::Create("Lit", colors::kWhite);
        auto& a = t.world.CreateObject("A");
        first = &a.AddComponent<MeshRenderer>();
        first->mesh = Mesh::Box();
        first->sharedMaterials = {shared, Material::Create("Lit", colors::kBlue)};
        auto& b = t.world.CreateObject("B");
        second = &b.AddComponent<MeshRenderer>();
        second->mesh = Mesh::Box();
        second->sharedMaterials = {shared};
    }

    // The world in t owns both renderers; the raw pointers below are borrowed and hold only as
    // long as it does.
    TestWorld t;
    std::shared_ptr<Material> shared;
    MeshRenderer* first = nullptr;
    MeshRenderer* second = nullptr;
};

// All five controls sit on the first renderer's object and aim at slot 1. They have to share one
// property block, so each must add its value without dropping what the others wrote.
TEST_F(MaterialOverride, EachControlSetsItsPropertyOnOneSlotOfOneRendererOnly) {
    auto tex = std::make_shared<Texture>(2, 2);
    auto& o = first->gameObject();
    o.AddComponentWith<MaterialColorControl>([](MaterialColorControl& c) {
        c.materialIndex = 1;
        c.color = colors::kRed;
    });
    o.AddComponentWith<MaterialFloatControl>([](MaterialFloatControl& c) {
        c.materialIndex = 1;
        c.value = 0.25f;
    });
    o.AddComponentWith<MaterialTextureControl>([&](MaterialTextureControl& c) {
        c.materialIndex = 1;
        c.texture = tex;
    });
    o.AddComponentWith<MaterialVectorControl>([](MaterialVectorControl& c) {
        c.materialIndex = 1;
        c.vector = {1, 2, 3, 4};
    });
    // A control with its own property name next to the default ones.
    o.AddComponentWith<MaterialFloatControl>([](MaterialFloatControl& c) {
        c.materialIndex = 1;
        c.property = "_Glow";
        c.value = 3.0f;
    });
    // The controls are read back after one frame, which is enough for each of them to have written
    // its value.
    t.Step();

    const MaterialPropertyBlock* slot1 = first->PropertyBlockFor(1);
    ASSERT_NE(slot1, nullptr);
    EXPECT_EQ(slot1->GetColor("_Color"), colors::kRed);
    EXPECT_FLOAT_EQ(slot1->GetFloat("_Value"), 0.25f);
    EXPECT_EQ(slot1->GetTexture("_MainTex"), tex);
    EXPECT_EQ(slot1->GetVector("_Vector"), Vec4(1, 2, 3, 4));
    EXPECT_FLOAT_EQ(slot1->GetFloat("_Glow"), 3.0f);

    // Slot 0, the renderer-wide block, the other renderer and the shared material are untouched.
    for (const MaterialPropertyBlock* other : {first->PropertyBlockFor(0), first->PropertyBlockFor(-1), second->PropertyBlockFor(0)})
        if (other) {
            // A missing block counts as untouched as well, hence the null check before this.
            EXPECT_FALSE(other->HasProperty("_Color"));
        }
    EXPECT_FALSE(second->HasPropertyBlock());
    // The overrides live in the property block, so the materials under them keep the colours given
    // in SetUp.
    EXPECT_EQ(shared->color(), colors::kWhite);
    EXPECT_EQ(first->sharedMaterials[1]->color(), colors::kBlue);
}

// The block is put on slot 0 before the control exists. The control sets no materialIndex, and its
// colour is expected in slot 0, next to the older value: it has to extend the block it finds, not
// put a fresh one in its place.
TEST_F(MaterialOverride, KeepsWhatTheSlotsBlockAlreadyHeld) {
    MaterialPropertyBlock block;
    block.SetFloat("_Existing", 7.0f);
    first->SetPropertyBlock(block, 0);
    first->gameObject().AddComponent<MaterialColorControl>().color = colors::kGreen;
    t.Step();
    const MaterialPropertyBlock* slot0 = first->PropertyBlockFor(0);
    ASSERT_NE(slot0, nullptr);
    EXPECT_FLOAT_EQ(slot0->GetFloat("_Existing"), 7.0f);
    EXPECT_EQ(slot0->GetColor("_Color"), colors::kGreen);
}

TEST_F(MaterialOverride, ASlotTheRendererLacksIsLoggedAndNothingIsSet) {
    LogCapture log;
    // The first renderer has slots 0 and 1, so 2 is just past the end. PropertyBlockFor takes -1
    // for the renderer-wide block, but a control must not take it as a slot, or it would colour
    // the whole renderer.
    for (int index : {2, -1}) {
        first->gameObject().AddComponentWith<MaterialColorControl>([&](MaterialColorControl& c) { c.materialIndex = index; });
    }
    t.Step();
    // One message from each of the two controls.
    EXPECT_EQ(log.Count("is not a slot"), 2);
    EXPECT_FALSE(first->HasPropertyBlock());
}

TEST(RotateTest, TurnsAHundredDegreesPerSecondAboutUpKeepingTheOtherAngles) {
    TestWorld t;
    auto& o = t.world.CreateObject("Spinner");
    o.transform().SetEulerAngles({20, 30, 0});
    o.AddComponent<Rotate>();
    t.Step();  // the first frame reads the angles and turns by one frame
    // Taken after the first frame, so that the turn measured below covers exactly the 60 steps of
    // the loop.
    const Vec3 start = o.transform().eulerAngles();
    EXPECT_NEAR(start.y, 30 + 100 * t.frameTime, 1e-3);
    for (int i = 0; i < 60; ++i) t.Step();
    Vec3 e = o.transform().eulerAngles();
    EXPECT_NEAR(e.x, 20, 1e-3);
    EXPECT_NEAR(e.z, 0, 1e-3);
    EXPECT_NEAR(e.y, start.y + 100, 1e-2);
    // Past a whole turn the spin carries on (angles read back in [0, 360)).
    for (int i = 0; i < 240; ++i) t.Step();
    // 60 + 240 steps are 5 seconds, or 500 degrees. From about 31.67 that comes to 531.67, which
    // reads back as 171.67 after the fmod.
    EXPECT_NEAR(o.transform().eulerAngles().y, std::fmod(start.y + 500, 360.0f), 2e-2);
}

TEST(PlayAnimationTest, PlaysTheNamedStateOnTheObjectsAnimator) {
    TestWorld t;
    auto& o = t.world.CreateObject("Door");
    auto& animator = o.AddComponent<anim::Animator>();
    anim::AnimatorControllerDef def;
    def.name = "Door";
    // One layer with two states and no transition between them, so the animator can reach Open
    // only by being told to play it. With nothing else asked for, it starts in the first state,
    // Idle.
    def.layers.resize(1);
    def.layers[0].states.resize(2);
    def.layers[0].states[0].name = "Idle";
    def.layers[0].states[1].name = "Open";
    animator.SetController(anim::AnimatorController::Create(def));
    auto& play = o.AddComponent<PlayAnimation>();
    t.Step();
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // The name is set after the component has already been through a frame; PlayAnim uses the
    // value it holds at the time of the call.
    play.name = "Open";
    play.PlayAnim();
    t.Step();
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Open"));
}

TEST(PainterTest, WithoutSubjectsItLogsAndStaysIdle) {
    TestWorld t;
    // The capture has to exist before the painter, because the message is logged while the
    // component is being added, before any frame runs.
    LogCapture log;
    auto& painter = t.world.CreateObject("Painter").AddComponent<Painter>();
    EXPECT_TRUE(log.Contains("no subject to paint"));
    EXPECT_EQ(painter.paintCamera(), nullptr);
    // Without subjects there is no paint camera, so Paint has to cope with a null one.
    painter.Paint();  // does nothing
    t.Step();
}

TEST(PainterTest, CopiesTheMainCamerasViewIntoADisabledDepthCamera) {
    TestWorld t;
    auto& camObj = t.world.CreateObject("Main Camera");
    camObj.SetTag("MainCamera");
    camObj.transform().SetPosition({1, 2, -3});
    camObj.transform().SetEulerAngles({10, 20, 0});
    auto& main = camObj.AddComponent<Camera>();
    main.fieldOfView = 42;
    main.nearClipPlane = 0.5f;
    main.farClipPlane = 80;
    auto& ball = t.world.CreateObject("Ball");
    // The layer becomes one bit of the paint camera's culling mask: layer 13 gives 1 << 13 = 8192,
    // so the camera draws that layer and no other.
    ball.SetLayer(13);
    ball.AddComponent<MeshRenderer>().mesh = Mesh::Sphere();
    auto& subject = ball.AddComponent<PaintedSubject>();
    // The camera and the subject are made first because the painter looks for them as it is added.
    // The callback fills in the subjects before the painter starts up; set afterwards they would
    // come too late, as the painter without subjects shows. No frame is run before the checks.
    auto& painter = t.world.CreateObject("Painter").AddComponentWith<Painter>([&](Painter& p) { p.subjects = {subject}; });

    Camera* cam = painter.paintCamera();
    ASSERT_NE(cam, nullptr);
    EXPECT_FALSE(cam->enabled());
    EXPECT_EQ(cam->cullingMask, 1u << 13);
    // The paint camera draws into the painter's own depth texture, so it never touches the screen.
    EXPECT_EQ(cam->targetTexture, painter.depthTexture);
    EXPECT_EQ(painter.depthTexture->width(), 1024);
    EXPECT_EQ(painter.depthTexture->format(), TextureFormat::R32F);
    EXPECT_EQ(cam->backgroundColor, Color(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(cam->fieldOfView, 42);
    EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.5f);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 80);
    // Position and direction are compared with a tolerance, since they have been through rotation
    // arithmetic.
    EXPECT_LT(glm::length(cam->transform().position() - Vec3(1, 2, -3)), 1e-5f);
    EXPECT_GT(glm::dot(cam->transform().forward(), main.transform().forward()), 0.9999f);
    // This is the subject's own texture, the one that takes the paint. Its size is separate from
    // the painter's 1024 texture, and neither is set here, so both are defaults.
    EXPECT_EQ(subject.mainTexture->width(), 512);
    EXPECT_EQ(subject.mainTexture->wrapMode, WrapMode::Repeat);
}

class CaptureFolder : public ::testing::Test {
protected:
    // Must stay above root, whose initialiser reads temp.path(): members are initialised in the
    // order they are declared.
    TempFolder temp;
    fs::path root = temp.path();
};

TEST_F(CaptureFolder, AFailedWriteIsLoggedAndAbandonsOnlyThatSave) {
    TestWorld t;
    auto& cam = t.world.CreateObject("Camera").AddComponent<Camera>();
    // A plain file where the data folder should be: the captures folder cannot be made.
    const fs::path blocked = root / "not_a_folder";
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // saver tries to make a folder under it.
    std::ofstream(blocked) << "x";
    auto& saver = t.world.CreateObject("Saver").AddComponentWith<SaveRenderTexture>([&](SaveRenderTexture& s) {
        s.camera = cam;
        s.dataDirectory = blocked.string();
        s.width = 8;
        s.height = 4;
    });
    LogCapture log;
    // The failure is returned and logged rather than thrown, which lets the same saver be used
    // again below.
    EXPECT_FALSE(saver.SaveTexture());
    EXPECT_TRUE(log.Contains("nothing saved"));

    // Neither "data" nor "captures" exists yet, so this save also has to make both. It uses the
    // same component as the failed one, which shows that a failure leaves nothing behind that
    // blocks later saves.
    saver.dataDirectory = (root / "data").string();
    EXPECT_TRUE(saver.SaveTexture());
    EXPECT_TRUE(fs::exists(root / "data" / "captures" / "SavedScreen.png"));
}

}  // namespace
