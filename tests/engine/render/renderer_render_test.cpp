// Real OpenGL on the offscreen driver: pixels are read back and checked.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <stb_image.h>

#include "GlTestContext.h"
#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/render/render.h"

using namespace engine;
using namespace engine::render;

namespace {

// Two tests tell background from box by these values: the shading test skips pixels with blue
// above 0.5, and the marker test counts those with red above 0.9. Keep blue above the first limit
// and red below the second.
constexpr Color kSky{0.2f, 0.4f, 0.8f, 1.0f};

// Each test builds a small scene, calls world.Tick to draw one frame, then reads pixels back. The
// camera stays at the origin looking along +Z unless a test moves it, so a box at positive z is in
// view. Pixel y counts upwards from the bottom, in step with WorldToScreenPoint.
class GlRender : public gltest::SharedGlContextTest {
protected:
    void SetUpWithGl() override {
        ASSERT_TRUE(gltest::UseGl(world, {64, 64}));
        // Fog would tint the boxes, and the colour checks need them as the material gives them.
        rs().settings.fog = false;
        rs().settings.backgroundColor = kSky;
        camera = &world.CreateObject("Camera").AddComponent<Camera>();
        camera->fieldOfView = 60;
    }

    RenderSystem& rs() { return RenderSystem::Of(world); }

    // The position is the box's centre, so the face the camera sees is half a size nearer: a unit
    // box at z 5 shows its front at 4.5. Each box gets its own material, which lets a test change
    // one through sharedMaterials[0] without touching the others.
    MeshRenderer& AddBox(const Vec3& at, const Color& color, int layer = 0, const char* shader = "Unlit", Vec3 size = Vec3(1)) {
        auto& o = world.CreateObject("Box");
        o.SetLayer(layer);
        o.transform().SetPosition(at);
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = Mesh::Box(size);
        r.sharedMaterials = {Material::Create(shader, color)};
        return r;
    }

    Color ScreenAt(int x, int y) {
        Image img;
        EXPECT_TRUE(rs().ReadScreen(img));
        return img.GetColor(x, y);
    }

    // Alpha is not compared. The tolerance of 0.03 is between 7 and 8 steps of an 8-bit channel,
    // enough to absorb rounding.
    static void ExpectColor(const Color& got, const Color& want, float tol = 0.03f) {
        EXPECT_NEAR(got.r, want.r, tol);
        EXPECT_NEAR(got.g, want.g, tol);
        EXPECT_NEAR(got.b, want.b, tol);
    }

    World world;
    Camera* camera = nullptr;
};

TEST_F(GlRender, ARedBoxInFrontOfTheCameraReadsRedAtTheImageCentre) {
    AddBox({0, 0, 5}, colors::kRed);
    world.Tick(1.0f / 60);
    // At 4.5 away a 60 degree view reaches 4.5 * tan(30), about 2.6, to each side, so the
    // half-unit box edge lies about 6 pixels from the centre of the 64-pixel image.
    ExpectColor(ScreenAt(32, 32), colors::kRed);
    ExpectColor(ScreenAt(1, 1), kSky);  // corners stay background
}

TEST_F(GlRender, TheLitShaderKeepsTheColourAndShadesFacesDifferently) {
    auto& box = AddBox({0, 0, 5}, colors::kRed, 0, "Lit");
    // Turned about two axes so that several faces show; seen head on, only the front face would be
    // visible and there would be nothing to compare.
    box.transform().SetEulerAngles({30, 40, 0});
    world.Tick(1.0f / 60);
    Image img;
    ASSERT_TRUE(rs().ReadScreen(img));
    Color c = img.GetColor(32, 32);
    // Lighting darkens the red, so only a lower bound is asked for, while green must stay near
    // zero.
    EXPECT_GT(c.r, 0.3f);
    EXPECT_LT(c.g, 0.05f);
    // Flat shading: the visible faces of the box get clearly different brightness.
    float lo = 2, hi = -1;
    // lo and hi start outside the colour range, so the first box pixel sets both. If no box pixel
    // is found, hi - lo is -3 and the check below fails.
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            Color p = img.GetColor(x, y);
            if (p.b > 0.5f) continue;  // background
            lo = std::min(lo, p.r);
            hi = std::max(hi, p.r);
        }
    EXPECT_GT(hi - lo, 0.1f);
}

TEST_F(GlRender, ACullingMaskHidesALayer) {
    AddBox({0, 0, 4}, colors::kRed, 8);
    AddBox({0, 0, 8}, colors::kGreen, 0, "Unlit", Vec3(4));
    // Clears bit 8 alone, the red box's layer; the green box on layer 0 still passes.
    camera->cullingMask = ~(1u << 8);
    world.Tick(1.0f / 60);
    ExpectColor(ScreenAt(32, 32), colors::kGreen);
    // With all bits set the nearer red box covers the green one again, which shows that the mask,
    // not the placement, hid it before.
    camera->cullingMask = 0xffffffffu;
    world.Tick(1.0f / 60);
    ExpectColor(ScreenAt(32, 32), colors::kRed);
}

TEST_F(GlRender, AnR32FTargetHoldsTheFloatWritten) {
    auto constant = Shader::Register({.name = "test/ConstantFloat",
                                      .vertexSource = "layout(location = 0) in vec3 a_position;\nuniform mat4 u_MVP;\n"
                                                      "void main() { gl_Position = u_MVP * vec4(a_position, 1.0); }\n",
                                      .fragmentSource = "uniform float _Value;\nlayout(location = 0) out vec4 fragColor;\n"
                                                        "void main() { fragColor = vec4(_Value, 0.0, 0.0, 1.0); }\n",
                                      .tags = {}});
    auto target = std::make_shared<RenderTexture>(32, 16, 16, TextureFormat::R32F);
    camera->targetTexture = target;
    camera->clearFlags = CameraClearFlags::SolidColor;
    // A negative clear value can only be read back from a target that stores real floats; a
    // normalised format would clamp it to 0.
    camera->backgroundColor = Color(-1, 0, 0, 1);
    auto& box = AddBox({0, 0, 5}, colors::kWhite);
    box.sharedMaterials[0]->SetShader(constant);
    // The values cover above one, negative, tiny and large. 4096.5 needs 14 significant bits, more
    // than the 11 of a 16-bit float, so a half-float target would fail here. Reusing one material
    // also checks that each new value reaches the next frame.
    for (float value : {12.375f, -3.25f, 0.001f, 4096.5f}) {
        box.sharedMaterials[0]->SetFloat("_Value", value);
        world.Tick(1.0f / 60);
        EXPECT_FLOAT_EQ(target->ReadFloat(16, 8), value);
        EXPECT_FLOAT_EQ(target->ReadFloat(0, 0), -1.0f);  // the clear value, not clamped
    }
}

TEST_F(GlRender, TheDepthReplacementWritesTheDistanceFromTheCamera) {
    auto target = std::make_shared<RenderTexture>(32, 32, 16, TextureFormat::R32F);
    camera->targetTexture = target;
    camera->SetReplacementShader(Shader::Find("DepthDistance"), "");
    AddBox({0, 0, 7.5f}, colors::kRed, 0, "Lit", {20, 20, 1});  // its front face is 7 away
    world.Tick(1.0f / 60);
    // Pixel 16 has its centre half a pixel off the axis, about 0.13 units each way at this depth,
    // so the straight-line distance is about 7.002. The tolerance therefore accepts that or the
    // depth along the view axis.
    EXPECT_NEAR(target->ReadFloat(16, 16), 7.0f, 0.02f);
}

TEST_F(GlRender, AReplacementTagSkipsObjectsWhoseShaderLacksIt) {
    // Same sources as "Unlit" with a tag added, so the tag is the only difference that can decide
    // which box is drawn.
    auto tagged = Shader::Register({.name = "test/Tagged", .vertexSource = Shader::Find("Unlit")->def().vertexSource,
                                    .fragmentSource = Shader::Find("Unlit")->def().fragmentSource, .tags = {{"Paint", "Yes"}}});
    auto& front = AddBox({0, 0, 4}, colors::kRed);                        // "Unlit": no "Paint" tag
    auto& back = AddBox({0, 0, 8}, colors::kGreen, 0, "Unlit", Vec3(4));  // gets the tag
    back.sharedMaterials[0]->SetShader(tagged);
    // The red box is nearer and would cover the centre if drawn, so reading green there proves it
    // was skipped.
    camera->SetReplacementShader(Shader::Find("PlainColor"), "Paint");
    world.Tick(1.0f / 60);
    ExpectColor(ScreenAt(32, 32), colors::kGreen);  // drawn with its own _Color through PlainColor
    (void)front;
}

TEST_F(GlRender, APropertyBlockChangesOneRendererOnly) {
    auto shared = Material::Create("Unlit", colors::kRed);
    auto& left = AddBox({-1, 0, 5}, colors::kRed);
    auto& right = AddBox({1, 0, 5}, colors::kRed);
    // Replaces the separate materials from AddBox with one shared by both, so a colour written
    // into the material itself would show on both boxes.
    left.sharedMaterials = {shared};
    right.sharedMaterials = {shared};
    MaterialPropertyBlock block;
    left.GetPropertyBlock(block);
    block.SetColor("_Color", colors::kGreen);
    left.SetPropertyBlock(block);
    world.Tick(1.0f / 60);
    // Uses z 4.5, the front faces, not the centres at 5. The points fall about 12 pixels left and
    // right of the middle, well inside each box.
    Vec3 l = camera->WorldToScreenPoint({-1, 0, 4.5f}), r = camera->WorldToScreenPoint({1, 0, 4.5f});
    ExpectColor(ScreenAt(int(l.x), int(l.y)), colors::kGreen);
    ExpectColor(ScreenAt(int(r.x), int(r.y)), colors::kRed);
    // The override must live in the renderer's block and leave the shared material red.
    EXPECT_EQ(shared->color(), colors::kRed);
}

TEST_F(GlRender, WorldToScreenPointLandsOnThePixelWhereGlDrawsThePoint) {
    // A small marker off centre: up, right and away. Its drawn centre must be where the
    // camera's own projection (the same on the null back end) puts it.
    camera->transform().SetPosition({0.5f, 1, -2});
    camera->transform().SetEulerAngles({10, 15, 0});
    const Vec3 point{4.0f, 1.8f, 6};
    auto& marker = AddBox(point, colors::kRed, 0, "Unlit", Vec3(0.25f));
    (void)marker;
    world.Tick(1.0f / 60);
    Image img;
    ASSERT_TRUE(rs().ReadScreen(img));
    double sx = 0, sy = 0;
    int n = 0;
    // Averages the positions of the red pixels. Pixel x spans x to x + 1, so 0.5 is added to use
    // its centre, the same continuous coordinates as WorldToScreenPoint.
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.GetColor(x, y).r > 0.9f) sx += x + 0.5, sy += y + 0.5, ++n;
    // Guards the divisions by n below when the marker was not drawn at all.
    ASSERT_GT(n, 0);
    Vec3 expected = camera->WorldToScreenPoint(point);
    EXPECT_GT(expected.x, 32);  // to the right and above the centre
    EXPECT_GT(expected.y, 32);
    // One pixel of slack covers the coarse pixel grid and the perspective of a box whose near
    // faces look larger than its far ones.
    EXPECT_NEAR(sx / n, expected.x, 1.0);
    EXPECT_NEAR(sy / n, expected.y, 1.0);
}

TEST_F(GlRender, TheNullAndGlBackEndsGiveTheSameMatrices) {
    camera->transform().SetPosition({3, 4, -5});
    camera->transform().SetEulerAngles({35, -20, 5});
    camera->fieldOfView = 47;
    // Taken before the switch to the null back end. The comparisons below are exact, with no
    // tolerance, so both back ends must yield identical numbers.
    Mat4 glView = camera->worldToCameraMatrix(), glProj = camera->projectionMatrix();
    Vec3 glScreen = camera->WorldToScreenPoint({1, 2, 3});
    rs().UseNull();
    EXPECT_FALSE(rs().isGL());
    EXPECT_EQ(camera->worldToCameraMatrix(), glView);
    EXPECT_EQ(camera->projectionMatrix(), glProj);
    EXPECT_EQ(camera->WorldToScreenPoint({1, 2, 3}), glScreen);
}

TEST_F(GlRender, AShaderThatFailsToCompileLogsItsLineAndDrawsInPlainColour) {
    // Must exist before the frame is drawn, to catch what is logged while the shader is compiled.
    LogCapture log;
    auto bad = Shader::Register({.name = "test/Broken", .vertexSource = Shader::Find("Unlit")->def().vertexSource,
                                 .fragmentSource = "uniform vec4 _Color;\nlayout(location = 0) out vec4 fragColor;\n"
                                                   "void main() {\n    fragColor = _Color * undefinedThing;\n}\n",
                                 .tags = {}});
    auto& box = AddBox({0, 0, 5}, colors::kRed);
    box.sharedMaterials[0]->SetShader(bad);
    world.Tick(1.0f / 60);
    EXPECT_TRUE(log.Contains("test/Broken")) << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(log.Contains("line 4")) << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(log.Contains("fragColor = _Color * undefinedThing;"));
    EXPECT_TRUE(bad->compileFailed);
    // The replacement drawing still takes its colour from the material, hence red.
    ExpectColor(ScreenAt(32, 32), colors::kRed);
}

TEST_F(GlRender, ImmediateDrawsLastOneFrameAndDynamicMeshesFollowTheirEdits) {
    auto mesh = std::make_shared<Mesh>("Tri");
    mesh->MarkDynamic();
    auto mat = Material::Create("UnlitTransparent", colors::kRed);
    // Rewrites the same mesh in place, so the second frame shows the new shape only if the edited
    // vertices are sent to the GPU again.
    auto setTriangle = [&](float x) {
        std::vector<Vec3> v{{x - 1, -1, 5}, {x + 1, -1, 5}, {x, 1, 5}};
        mesh->SetVertices(v);
        mesh->SetIndices(std::vector<uint32_t>{0, 1, 2});
    };
    setTriangle(0);
    rs().DrawMesh(mesh, Mat4(1.0f), mat);
    world.Tick(1.0f / 60);
    ExpectColor(ScreenAt(32, 28), colors::kRed);
    setTriangle(-2.5f);  // moved out of the centre
    // A queued draw serves one Tick, so the mesh has to be queued again for this frame.
    rs().DrawMesh(mesh, Mat4(1.0f), mat);
    world.Tick(1.0f / 60);
    // A point inside the moved triangle, a little below its middle. It lands about 4 pixels from
    // the left edge, so the shape is still in view.
    Vec3 left = camera->WorldToScreenPoint({-2.5f, -0.3f, 5});
    ExpectColor(ScreenAt(32, 28), kSky);
    ExpectColor(ScreenAt(int(left.x), int(left.y)), colors::kRed);
    world.Tick(1.0f / 60);  // not queued again: gone
    ExpectColor(ScreenAt(int(left.x), int(left.y)), kSky);
}

TEST_F(GlRender, AScreenshotIsWrittenAsAPngOfTheFinishedFrame) {
    AddBox({0, 0, 5}, colors::kRed);
    int overlay = rs().AddOverlay(10, [](RenderSystem& r) {
        // A green square in the bottom-left corner, drawn after the cameras.
        static auto quad = Mesh::Quad({2, 2});
        static auto mat = Material::Create("UnlitTransparent", colors::kGreen);
        // Limits the quad to the 8 by 8 pixels at the lower left; GL counts scissor coordinates
        // from the bottom.
        r.SetScissor(glm::ivec4(0, 0, 8, 8));
        r.DrawMeshNow(*quad, Mat4(1.0f), *mat);
        // The scissor is GL state that outlasts this draw and would also clip later draws and
        // clears.
        r.SetScissor(std::nullopt);
    });
    TempFolder temp;
    std::string path = temp.File("shot.png");
    // Asked for before the Tick, which draws the frame and writes the file that is loaded
    // afterwards.
    rs().RequestScreenshot(path);
    world.Tick(1.0f / 60);
    rs().RemoveOverlay(overlay);
    int w = 0, h = 0, n = 0;
    // The last argument forces four channels, so the indexing below can step 4 bytes per pixel
    // whatever n reports.
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 64);
    // Rows run from the top here, unlike ScreenAt. For at(2, 61) the offset is (61 * 64 + 2) * 4 =
    // 15624, and row 61 from the top is row 2 from the bottom, inside the green square.
    auto at = [&](int x, int yFromTop) { return Color(px[(yFromTop * w + x) * 4], px[(yFromTop * w + x) * 4 + 1], px[(yFromTop * w + x) * 4 + 2], 255) / 255.0f; };
    ExpectColor(at(32, 32), colors::kRed);
    ExpectColor(at(2, 61), colors::kGreen);  // bottom-left of the frame is the file's last rows
    ExpectColor(at(61, 2), kSky);
    stbi_image_free(px);
}

}  // namespace

namespace {

// Two samplers of one material, each with its own freshly uploaded texture: each must read
// its own (an upload used to rebind the previous sampler's unit).
TEST_F(GlRender, EachSamplerOfAMaterialReadsItsOwnTexture) {
    // Red comes only from _TexA and green only from _TexB, so a mix-up shows in the result: both
    // samplers on the first texture give red, both on the second give green.
    static auto shader = Shader::Register(
        {.name = "TwoTextures",
         .vertexSource = R"(layout(location = 0) in vec3 a_position;
uniform mat4 u_MVP;
void main() { gl_Position = u_MVP * vec4(a_position, 1.0); })",
         .fragmentSource = R"(uniform sampler2D _TexA;
uniform sampler2D _TexB;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(texture(_TexA, vec2(0.5)).r, texture(_TexB, vec2(0.5)).g, 0.0, 1.0); })",
         .tags = {}});
    auto solid = [](glm::u8vec4 c) {
        auto t = std::make_shared<Texture>(2, 2);
        // All four texels are alike, so sampling at 0.5, where they meet, gives the same colour
        // under any filter.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) t->pixels().SetPixel(x, y, c);
        t->Apply();
        return t;
    };
    auto& box = AddBox({0, 0, 5}, colors::kWhite);
    auto material = std::make_shared<Material>(shader);
    material->SetTexture("_TexA", solid({255, 0, 0, 255}));
    material->SetTexture("_TexB", solid({0, 255, 0, 255}));
    box.sharedMaterials = {material};
    world.Tick(1.0f / 60);
    // Yellow needs both textures to be read, each by its own sampler.
    ExpectColor(ScreenAt(32, 32), Color{1, 1, 0, 1});
}

}  // namespace
