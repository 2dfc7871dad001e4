// Sight components on the null renderer: the shader inputs, the render target set-up, and the
// ray-cast view fan.
#include <gtest/gtest.h>

#include <cmath>

#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "sight/sight.h"

using namespace engine;
using namespace engine::render;
using engine::physics::Layers;

namespace {

// Checks each component on its own with an absolute tolerance. The expectations don't abort, so
// one failing call reports every component that is off, named by its index.
void ExpectNear(const Vec4& got, const Vec4& want, float tol = 1e-4f) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], tol) << "component " << i;
}

// Matrices are indexed column first, so a failure labelled "element 3,0" means column 3, row 0.
void ExpectNear(const Mat4& got, const Mat4& want, float tol = 1e-4f) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(got[c][r], want[c][r], tol) << "element " << c << "," << r;
}

// A radar rig made by hand, the way a scene would configure it.
class RadarFixture : public ::testing::Test {
protected:
    // Builds the rig with the depth camera as a child, so moving the root moves the camera too.
    // The radar's fields are filled in through the callback because the creation test reads the
    // finished depth target straight after this set-up, without stepping a frame.
    void SetUp() override {
        SceneObject& root = world.CreateObject("Radar");
        SceneObject& camObject = world.CreateObject("DepthCamera");
        camObject.transform().SetParent(&root.transform(), false);
        camObject.transform().SetLocalPosition({0, 1, 0});
        cam = &camObject.AddComponent<Camera>();
        material = std::make_shared<Material>(SightShaders::View());
        r1 = &world.CreateObject("R1").AddComponent<MeshRenderer>();
        r2 = &world.CreateObject("R2").AddComponent<MeshRenderer>();
        // One material instance is shared on purpose: any value that differs between the two
        // renderers then has to live in their property blocks, not in the material.
        r1->sharedMaterials = r2->sharedMaterials = {material};
        radar = &root.AddComponentWith<RadarVisualizer>([&](RadarVisualizer& v) {
            v.depthRenderCamera = cam;
            v.depthReplacementShader = SightShaders::Depth();
            v.materialView = material;
            v.renderer1 = r1;
            v.renderer2 = r2;
            v.offset = {0, 0.5f, 0};
        });
    }

    TestWorld t;
    // Must stay declared after `t`, because members are initialised in declaration order and this
    // reference binds to a member of `t`.
    World& world = t.world;
    Camera* cam = nullptr;
    std::shared_ptr<Material> material;
    MeshRenderer* r1 = nullptr;
    MeshRenderer* r2 = nullptr;
    RadarVisualizer* radar = nullptr;
};

TEST_F(RadarFixture, CreationMakesTheFloatTargetAndFeedsTheMaterialAndBothRenderers) {
    auto tex = radar->depthTexture;
    ASSERT_NE(tex, nullptr);
    // The fixture sets no texture size, so 512 x 256 pins the component's defaults.
    EXPECT_EQ(tex->width(), 512);
    EXPECT_EQ(tex->height(), 256);
    EXPECT_EQ(tex->format(), TextureFormat::R32F);
    EXPECT_EQ(tex->depthBits(), 16);
    EXPECT_EQ(tex->filterMode, FilterMode::Bilinear);
    EXPECT_EQ(cam->targetTexture, tex);
    EXPECT_EQ(cam->replacementShader(), SightShaders::Depth());
    EXPECT_EQ(cam->replacementTag(), "");
    EXPECT_EQ(material->GetTexture("_DepthTex"), tex);

    // The blocks are copies read back from the renderers. They carry the flag that tells the two
    // apart: 1 for the first, 0 for the second.
    MaterialPropertyBlock b1, b2;
    r1->GetPropertyBlock(b1);
    r2->GetPropertyBlock(b2);
    EXPECT_EQ(b1.GetFloat("_Visible"), 1.0f);
    EXPECT_EQ(b2.GetFloat("_Visible"), 0.0f);
    // A zero read alone could also come from a value that was never set, so its presence is
    // checked separately.
    EXPECT_TRUE(b2.HasProperty("_Visible"));
    EXPECT_FALSE(material->HasProperty("_Visible")) << "the shared material stays untouched";
}

// Setting one property has to read the renderer's current block, change it and write it back.
// Writing a fresh block would lose `_Other`. The call with a null renderer must simply do nothing.
TEST_F(RadarFixture, SetMaterialPropertyKeepsTheRenderersOtherBlockValues) {
    MaterialPropertyBlock block;
    block.SetFloat("_Other", 3.0f);
    r1->SetPropertyBlock(block);
    RadarVisualizer::SetMaterialProperty(r1, RadarVisualizer::VisibleId(), 1.0f);
    RadarVisualizer::SetMaterialProperty(nullptr, RadarVisualizer::VisibleId(), 1.0f);
    r1->GetPropertyBlock(block);
    EXPECT_EQ(block.GetFloat("_Other"), 3.0f);
    EXPECT_EQ(block.GetFloat("_Visible"), 1.0f);
}

TEST_F(RadarFixture, ShaderInputsRefreshEveryFrameBeforeAnyTargetIsSet) {
    radar->gameObject().transform().SetPosition({2, 0, 3});
    t.Step();
    EXPECT_FALSE(radar->isTargetAvailable);
    // `_CamPos` packs the ground plane only: position x and z, then the forward direction's x and
    // z. At (2, 0, 3) facing +Z that gives (2, 3, 0, 1); the camera's height does not appear.
    ExpectNear(material->GetVector("_CamPos"), {2, 3, 0, 1});
    // The cosine is taken of `fov` itself, not of half of it, so `fov` acts as the half-angle of
    // the cone: 0.5 corresponds to 60 degrees, and the 45 set below gives the square root of 0.5.
    EXPECT_NEAR(material->GetFloat("_FovCosine"), 0.5f, 1e-6f);
    ExpectNear(material->GetMatrix("_V_Mat"), cam->worldToCameraMatrix());
    ExpectNear(material->GetMatrix("_VP_Mat"), cam->projectionMatrix() * cam->worldToCameraMatrix());

    // Moved and turned without a target: the next frame's inputs follow the camera.
    radar->gameObject().transform().SetPositionAndRotation({-1, 0, 4}, math::FromHeading(90));
    radar->fov = 45;
    t.Step();
    // Heading 90 faces +X, so the direction part becomes (1, 0) while the position part is x = -1,
    // z = 4.
    ExpectNear(material->GetVector("_CamPos"), {-1, 4, 1, 0});
    EXPECT_NEAR(material->GetFloat("_FovCosine"), std::sqrt(0.5f), 1e-6f);
    ExpectNear(material->GetMatrix("_V_Mat"), cam->worldToCameraMatrix());
}

// Looking along the Y axis leaves a forward vector with no length on the ground. Normalising that
// would divide by about zero, so the direction must come out as exactly (0, 0) for both signs of
// pitch.
TEST_F(RadarFixture, CameraLookingStraightUpOrDownHasNoGroundDirection) {
    for (float pitch : {90.0f, -90.0f}) {
        SCOPED_TRACE(pitch);
        cam->transform().SetLocalRotation(math::FromEuler({pitch, 0, 0}));
        t.Step();
        const Vec4 camPos = material->GetVector("_CamPos");
        EXPECT_EQ(camPos.z, 0.0f);
        EXPECT_EQ(camPos.w, 0.0f);
    }
    // Tilted but not vertical: the ground direction is still a unit vector.
    cam->transform().SetLocalRotation(math::FromEuler({80, 30, 0}));
    t.Step();
    const Vec4 camPos = material->GetVector("_CamPos");
    EXPECT_NEAR(std::hypot(camPos.z, camPos.w), 1.0f, 1e-5f);
    // At pitch 80 and yaw 30 the raw ground part of forward is cos 80 * (sin 30, cos 30), so its x
    // is only about 0.087. Normalising brings it back to sin 30 = 0.5.
    EXPECT_NEAR(camPos.z, 0.5f, 1e-4f);
}

TEST_F(RadarFixture, FollowsTheLastTargetWithOffsetAndIgnoresAMissingOne) {
    auto& a = world.CreateObject("A");
    a.transform().SetPositionAndRotation({1, 0, 2}, math::FromHeading(30));
    radar->SetTarget(a.transform());
    // A null target is ignored and does not clear the earlier one, so the radar goes on following
    // A.
    radar->SetTarget(nullptr);
    EXPECT_TRUE(radar->isTargetAvailable);
    EXPECT_EQ(radar->target(), &a);
    // A single step must both move the radar and refresh the shader inputs, in that order;
    // otherwise `_CamPos` below would still describe the old pose.
    t.Step();
    const Transform& tr = radar->transform();
    EXPECT_NEAR(glm::distance(tr.position(), Vec3(1, 0.5f, 2)), 0.0f, 1e-5f);
    EXPECT_NEAR(math::AngleBetween(tr.rotation(), math::FromHeading(30)), 0.0f, 0.01f);
    // The camera rides along, so the inputs describe the target's view.
    ExpectNear(material->GetVector("_CamPos"), {1, 2, std::sin(glm::radians(30.0f)), std::cos(glm::radians(30.0f))});

    a.transform().SetPosition({5, 0, 5});
    t.Step();
    EXPECT_NEAR(glm::distance(tr.position(), Vec3(5, 0.5f, 5)), 0.0f, 1e-5f);
}

// Only the component is destroyed, so the camera object outlives it and can still be inspected.
// `radar` itself must not be used after the step.
TEST(RadarVisualizer, DestroyingReleasesTheTargetAndFreesTheCamera) {
    TestWorld t;
    RadarVisualizer& radar = BuildSightCone(t.world);
    auto tex = radar.depthTexture;
    Camera* cam = radar.depthRenderCamera.get();
    ASSERT_NE(tex, nullptr);
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->targetTexture, tex);
    Destroy(radar);
    t.Step();
    EXPECT_EQ(cam->targetTexture, nullptr);
    // Counts owners: the local `tex` and the material's `_DepthTex` make two. A third would mean
    // that the camera or the radar had kept its reference.
    EXPECT_EQ(tex.use_count(), 2) << "held by the test and the shared view material only";
}

// The rig starts inactive, so whoever builds it has to set a target and activate it before the
// cone appears.
TEST(SightCone, RigIsHiddenDrawsWallsIntoTheDepthImageFirstAndHidesTheInvisibleLayer) {
    TestWorld t;
    auto& view = t.world.CreateObject("Main Camera").AddComponent<Camera>();
    RadarVisualizer& radar = BuildSightCone(t.world, {.viewCamera = &view});
    EXPECT_FALSE(radar.gameObject().activeSelf());
    Camera& depth = *radar.depthRenderCamera;
    // Cameras with a lower depth render first, so the depth image is ready when the main view
    // samples it.
    EXPECT_LT(depth.depth, view.depth);
    EXPECT_EQ(depth.cullingMask, Layers::GetMask({"Wall", "Door"}));
    EXPECT_TRUE(depth.transform().IsChildOf(radar.transform()));
    EXPECT_EQ(view.cullingMask & Layers::Bit(Layers::NameToLayer("Invisible")), 0u);
    // Guards against clearing too much: only the Invisible bit may go from the view camera's mask,
    // and ordinary layers must still be drawn.
    EXPECT_NE(view.cullingMask & Layers::Bit(Layers::NameToLayer("Default")), 0u);
    ASSERT_TRUE(radar.renderer1 && radar.renderer2);
    EXPECT_EQ(radar.renderer1->sharedMaterial(), radar.materialView);
    EXPECT_EQ(radar.renderer2->sharedMaterial(), radar.materialView);
    ASSERT_NE(radar.gameObject().GetComponent<SightReveal>(), nullptr);
}

TEST(DepthTest, SetsUpTheTargetOnTheCameraAndImageAndFeedsInputsByName) {
    TestWorld t;
    auto& camObject = t.world.CreateObject("Camera");
    camObject.transform().SetPositionAndRotation({3, 2, -1}, math::FromHeading(180));
    auto& cam = camObject.AddComponent<Camera>();
    auto& canvas = ui::CreateCanvas(t.world, "Debug");
    auto& image = canvas.gameObject().AddComponent<ui::RawImage>();
    auto material = std::make_shared<Material>(SightShaders::View());
    // The sizes and the angle differ from the radar's defaults, which shows that the configured
    // fields are used.
    DepthTest& bench = t.world.CreateObject("DepthTest").AddComponentWith<DepthTest>([&](DepthTest& d) {
        d.camera = &cam;
        d.materialView = material;
        d.rawImage = &image;
        d.textureWith = 128;
        d.textureHeight = 64;
        d.fov = 30;
    });
    ASSERT_NE(bench.depthTexture, nullptr);
    EXPECT_EQ(bench.depthTexture->width(), 128);
    EXPECT_EQ(bench.depthTexture->format(), TextureFormat::R32F);
    EXPECT_EQ(cam.targetTexture, bench.depthTexture);
    EXPECT_EQ(image.texture, bench.depthTexture);
    EXPECT_EQ(cam.replacementShader(), nullptr) << "no replacement shader given";
    EXPECT_EQ(material->GetTexture("_DepthTex"), bench.depthTexture);

    t.Step();
    // Heading 180 faces -Z, so the camera at (3, 2, -1) gives position (3, -1) and direction (0,
    // -1).
    ExpectNear(material->GetVector("_CamPos"), {3, -1, 0, -1});
    EXPECT_NEAR(material->GetFloat("_FovCosine"), std::cos(glm::radians(30.0f)), 1e-6f);
    ExpectNear(material->GetMatrix("_VP_Mat"), cam.projectionMatrix() * cam.worldToCameraMatrix());

    // Destroying the component has to detach its texture from both the image and the camera, since
    // these live on other objects and stay behind.
    Destroy(bench);
    t.Step();
    EXPECT_EQ(image.texture, nullptr);
    EXPECT_EQ(cam.targetTexture, nullptr);
}

// ---- RadarController ----

class RadarFan : public ::testing::Test {
protected:
    // Each call creates a new seeker and repoints `seeker` to it, while earlier fans keep their
    // own target. Fields that are read during a step, such as `offsetAngle`, may still be changed
    // between this call and the first step.
    RadarController& Make(float radius, float fov, int resolution, Vec3 offset = Vec3(0.0f)) {
        seeker = &world.CreateObject("Seeker");
        auto& fan = world.CreateObject("Fan");
        auto& filter = fan.AddComponent<MeshFilter>();
        return fan.AddComponentWith<RadarController>([&](RadarController& c) {
            c.target = seeker;
            c.meshFilter = &filter;
            c.radius = radius;
            c.fov = fov;
            c.resolution = resolution;
            c.offset = offset;
        });
    }
    // Adds a collider without a renderer, as the fan finds walls through physics rays alone.
    void Wall(const Vec3& center, const Vec3& size, const char* layer = "Wall") {
        auto& w = world.CreateObject("Wall");
        w.SetLayer(Layers::NameToLayer(layer));
        w.transform().SetPosition(center);
        w.AddComponent<physics::BoxCollider>().size = size;
    }
    // Valid only once a fan has been built; before that `sharedMesh` is null and this would
    // dereference it.
    const Mesh& FanMesh(const RadarController& c) { return *c.meshFilter->sharedMesh; }

    TestWorld t;
    World& world = t.world;
    SceneObject* seeker = nullptr;
};

TEST_F(RadarFan, ResolutionOneIsOneTriangleWithRaysAtTheFansEdges) {
    RadarController& c = Make(2.0f, 90.0f, 1);
    t.Step();
    const Mesh& m = FanMesh(c);
    EXPECT_EQ(c.blockMask(), Layers::GetMask({"Wall", "Door"}));
    EXPECT_FLOAT_EQ(c.deltaAngle(), 90.0f);
    EXPECT_TRUE(m.isDynamic());
    // A fan has resolution + 1 rim points followed by the centre as the last vertex, and three
    // indices per slice. Here that makes 2 + 1 = 3 vertices.
    ASSERT_EQ(m.vertexCount(), 3);
    ASSERT_EQ(m.indices().size(), 3u);
    EXPECT_EQ(m.indices()[0], 2u);  // (centre, rim 1, rim 0)
    EXPECT_EQ(m.indices()[1], 1u);
    EXPECT_EQ(m.indices()[2], 0u);
    // Facing +Z with a 90 degree opening: the edges point 45 degrees to either side.
    const float h = 2.0f * std::sqrt(0.5f);
    // The rim runs counter-clockwise seen from above, so vertex 0 is the right-hand edge (+X) and
    // vertex 1 the left-hand one.
    EXPECT_NEAR(glm::distance(m.vertices()[0], Vec3(h, 0, h)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(m.vertices()[1], Vec3(-h, 0, h)), 0.0f, 1e-4f);
    EXPECT_EQ(m.vertices()[2], Vec3(0.0f));
    // UVs map the full circle of the radius onto the unit square around (0.5, 0.5). The right edge
    // lies at 0.5 + 0.5 * cos 45, about 0.854, and the left one at about 0.146.
    EXPECT_NEAR(m.uvs()[0].x, 0.5f + 0.5f * std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(m.uvs()[1].x, 0.5f - 0.5f * std::sqrt(0.5f), 1e-5f);
    EXPECT_EQ(m.uvs()[2], Vec2(0.5f));
    // The triangle faces up.
    const Vec3 n = glm::cross(m.vertices()[1] - m.vertices()[2], m.vertices()[0] - m.vertices()[2]);
    // With h * h = 2 the cross product's y is 2 * h * h = 4. Reversing the winding would make it
    // negative.
    EXPECT_GT(n.y, 0.0f);
}

TEST_F(RadarFan, FanFollowsTheTargetsHeadingAndTheOffsetAngle) {
    struct Case {
        float heading, offsetAngle;
        Vec3 middle;  // direction of the fan's middle ray
    };
    // A positive offsetAngle turns the fan counter-clockwise seen from above (+X toward +Z).
    const Case cases[] = {{0, 0, {0, 0, 1}}, {90, 0, {1, 0, 0}}, {-90, 0, {-1, 0, 0}}, {0, 90, {-1, 0, 0}}, {180, 0, {0, 0, -1}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "heading " << k.heading << " offsetAngle " << k.offsetAngle);
        RadarController& c = Make(3.0f, 60.0f, 2);
        c.offsetAngle = k.offsetAngle;
        seeker->transform().SetPositionAndRotation({1, 0, 1}, math::FromHeading(k.heading));
        t.Step();
        // Resolution 2 gives three rim points, so index 1 is the middle ray. Subtracting the
        // seeker's position leaves the direction times the radius of 3.
        const Vec3 mid = FanMesh(c).vertices()[1] - Vec3(1, 0, 1);
        EXPECT_NEAR(glm::distance(mid, k.middle * 3.0f), 0.0f, 1e-3f);
    }
}

TEST_F(RadarFan, WallHitsPullRimPointsInAndKeepHeights) {
    // Wall across +Z at z = 1 (its near face), door across -X at x = -1.5; the centre is 0.7 up.
    Wall({0, 0.5f, 1.25f}, {4, 2, 0.5f});
    Wall({-1.75f, 0.5f, 0}, {0.5f, 2, 4}, "Door");
    // Its near face is at z = -1, so if this layer blocked, the -Z rays would stop at half the
    // radius instead of reaching 2.
    Wall({0, 0.5f, -1.25f}, {4, 2, 0.5f}, "Default");  // not a blocking layer
    RadarController& c = Make(2.0f, 360.0f, 4, {0, 0.7f, 0});  // rays at -Z, +X, +Z, -X, -Z
    seeker->transform().SetRotation(math::FromHeading(0));
    t.Step();
    const Mesh& m = FanMesh(c);
    struct Ray {
        Vec3 rim;
        float fraction;  // of the radius
    };
    // A full circle of four slices has five rim points, the last repeating the first to close the
    // fan. The door's near face is at x = -1.75 + 0.25 = -1.5, and 1.5 / 2 gives the fraction
    // 0.75.
    const Ray expected[] = {{{0, 0.7f, -2}, 1.0f}, {{2, 0.7f, 0}, 1.0f}, {{0, 0.7f, 1}, 0.5f}, {{-1.5f, 0.7f, 0}, 0.75f}, {{0, 0.7f, -2}, 1.0f}};
    const Vec3 centre(0, 0.7f, 0);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Vec3 p = m.vertices()[i];
        EXPECT_NEAR(glm::distance(p, expected[i].rim), 0.0f, 1e-3f);
        EXPECT_NEAR(p.y, 0.7f, 1e-4f);
        const Vec2 fromCentreUv = m.uvs()[i] - Vec2(0.5f);
        // UVs shrink together with the hit distance, so a texture is cut off at a wall and not
        // squeezed. The door ray ends 0.5 * 0.75 = 0.375 from the UV centre.
        EXPECT_NEAR(glm::length(fromCentreUv), 0.5f * expected[i].fraction, 1e-3f);
        EXPECT_NEAR(glm::distance(p, centre), 2.0f * expected[i].fraction, 1e-3f);
    }
    EXPECT_EQ(m.vertices()[5], centre);
}

TEST_F(RadarFan, RebuildsOnOddFrameCountsOnlyAndLagsByAFrame) {
    RadarController& c = Make(1.0f, 90.0f, 3);
    t.Step();  // frame 1: built
    EXPECT_EQ(c.frameCount, 1);
    const uint64_t built = FanMesh(c).version();
    seeker->transform().SetPosition({4, 0, 0});
    t.Step();  // frame 2: skipped
    EXPECT_EQ(FanMesh(c).version(), built);
    // The last vertex is the centre, which with no offset equals the seeker's position at the time
    // of the build. It still shows the old place here.
    EXPECT_EQ(FanMesh(c).vertices().back(), Vec3(0.0f));
    t.Step();  // frame 3: rebuilt at the new place
    EXPECT_NE(FanMesh(c).version(), built);
    EXPECT_EQ(FanMesh(c).vertices().back(), Vec3(4, 0, 0));
}

TEST_F(RadarFan, MissingMeshFilterOrBadResolutionBuildsNothing) {
    // Declared before the fans are made so that it also catches messages logged during their
    // creation.
    LogCapture log;
    seeker = &world.CreateObject("Seeker");
    auto& lonely = world.CreateObject("NoFilter").AddComponentWith<RadarController>([&](RadarController& c) { c.target = seeker; });
    RadarController& zero = Make(1.0f, 90.0f, 0);
    t.Step();
    t.Step();
    t.Step();
    EXPECT_EQ(lonely.mesh(), nullptr);
    EXPECT_EQ(zero.mesh(), nullptr);
    EXPECT_EQ(zero.meshFilter->sharedMesh, nullptr);
    // Two messages in total for two misconfigured fans over three frames: the problem is not
    // reported again on each rebuild frame, which would flood the log.
    EXPECT_EQ(log.Count("RadarController on"), 2);
}

}  // namespace
