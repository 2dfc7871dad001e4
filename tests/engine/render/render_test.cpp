// The renderer on the null back end: matrices, meshes, materials, culling and files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <stb_image.h>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/render/PassOrder.h"
#include "engine/render/render.h"

using namespace engine;
using namespace engine::render;

namespace {

struct Pose {
    const char* name;
    Vec3 position;
    Vec3 euler;
};

// gtest finds this by argument-dependent lookup and prints the name of a failing case instead of
// the bytes of the struct.
void PrintTo(const Pose& p, std::ostream* os) { *os << p.name; }

class NullCamera : public ::testing::TestWithParam<Pose> {
protected:
    void SetUp() override {
        // There is no window, so this size sets the aspect: 540 / 960 = 0.5625, taller than wide.
        RenderSystem::Of(world).SetDrawableSize({540, 960});
        auto& o = world.CreateObject("Camera");
        o.transform().SetPosition(GetParam().position);
        o.transform().SetEulerAngles(GetParam().euler);
        cam = &o.AddComponent<Camera>();
        cam->fieldOfView = 50;
        cam->nearClipPlane = 0.5f;
        cam->farClipPlane = 200;
    }
    World world;
    Camera* cam = nullptr;
};

TEST_P(NullCamera, MatricesFollowTheOpenGlConventionWithTheObjectsRightOnTheRight) {
    const Transform& t = cam->transform();
    EXPECT_FALSE(RenderSystem::Of(world).isGL());
    // Camera space: forward is -Z, the object's right is +X, up is +Y.
    Mat4 v = cam->worldToCameraMatrix();
    auto near3 = [](Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-4f; };
    // Each point lies one unit from the camera along one of its own axes, so the result must be
    // that unit axis whatever the pose. With no rotation, forward is world +Z and must land on -Z,
    // so the view matrix mirrors Z besides moving and turning.
    EXPECT_TRUE(near3(Vec3(v * Vec4(t.position() + t.forward(), 1)), {0, 0, -1}));
    EXPECT_TRUE(near3(Vec3(v * Vec4(t.position() + t.right(), 1)), {1, 0, 0}));
    EXPECT_TRUE(near3(Vec3(v * Vec4(t.position() + t.up(), 1)), {0, 1, 0}));
    // An arbitrary point taken into camera space and back must return, which holds if the two
    // matrices are inverses.
    EXPECT_TRUE(near3(Vec3(cam->cameraToWorldMatrix() * v * Vec4(3, -2, 7, 1)), {3, -2, 7}));
    // The textbook OpenGL perspective matrix.
    float f = 1.0f / std::tan(glm::radians(25.0f)), aspect = 540.0f / 960.0f, n = 0.5f, fa = 200;
    Mat4 p = cam->projectionMatrix();
    EXPECT_NEAR(p[0][0], f / aspect, 1e-5f);
    EXPECT_NEAR(p[1][1], f, 1e-5f);
    // glm indexes the column first, so p[3][2] is column 3, row 2. With n = 0.5 and fa = 200 this
    // entry is -200.5 / 199.5, about -1.005, and the next one -200 / 199.5, about -1.0025.
    EXPECT_NEAR(p[2][2], -(fa + n) / (fa - n), 1e-5f);
    EXPECT_NEAR(p[3][2], -2 * fa * n / (fa - n), 1e-4f);
    // Puts the negated camera-space z, which is the distance ahead, into w for the perspective
    // divide.
    EXPECT_NEAR(p[2][3], -1.0f, 1e-6f);
}

TEST_P(NullCamera, WorldToViewportPlacesKnownPoints) {
    const Transform& t = cam->transform();
    // Half the height of the view at distance 1, about 0.466; it grows in step with the distance.
    float half = std::tan(glm::radians(25.0f));
    float aspect = 540.0f / 960.0f;
    // The last case in numbers: at distance 20 the view reaches 20 * half upwards, and 5 * half is
    // a quarter of that. A quarter of the upper half of the viewport is 0.125, so y is 0.625 and,
    // mirrored to the left, x is 0.375. The z stays the distance in world units and is not
    // squeezed into 0 to 1.
    struct Case {
        Vec3 local;  // right, up, forward in the camera's frame
        Vec3 viewport;
    } cases[] = {
        {{0, 0, 10}, {0.5f, 0.5f, 10}},
        {{10 * half * aspect, 0, 10}, {1.0f, 0.5f, 10}},   // right edge
        {{0, -10 * half, 10}, {0.5f, 0.0f, 10}},            // bottom edge
        {{-5 * half * aspect, 5 * half, 20}, {0.375f, 0.625f, 20}},
    };
    for (const Case& c : cases) {
        // Builds the world point from the camera's own axes, so the same viewport values hold for
        // every pose.
        Vec3 point = t.position() + t.right() * c.local.x + t.up() * c.local.y + t.forward() * c.local.z;
        Vec3 vp = cam->WorldToViewportPoint(point);
        EXPECT_NEAR(vp.x, c.viewport.x, 1e-4f);
        EXPECT_NEAR(vp.y, c.viewport.y, 1e-4f);
        EXPECT_NEAR(vp.z, c.viewport.z, 1e-3f);
        Vec3 screen = cam->WorldToScreenPoint(point);
        // Screen points are in pixels counted from the bottom left: the bottom edge case gives y =
        // 0, and 0.375 and 0.625 give 202.5 and 600.
        EXPECT_NEAR(screen.x, c.viewport.x * 540, 0.05f);
        EXPECT_NEAR(screen.y, c.viewport.y * 960, 0.05f);
        // The way back: the ray through the pixel passes the point; the point at that depth is it.
        Ray ray = cam->ScreenPointToRay(screen);
        Vec3 toPoint = point - ray.origin;
        // Taking away the part along the ray leaves the distance from the point to the ray. This
        // needs a direction of unit length.
        EXPECT_LT(glm::length(toPoint - ray.direction * glm::dot(toPoint, ray.direction)), 1e-3f);
        // Works because screen still carries the distance in z, as WorldToScreenPoint returned it.
        EXPECT_LT(glm::length(cam->ScreenToWorldPoint(screen) - point), 1e-3f);
    }
}

// The first two poses turn about one axis at most, so Turned, with three non-zero angles, is the
// one that can reveal a wrong order of rotations.
INSTANTIATE_TEST_SUITE_P(Poses, NullCamera,
                         ::testing::Values(Pose{"Identity", {0, 0, 0}, {0, 0, 0}}, Pose{"LookingDown", {0, 12, -10}, {55, 0, 0}},
                                           Pose{"Turned", {3, 4, -5}, {35, -120, 10}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(NullCameraOrtho, OrthographicViewportIsLinearInWorldUnits) {
    World world;
    RenderSystem::Of(world).SetDrawableSize({200, 100});
    auto& cam = world.CreateObject("Cam").AddComponent<Camera>();
    cam.orthographic = true;
    // The size is half the height, and the width follows from the aspect of 200 / 100.
    cam.orthographicSize = 5;  // 10 high, 20 wide
    // x = 5 is a quarter of the width of 20 from the middle and y = 2.5 a quarter of the height of
    // 10, so both give 0.75. The distance of 30 changes neither.
    Vec3 vp = cam.WorldToViewportPoint({5, 2.5f, 30});
    EXPECT_NEAR(vp.x, 0.75f, 1e-5f);
    EXPECT_NEAR(vp.y, 0.75f, 1e-5f);
    EXPECT_NEAR(vp.z, 30, 1e-4f);
    // Orthographic rays run parallel, so even away from the middle the direction is straight
    // forward.
    Ray r = cam.ViewportPointToRay({0.75f, 0.75f, 0});
    EXPECT_LT(glm::length(r.direction - Vec3(0, 0, 1)), 1e-5f);
}

TEST(NullCameraTarget, ARenderTargetSetsTheAspectAndPixelSize) {
    World world;
    auto& cam = world.CreateObject("Cam").AddComponent<Camera>();
    // No drawable size is set here, so the aspect of 512 / 256 = 2 has to come from the target. A
    // point straight ahead then lands at x = 256, half its width.
    cam.targetTexture = std::make_shared<RenderTexture>(512, 256, 16, TextureFormat::R32F);
    EXPECT_EQ(cam.pixelSize(), glm::ivec2(512, 256));
    EXPECT_FLOAT_EQ(cam.aspect(), 2.0f);
    EXPECT_NEAR(cam.WorldToScreenPoint({0, 0, 5}).x, 256, 1e-3f);
}

// ---------------------------------------------------------------- meshes

// Signed volume of a closed mesh: positive when every triangle faces outwards.
float SignedVolume(const Mesh& m) {
    const auto& v = m.vertices();
    const auto& idx = m.indices();
    double vol = 0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) vol += glm::dot(v[idx[i]], glm::cross(v[idx[i + 1]], v[idx[i + 2]])) / 6.0;
    return static_cast<float>(vol);
}

TEST(ProceduralMesh, ClosedShapesFaceOutwardsWithTheirVolumeAndBounds) {
    const float pi = engine::math::kPi;
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        // Flat facets cut the corners of a round surface, so those shapes fall somewhat short of
        // the exact volume and get a wide tolerance; the box does not. The capsule's 3 is its
        // whole height: with radius 0.5 the straight part is 2 long, which gives about 1.571, and
        // the two half spheres add 0.524.
        float volume, tolerance;
        Vec3 size;
    } cases[] = {
        {"box", Mesh::Box({1, 2, 3}), 6.0f, 1e-4f, {1, 2, 3}},
        {"sphere", Mesh::Sphere(1, 24, 16), 4.0f / 3 * pi, 0.15f, {2, 2, 2}},
        {"cylinder", Mesh::Cylinder(1, 2, 32), 2 * pi, 0.1f, {2, 2, 2}},
        {"capsule", Mesh::Capsule(0.5f, 3, 24, 8), pi * 0.25f * 2 + 4.0f / 3 * pi * 0.125f, 0.1f, {1, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(SignedVolume(*c.mesh), c.volume, c.tolerance);
        EXPECT_LT(glm::length(c.mesh->bounds().size() - c.size), 1e-3f);
        EXPECT_LT(glm::length(c.mesh->bounds().center), 1e-4f);
        // Every index has to name an existing vertex. ASSERT stops at the first bad one instead of
        // reporting each.
        for (uint32_t i : c.mesh->indices()) ASSERT_LT(i, static_cast<uint32_t>(c.mesh->vertexCount()));
    }
}

TEST(ProceduralMesh, FlatShapesFaceUpOrTowardsMinusZ) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Vec3 facing;
    } cases[] = {{"disc", Mesh::Disc(1, 12), {0, 1, 0}}, {"fan", Mesh::Fan(2, 90, 8), {0, 1, 0}}, {"quad", Mesh::Quad({2, 1}), {0, 0, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& v = c.mesh->vertices();
        const auto& idx = c.mesh->indices();
        ASSERT_FALSE(idx.empty());
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            // The cross product of two edges is the normal that the winding gives. Asking for more
            // than 0 also refuses triangles without area, whose normal is zero.
            Vec3 n = glm::cross(v[idx[i + 1]] - v[idx[i]], v[idx[i + 2]] - v[idx[i]]);
            EXPECT_GT(glm::dot(n, c.facing), 0.0f);
        }
    }
    // The fan opens symmetrically about +Z: its rim ends are at +-45 degrees.
    auto fan = Mesh::Fan(2, 90, 8);
    // Vertex 0 is the middle of the fan, so the rim starts at 1 and ends with the last vertex.
    // With radius 2 and an end at 45 degrees, x is 2 * sin(45) = 1.414, negative on the first side
    // and positive on the last.
    EXPECT_NEAR(fan->vertices()[1].x, -std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(fan->vertices().back().x, std::sqrt(2.0f), 1e-4f);
    EXPECT_EQ(fan->uvs()[0], Vec2(0.5f, 0.5f));
}

TEST(DynamicMesh, EditsBumpTheVersionAndMoveTheBounds) {
    Mesh m("Dyn");
    m.MarkDynamic();
    uint64_t v0 = m.version();
    std::vector<Vec3> pts{{0, 0, 0}, {2, 0, 0}, {0, 0, 4}};
    m.SetVertices(pts);
    // The order 0, 2, 1 makes the triangle face up: (0, 0, 4) cross (2, 0, 0) is (0, 8, 0). With
    // 0, 1, 2 the normal checked below would point down.
    m.SetIndices(std::vector<uint32_t>{0, 2, 1});
    // The rising number lets a user of the mesh notice an edit without comparing vertices.
    EXPECT_GT(m.version(), v0);
    EXPECT_EQ(m.bounds().max(), Vec3(2, 0, 4));
    m.RecalculateNormals();
    EXPECT_LT(glm::length(m.normals()[0] - Vec3(0, 1, 0)), 1e-5f);
    // Removes the geometry but keeps the dynamic mark, so a mesh that is refilled often need not
    // be marked again.
    m.Clear();
    EXPECT_EQ(m.vertexCount(), 0);
    EXPECT_EQ(m.indexCount(), 0);
    EXPECT_TRUE(m.isDynamic());
}

TEST(Bounds, TransformedBoundsHoldEveryMovedCorner) {
    // The first triple is the centre and the second the extents, which are half sizes.
    Bounds b{{1, 0, 0}, {1, 2, 3}};
    Mat4 m = glm::rotate(glm::translate(Mat4(1), {5, 0, 0}), glm::radians(30.0f), Vec3(0, 1, 0));
    Bounds t = b.Transformed(m);
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose the sign on each axis, so 0 to 7 visit all eight corners: i =
        // 5, binary 101, gives plus, minus, plus.
        Vec3 c = b.center + Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1) * b.extents;
        Vec3 moved = Vec3(m * Vec4(c, 1));
        // The small margin absorbs rounding, since a corner may lie exactly on the new bounds.
        EXPECT_TRUE(Bounds({t.center, t.extents + 1e-4f}).Contains(moved));
    }
}

// ---------------------------------------------------------------- materials and renderers

class NullScene : public ::testing::Test {
protected:
    // Without a material the box gets a new one of its own, so a change to it cannot reach other
    // boxes. Tests about sharing pass the same material in twice.
    MeshRenderer& AddBox(const Vec3& at, int layer = 0, std::shared_ptr<Material> mat = nullptr) {
        auto& o = world.CreateObject("Box");
        o.SetLayer(layer);
        o.transform().SetPosition(at);
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = Mesh::Box();
        r.sharedMaterials = {mat ? mat : Material::Create("Lit", colors::kRed)};
        return r;
    }
    // Has to stay above cam and rs: members are initialised in the order they are declared, and
    // both are made from world.
    World world;
    Camera& cam = world.CreateObject("Camera").AddComponent<Camera>();
    RenderSystem& rs = RenderSystem::Of(world);
};

TEST_F(NullScene, RendererMaterialIsAPrivateCopyAndTheSharedOneIsKept) {
    auto shared = Material::Create("Lit", colors::kRed);
    auto& a = AddBox({0, 0, 5}, 0, shared);
    auto& b = AddBox({1, 0, 5}, 0, shared);
    // The first call copies the shared material and puts the copy into this renderer's slot, which
    // is why sharedMaterial() of a differs from shared afterwards while b still holds it.
    a.material().SetColor(colors::kGreen);
    EXPECT_EQ(shared->color(), colors::kRed);
    EXPECT_EQ(b.sharedMaterial(), shared);
    EXPECT_NE(a.sharedMaterial(), shared);
    EXPECT_EQ(a.sharedMaterial()->color(), colors::kGreen);
    Material* first = &a.material();
    EXPECT_EQ(&a.material(), first);  // copied once
}

TEST_F(NullScene, PropertyBlocksAreKeptPerRendererAndSlot) {
    auto& r = AddBox({0, 0, 5});
    MaterialPropertyBlock block;
    r.GetPropertyBlock(block);
    EXPECT_TRUE(block.isEmpty());
    block.SetFloat("_Visible", 1);
    r.SetPropertyBlock(block);
    MaterialPropertyBlock slot;
    slot.SetVector("_Vector", {1, 2, 3, 4});
    // Stored for slot 1 apart from the block set above without a slot, which is the one read back
    // with -1 below.
    r.SetPropertyBlock(slot, 1);

    MaterialPropertyBlock read;
    r.GetPropertyBlock(read);
    EXPECT_EQ(read.GetFloat("_Visible"), 1.0f);
    read.SetFloat("_Visible", 0);  // a copy: the renderer keeps its own until set again
    EXPECT_EQ(r.PropertyBlockFor(-1)->GetFloat("_Visible"), 1.0f);
    // Reading replaces what the block held instead of adding to it: _Visible is still in read from
    // before and has to be gone afterwards.
    r.GetPropertyBlock(read, 1);
    EXPECT_EQ(read.GetVector("_Vector"), Vec4(1, 2, 3, 4));
    EXPECT_FALSE(read.HasProperty("_Visible"));
    // Block values stay with the renderer and are never written into its material, which other
    // renderers may share.
    EXPECT_FALSE(r.sharedMaterial()->HasProperty("_Visible"));
}

TEST_F(NullScene, PropertiesOfEveryKindReadBackAndMissingOnesGiveDefaults) {
    Material m(Shader::Find("Unlit"));
    auto tex = std::make_shared<Texture>(2, 2);
    Mat4 mat = glm::translate(Mat4(1), {1, 2, 3});
    // Properties can be reached by id or by name: the value is set by id below and read back by
    // name.
    int id = Shader::PropertyToID("_FovCosine");
    EXPECT_EQ(Shader::PropertyToID("_FovCosine"), id);
    EXPECT_EQ(Shader::IDToName(id), "_FovCosine");
    m.SetFloat(id, 0.5f);
    m.SetMatrix("_V_Mat", mat);
    m.SetTexture("_DepthTex", tex);
    m.SetVector("_CamPos", {1, 2, 3, 4});
    EXPECT_EQ(m.GetFloat("_FovCosine"), 0.5f);
    EXPECT_EQ(m.GetMatrix("_V_Mat"), mat);
    EXPECT_EQ(m.GetTexture("_DepthTex"), tex);
    EXPECT_EQ(m.GetVector("_CamPos"), Vec4(1, 2, 3, 4));
    EXPECT_EQ(m.color(), colors::kWhite);
    EXPECT_EQ(m.GetFloat("_Nothing"), 0.0f);
    // A missing matrix gives the identity rather than zeros, which would collapse whatever is
    // multiplied by it.
    EXPECT_EQ(m.GetMatrix("_Nothing"), Mat4(1));
    EXPECT_EQ(m.GetTexture("_Nothing"), nullptr);
}

TEST_F(NullScene, CamerasCountWhatTheyWouldDrawByMaskAndReplacementTag) {
    AddBox({0, 0, 5}, 0);
    AddBox({1, 0, 5}, 8);
    AddBox({0, 0, -5}, 0);  // behind the camera: outside the frustum
    auto transparent = Material::Create("UnlitTransparent", colors::kRed);
    AddBox({-1, 0, 5}, 0, transparent);
    // Three of the four boxes are in view: two Lit ones, one of them on layer 8, and a transparent
    // one. Hiding layer 8 leaves 2. Matching on RenderType keeps the two Lit boxes and drops the
    // transparent one, so 2 again. A tag that no material's shader carries leaves none.
    struct Case {
        const char* name;
        uint32_t mask;
        const char* replacement;
        const char* tag;
        int drawn;
    } cases[] = {
        {"everything", 0xffffffffu, nullptr, "", 3},
        {"layer 8 hidden", ~(1u << 8), nullptr, "", 2},
        {"empty tag replaces all", 0xffffffffu, "DepthDistance", "", 3},
        {"tag value must match", 0xffffffffu, "PlainColor", "RenderType", 2},  // PlainColor is Opaque
        {"missing tag skips", 0xffffffffu, "PlainColor", "NoSuchTag", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one camera, so each sets both the mask and the replacement; otherwise a
        // setting from the case before would carry over.
        cam.cullingMask = c.mask;
        if (c.replacement) cam.SetReplacementShader(Shader::Find(c.replacement), c.tag);
        else cam.ResetReplacementShader();
        world.Tick(1.0f / 60);
        EXPECT_EQ(rs.stats().drawCalls, c.drawn);
        EXPECT_EQ(rs.stats().cameras, 1);
    }
}

TEST_F(NullScene, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
    auto& a = AddBox({0, 0, 5});
    auto& b = AddBox({1, 0, 5});
    a.SetEnabled(false);
    b.gameObject().SetActive(false);
    world.Tick(1.0f / 60);
    // The counts are those of the last frame and do not add up over ticks. They are kept on the
    // null back end as well, which is what lets these tests run without OpenGL.
    EXPECT_EQ(rs.stats().drawCalls, 0);
    a.SetEnabled(true);
    world.Tick(1.0f / 60);
    EXPECT_EQ(rs.stats().drawCalls, 1);
    Destroy(a.gameObject());
    world.Tick(1.0f / 60);
    world.Tick(1.0f / 60);
    EXPECT_EQ(rs.stats().drawCalls, 0);
}

// Each renderer remembers its frustum test for the last views; every change of what the test
// reads (the renderer's pose, its mesh's bounds, a camera's pose or lens) must show in the
// very next frame, with one camera or with more views than are remembered.
TEST_F(NullScene, CullingFollowsEveryChangeOfRendererMeshAndCameras) {
    auto& box = AddBox({0, 0, 5});
    auto mesh = std::make_shared<Mesh>("Triangle");
    // The points are relative to the box's transform. By the time they are used the box is at (3,
    // 0, 5), so z = -20 lands at -15, behind all three cameras.
    const std::vector<Vec3> offScreen = {{0, 0, -20}, {1, 0, -20}, {0, 1, -20}}, onScreen = {{-0.5f, 0, 0}, {0.5f, 0, 0}, {0, 1, 0}};
    const std::vector<uint32_t> triangle = {0, 1, 2};
    auto& second = world.CreateObject("Second").AddComponent<Camera>();
    auto& third = world.CreateObject("Third").AddComponent<Camera>();
    // The extra cameras draw into small square textures of their own, so the drawable size has no
    // say in their aspect.
    second.targetTexture = std::make_shared<RenderTexture>(8, 8);
    third.targetTexture = std::make_shared<RenderTexture>(8, 8);
    second.transform().SetEulerAngles({0, 180, 0});  // both look away from the box
    third.transform().SetEulerAngles({0, 90, 0});
    auto face = [](Camera& c, float yaw) { c.transform().SetEulerAngles({0, yaw, 0}); };
    // Each step changes the scene the one before it left, so the order matters and a new step in
    // the middle shifts the counts after it. For example, the narrow lens gives 2 because the
    // second and third cameras were turned to the box earlier and keep their own lenses.
    struct Step {
        const char* name;
        std::function<void()> change;
        int drawn;  // over the three cameras
    } steps[] = {
        {"only the main camera sees the box", [] {}, 1},
        {"still: same answer", [] {}, 1},
        {"the box leaves the view", [&] { box.transform().SetPosition({0, 0, -5}); }, 1},  // now before `second`
        {"the box comes back", [&] { box.transform().SetPosition({0, 0, 5}); }, 1},
        {"the main camera turns away", [&] { face(cam, 90); }, 0},
        {"the third camera turns to it", [&] { face(third, 0); }, 1},
        {"every camera sees it", [&] { face(cam, 0); face(second, 0); }, 3},
        {"a narrow lens misses a box off the axis", [&] { box.transform().SetPosition({3, 0, 5}); cam.fieldOfView = 10; }, 2},
        {"a wide one holds it", [&] { cam.fieldOfView = 120; }, 3},
        {"the mesh moves off screen within the object", [&] {
             // The transform stays as it is, so the answer can change through the mesh's bounds
             // alone. The step after this one goes further and edits just the vertices, without
             // touching the renderer at all.
             mesh->SetVertices(offScreen);
             mesh->SetTriangles(triangle);
             box.mesh = mesh;
         }, 0},
        {"its vertices come back", [&] { mesh->SetVertices(onScreen); }, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        world.Tick(1.0f / 60);
        EXPECT_EQ(rs.stats().drawCalls, s.drawn);
        // There is one box and three views, and each view either draws it or culls it, so the two
        // counts make 3.
        EXPECT_EQ(rs.stats().culled, 3 - s.drawn);
        EXPECT_EQ(rs.stats().cameras, 3);
    }
}

// Pass order: opaque queues by program then front to back, transparent back to front, ties
// in gathering order; checked against the standard stable sort on lists with many ties, on
// either side of the lengths where the sort changes method.
TEST(PassOrder, SortsLikeAStableSortOfTheSameKeys) {
    std::vector<const Shader*> shaders = {Shader::Find("Lit").get(), Shader::Find("Unlit").get(), Shader::Find("PlainColor").get()};
    for (size_t n : {0, 1, 2, 15, 16, 17, 31, 32, 33, 64, 100, 257}) {
        SCOPED_TRACE(n);
        std::vector<PassKey> keys(n);
        for (size_t i = 0; i < n; ++i) {
            // Scrambles the index into bits that look random but are the same in each run, so a
            // failure can be repeated. Different bits of h then choose the queue, the depth and
            // the program.
            const uint32_t h = static_cast<uint32_t>(i * 2654435761u);
            // About a third of the keys become transparent; the rest fall into two opaque queues,
            // 2000 and 2450.
            keys[i].queue = (h >> 3) % 3 == 0 ? kQueueTransparent : 2000 + static_cast<int>((h >> 5) % 2) * 450;
            keys[i].depth = static_cast<float>((h >> 7) % 5);  // few depths: many ties
            keys[i].shader = shaders[(h >> 11) % shaders.size()];
            // The starting position, unique in each list. Keys that tie in everything else can
            // still be told apart by it, so a swap of equals shows in the comparison.
            keys[i].item = static_cast<uint32_t>(i);
        }
        std::vector<PassKey> expected = keys, buffer;
        std::stable_sort(expected.begin(), expected.end(), DrawsBefore);
        // The second vector is working space handed in by the caller; the sorted result ends up in
        // keys.
        SortPassKeys(keys, buffer);
        std::vector<uint32_t> got, want;
        for (size_t i = 0; i < n; ++i) got.push_back(keys[i].item), want.push_back(expected[i].item);
        EXPECT_EQ(got, want);
    }
}

TEST_F(NullScene, UseGlWithoutAContextKeepsTheNullBackEnd) {
    LogCapture log;
    // A refusal must leave the system usable on the null back end, so the caller may carry on
    // after a false.
    EXPECT_FALSE(rs.UseGL());
    EXPECT_FALSE(rs.isGL());
    EXPECT_TRUE(log.Contains("no OpenGL context"));
    auto rt = std::make_shared<RenderTexture>(4, 4);
    // Without OpenGL a render texture can still be made, but it has no texture name and reading it
    // back reports failure.
    EXPECT_EQ(rt->glTexture(), 0u);
    EXPECT_FALSE(rt->ReadFloats(*std::make_unique<std::vector<float>>()));
}

TEST_F(NullScene, OverlaysRunInOrderAfterTheCameras) {
    std::vector<int> order;
    // The number decides the order and not the time of adding: 20, 5 and 10 are added and run as
    // 5, 10, 20.
    rs.AddOverlay(20, [&](RenderSystem&) { order.push_back(20); });
    // The returned id, not the order number, is what RemoveOverlay takes.
    int gone = rs.AddOverlay(5, [&](RenderSystem&) { order.push_back(5); });
    rs.AddOverlay(10, [&](RenderSystem&) { order.push_back(10); });
    world.Tick(1.0f / 60);
    EXPECT_EQ(order, (std::vector<int>{5, 10, 20}));
    rs.RemoveOverlay(gone);
    order.clear();
    world.Tick(1.0f / 60);
    EXPECT_EQ(order, (std::vector<int>{10, 20}));
}

TEST(ShaderRegistry, AnUnknownNameIsLoggedAndMaterialsFallBackToPlainColour) {
    LogCapture log;
    EXPECT_EQ(Shader::Find("NoSuchShader"), nullptr);
    EXPECT_TRUE(log.Contains("NoSuchShader"));
    // A null shader, as a failed Find returns it, is replaced, so shader() can be used without a
    // check.
    Material m(nullptr);
    ASSERT_NE(m.shader(), nullptr);
    EXPECT_EQ(m.shader()->name(), "PlainColor");
}

// ---------------------------------------------------------------- images, debug draw, bodies

TEST(ImagePng, TheFileStartsWithTheTopRow) {
    Image img(3, 2);
    // Image rows count from the bottom while a PNG starts with the top row, so encoding has to
    // turn the rows over. Two different corners are marked, so a flip along either axis shows.
    img.SetPixel(0, 0, {255, 0, 0, 255});  // bottom-left
    img.SetPixel(2, 1, {0, 0, 255, 255});  // top-right
    std::vector<uint8_t> png = img.EncodePng();
    int w, h, n;
    // The 4 asks for RGBA whatever the file holds; n receives the file's own channel count. The
    // pixels belong to stb and go back through stbi_image_free.
    unsigned char* px = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    // The index is (row * width + column) * 4 + channel: here (1 * 3 + 0) * 4 + 0 = 12, and in the
    // next check (0 * 3 + 2) * 4 + 2 = 10.
    EXPECT_EQ(px[(1 * 3 + 0) * 4 + 0], 255);  // last file row, first pixel: red
    EXPECT_EQ(px[(0 * 3 + 2) * 4 + 2], 255);  // first file row, last pixel: blue
    stbi_image_free(px);
    std::string error;
    EXPECT_FALSE(img.WritePng("/nonexistent-dir/x.png", &error));
    EXPECT_FALSE(error.empty());
}

TEST(DebugDrawSink, IgnoresCallsWhileDisabledAndExpiresItemsAfterTheirDuration) {
    World world;
    auto& dbg = world.GetSystem<DebugDraw>();
    // Dropped rather than kept for later: it does not appear in the count once the system is
    // enabled.
    dbg.Line({0, 0, 0}, {1, 0, 0}, colors::kRed);
    EXPECT_TRUE(dbg.lines().empty());
    dbg.enabled = true;
    dbg.Line({0, 0, 0}, {1, 0, 0}, colors::kRed);           // this frame
    dbg.Box({0, 0, 0}, Vec3(1), math::kIdentity, colors::kGreen, 0.5f);  // 12 edges, half a second
    // One line and the 12 edges of the box.
    EXPECT_EQ(dbg.lines().size(), 13u);
    // The line was given no duration and is gone after one frame, while the box's edges stay.
    world.Tick(1.0f / 60);
    EXPECT_EQ(dbg.lines().size(), 12u);
    // With the tick above this makes 41 frames, about 0.68 s, which is past the box's 0.5 s.
    world.RunFrames(40, 1.0f / 60);
    EXPECT_TRUE(dbg.lines().empty());
}

}  // namespace
