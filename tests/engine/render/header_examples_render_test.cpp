// The usage examples in the top comments of engine/render's headers, as code that runs on
// OpenGL (the offscreen driver): each example's lines, then a check of what its comment says.
// CharacterBody.h's example is the game's look and is tested with the game.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "GlTestContext.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Image.h"
#include "engine/render/render.h"

using namespace engine;
using namespace engine::render;

namespace {

// gtest builds the fixture anew for each test, so every example starts with a World of its own and
// cannot see another's objects.
class RenderHeaderExamples : public gltest::SharedGlContextTest {
protected:
    void SetUpWithGl() override { world.MakeCurrent(); }
    World world;
};

TEST_F(RenderHeaderExamples, UmbrellaAndRenderSystem) {
    auto& rs = RenderSystem::Of(world);                 // null back end until rs.UseGL()
    auto& camObj = world.CreateObject("Main Camera");
    camObj.AddComponent<Camera>().fieldOfView = 50;
    // An unturned camera looks along +Z, so from z = -5 it has the box at the origin in view.
    camObj.transform().SetPosition({0, 0, -5});
    auto& box = world.CreateObject("Box").AddComponent<MeshRenderer>();
    box.mesh = Mesh::Box(); box.sharedMaterials = {Material::Create("Lit", colors::kRed)};

    // The camera, mesh and material above were made on the null back end, so the switch has to
    // work with objects that already exist.
    ASSERT_TRUE(rs.UseGL());                       // after the platform made a context current
    rs.SetDrawableSize({64, 64});
    rs.settings.fogColor = colors::Hex(0xbfe6ff);
    int overlays = 0;
    rs.AddOverlay(100, [&overlays](RenderSystem&) { ++overlays; });
    const auto shot = gltest::ScreensDir() / "header_example_frame.png";
    // A picture left by an earlier run would satisfy the exists check below even if nothing were
    // written now.
    std::filesystem::remove(shot);
    // This only places the request; the file is there after the Tick, so the request has to come
    // first.
    rs.RequestScreenshot(shot.string());
    world.Tick(1.0f / 60);
    EXPECT_EQ(overlays, 1);
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(RenderHeaderExamples, CameraMeshMaterialRenderer) {
    ASSERT_TRUE(gltest::UseGl(world, {64, 64}));
    auto& obj = world.CreateObject("Camera");
    auto& hider = world.CreateObject("Hider").transform();
    // Ten units straight ahead of the camera at the origin: the viewport x is the middle, 0.5, and
    // z is the distance, 10.
    hider.SetPosition({0, 0, 10});
    auto& cam = obj.AddComponent<Camera>();
    // Clears bit 12 and leaves the others set, so the camera skips layer 12 and sees the rest.
    cam.fieldOfView = 50; cam.cullingMask = ~(1u << 12);
    cam.SetReplacementShader(Shader::Find("DepthDistance"), "");  // everything, depth only
    Vec3 vp = cam.WorldToViewportPoint(hider.position());
    EXPECT_NEAR(vp.x, 0.5f, 1e-4f);
    EXPECT_NEAR(vp.z, 10.0f, 1e-3f);
    // Without this, the Tick at the end would draw with the depth shader instead of the materials'
    // own.
    cam.ResetReplacementShader();

    const std::vector<Vec3> points{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const std::vector<Vec2> uvs{{0, 0}, {1, 0}, {0, 1}};
    const std::vector<uint32_t> tris{0, 1, 2};
    auto fan = std::make_shared<Mesh>("Fan");
    fan->MarkDynamic();
    fan->SetVertices(points); fan->SetUVs(uvs); fan->SetIndices(tris);   // every frame
    auto box = Mesh::Box({1, 2, 1});                                      // procedural
    // Extents are half the size, so a height of 2 gives 1.
    EXPECT_NEAR(box->bounds().extents.y, 1.0f, 1e-5f);

    auto mat = std::make_shared<Material>(Shader::Find("Lit"));
    mat->SetColor("_Color", colors::Hex(0xff5a5f));
    auto& renderer = world.CreateObject("Fan").AddComponent<MeshRenderer>();
    renderer.mesh = fan;
    renderer.sharedMaterials = {mat};
    MaterialPropertyBlock block;
    // Reading the block first keeps whatever the renderer already holds. The block is a copy, so
    // the new value reaches the renderer with SetPropertyBlock and not before.
    renderer.GetPropertyBlock(block);
    block.SetFloat("_Visible", 1.0f);
    renderer.SetPropertyBlock(block);

    auto& r = world.CreateObject("Box").AddComponent<MeshRenderer>();
    r.mesh = Mesh::Box();
    r.sharedMaterials = {Material::Create("Lit", colors::Hex(0x4fc3f7))};
    // Taken before material() is called, because that call puts the private copy into the slot;
    // read afterwards, the slot would give the copy and the last check would compare the wrong
    // material.
    const std::shared_ptr<Material> shared = r.sharedMaterials[0];
    r.material().SetColor(colors::kRed);      // a private copy for this renderer only
    EXPECT_EQ(r.material().color(), colors::kRed);
    EXPECT_EQ(shared->color(), colors::Hex(0x4fc3f7)) << "the shared material keeps its colour";
    world.Tick(1.0f / 60);
}

TEST_F(RenderHeaderExamples, ShaderTextureImageDebugDraw) {
    ASSERT_TRUE(gltest::UseGl(world, {64, 64}));
    // GLSL wants the #version line before anything else. The position is read from attribute
    // location 0, and the renderer supplies u_MVP by name.
    const std::string vs = "#version 330 core\n"
                           "layout(location=0) in vec3 a_position; uniform mat4 u_MVP;\n"
                           "void main() { gl_Position = u_MVP * vec4(a_position, 1.0); }\n";
    const std::string fs = "#version 330 core\nout vec4 fragColor; uniform vec4 _Color;\n"
                           "void main() { fragColor = _Color; }\n";
    auto toon = Shader::Register({.name = "Toon", .vertexSource = vs, .fragmentSource = fs,
                                  .tags = {{"RenderType", "Opaque"}}});
    auto lit = Shader::Find("Lit");
    int colorId = Shader::PropertyToID("_Color");
    EXPECT_EQ(Shader::Find("Toon"), toon);
    EXPECT_TRUE(lit);
    // A name keeps its id, so an id may be looked up once and stored.
    EXPECT_EQ(colorId, Shader::PropertyToID("_Color"));

    auto& camera = world.CreateObject("Depth Camera").AddComponent<Camera>();
    auto material = Material::Create("Lit");
    auto depth = std::make_shared<RenderTexture>(512, 256, 16, TextureFormat::R32F);
    // Rendering goes to the texture from the next Tick on, so each read-back below follows a Tick.
    camera.targetTexture = depth;
    material->SetTexture("_DepthTex", depth);
    world.Tick(1.0f / 60);
    // The middle of the 512 by 256 texture. The scene has no renderers, so the check asks for a
    // number and not for a certain depth.
    float d = depth->ReadFloat(256, 128);
    EXPECT_FALSE(std::isnan(d));

    auto renderTexture = std::make_shared<RenderTexture>(54, 96);
    camera.targetTexture = renderTexture;
    world.Tick(1.0f / 60);
    // Made in the same size as the render texture it receives.
    Image shot(54, 96);
    EXPECT_TRUE(renderTexture->ReadPixels(shot));
    const auto file = gltest::ScreensDir() / "header_example_shot.png";
    EXPECT_TRUE(shot.WritePng(file.string()));

    const Vec3 a{0, 0, 0}, b{1, 0, 0};
    // Gives the example's hit.point something to refer to without a physics query.
    struct {
        Vec3 point;
    } hit{{0, 1, 0}};
    auto& dbg = world.GetSystem<engine::render::DebugDraw>();
    // Must come before the drawing calls, which are ignored while the system is disabled.
    dbg.enabled = true;                                   // toggled at run time (F3 in the app)
    dbg.Line(a, b, {1, 0, 0, 1});
    dbg.Sphere(hit.point, 0.2f, {1, 1, 0, 1}, 2.0f);    // kept for two seconds
    world.Tick(1.0f / 60);
}

}  // namespace
