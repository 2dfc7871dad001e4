// Painting on the real renderer (offscreen driver): strokes are read back from the painted
// texture and compared with where the brush rectangle falls on the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "GlTestContext.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/render.h"
#include "paint/paint.h"

using namespace engine;
using namespace engine::render;

namespace {

constexpr int kTex = 64;
const Color kStroke = colors::kRed;

// Texel (x, y) of the quad's original picture: a two-colour gradient, so every texel is known.
glm::u8vec4 Original(int x, int y) { return {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 200, 255}; }

class PaintGl : public gltest::SharedGlContextTest {
protected:
    void SetUpWithGl() override {
        ASSERT_TRUE(RenderSystem::Of(world).UseGL());
    }

    // A screen of the given size, a camera at the origin looking along +Z and a textured quad
    // of `size` facing it at distance 5.
    void Build(glm::ivec2 screen, float size) {
        RenderSystem::Of(world).SetDrawableSize(screen);
        input::Input::Of(world).SetScreenSize(Vec2(screen));
        auto& camObj = world.CreateObject("Main Camera");
        camObj.SetTag("MainCamera");
        camera = &camObj.AddComponent<Camera>();
        camera->fieldOfView = 60.0f;

        auto& quad = world.CreateObject("Canvas");
        quad.transform().SetPosition({0, 0, 5});
        auto& r = quad.AddComponent<MeshRenderer>();
        r.mesh = Mesh::Quad({size, size});
        auto tex = std::make_shared<Texture>(kTex, kTex);
        for (int y = 0; y < kTex; ++y)
            for (int x = 0; x < kTex; ++x) tex->pixels().SetPixel(x, y, Original(x, y));
        tex->filterMode = FilterMode::Point;
        tex->Apply();
        auto mat = Material::Create("Unlit");
        mat->SetTexture(Material::MainTexId(), tex);
        r.sharedMaterials = {mat};
        quadSize = size;
        subject = &quad.AddComponentWith<PaintedSubject>([](PaintedSubject& p) { p.textureSize = kTex; });
    }

    Painter& AddPainter(float brushSize, std::shared_ptr<Texture> brush = nullptr) {
        return world.CreateObject("Painter").AddComponentWith<Painter>([&](Painter& p) {
            p.subjects = {subject};
            p.brushSize = brushSize;
            p.brushTexture = std::move(brush);
            p.color = kStroke;
            p.textureSize = 256;
        });
    }

    // One frame with the pointer held at `at`, then the release.
    void Stroke(Vec2 at) {
        auto& in = input::Input::Of(world);
        in.PointerDown(at);
        world.Tick(1.0f / 60);
        in.PointerUp(at);
        world.Tick(1.0f / 60);
    }

    // Screen position (pixels) of the centre of texel (x, y) of the quad.
    Vec2 TexelOnScreen(int x, int y) const {
        Vec2 uv((x + 0.5f) / kTex, (y + 0.5f) / kTex);
        Vec3 local((uv.x - 0.5f) * quadSize, (uv.y - 0.5f) * quadSize, 0.0f);
        return Vec2(camera->WorldToScreenPoint(local + Vec3(0, 0, 5)));
    }

    Image Painted() {
        Image img;
        EXPECT_TRUE(subject->mainTexture->ReadPixels(img));
        return img;
    }

    static bool IsStroke(glm::u8vec4 p) { return p.r > 240 && p.g < 15 && p.b < 15; }

    World world;
    Camera* camera = nullptr;
    PaintedSubject* subject = nullptr;
    float quadSize = 1.0f;
};

struct ScreenCase {
    const char* name;
    glm::ivec2 screen;
    Vec2 pointer;
};

class PaintStroke : public PaintGl, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(PaintStroke, LandsOnTheTexelsUnderTheBrushAndLeavesTheOthersAsTheyWere) {
    const ScreenCase& c = GetParam();
    Build(c.screen, 4.0f);
    const float brush = 24.0f;
    AddPainter(brush);
    world.Tick(1.0f / 60);
    // Before any stroke the painted texture is the material's own picture.
    Image before = Painted();
    ASSERT_EQ(before.width, kTex);
    EXPECT_EQ(before.GetPixel(10, 20), Original(10, 20));

    Stroke(c.pointer);
    Image after = Painted();
    int painted = 0;
    for (int y = 0; y < kTex; ++y)
        for (int x = 0; x < kTex; ++x) {
            Vec2 s = TexelOnScreen(x, y);
            Vec2 d = glm::abs(s - c.pointer) - Vec2(brush / 2);
            // Texels within a pixel of the rectangle's edge may go either way.
            if (std::abs(d.x) < 1.0f || std::abs(d.y) < 1.0f) continue;
            bool inside = d.x < 0 && d.y < 0;
            glm::u8vec4 p = after.GetPixel(x, y);
            if (inside) {
                EXPECT_TRUE(IsStroke(p)) << "texel " << x << "," << y << " under the brush";
                ++painted;
            } else {
                EXPECT_EQ(p, Original(x, y)) << "texel " << x << "," << y << " outside the brush";
            }
        }
    EXPECT_GT(painted, 4);
}

INSTANTIATE_TEST_SUITE_P(Screens, PaintStroke,
                         ::testing::Values(ScreenCase{"Square", {128, 128}, {70, 60}}, ScreenCase{"Landscape", {256, 128}, {140, 50}},
                                           ScreenCase{"Portrait", {128, 256}, {60, 140}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PaintGl, ABrushPastTheScreenEdgePaintsOnlyTheOnScreenPartWithTheBrushLaidOverTheWholeRectangle) {
    // The quad reaches well past the screen, so texels beyond the right edge exist.
    Build({128, 128}, 16.0f);
    // Left half of the brush transparent, right half opaque.
    auto brushTex = std::make_shared<Texture>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) brushTex->pixels().SetPixel(x, y, {255, 255, 255, static_cast<uint8_t>(x < 4 ? 0 : 255)});
    brushTex->filterMode = FilterMode::Point;
    brushTex->Apply();
    const float brush = 40.0f;
    AddPainter(brush, brushTex);
    world.Tick(1.0f / 60);
    // The rectangle spans x 108..148 on a 128-wide screen: x 128..148 is off screen.
    const Vec2 pointer(128, 64);
    Stroke(pointer);

    Image after = Painted();
    int onScreen = 0, offScreenChecked = 0;
    for (int y = 0; y < kTex; ++y)
        for (int x = 0; x < kTex; ++x) {
            Vec2 s = TexelOnScreen(x, y);
            if (std::abs(s.y - pointer.y) > brush / 2 - 1) continue;  // rows clearly inside the rectangle
            glm::u8vec4 p = after.GetPixel(x, y);
            if (s.x > 129 && s.x < 147) {
                EXPECT_EQ(p, Original(x, y)) << "off-screen texel " << x << "," << y;
                ++offScreenChecked;
            } else if (s.x > 109 && s.x < 127) {
                // The brush's opaque half starts at the rectangle's middle (x 128), not at the
                // middle of its on-screen part.
                EXPECT_EQ(p, Original(x, y)) << "texel " << x << "," << y << " under the brush's clear half";
                ++onScreen;
            }
        }
    EXPECT_GT(onScreen, 2);
    EXPECT_GT(offScreenChecked, 2);
    // With the opaque half only off screen nothing is painted at all.
    for (int y = 0; y < kTex; ++y)
        for (int x = 0; x < kTex; ++x) ASSERT_FALSE(IsStroke(after.GetPixel(x, y))) << x << "," << y;

    // Moved left so the opaque half is on screen: it paints up to the edge and stops there.
    const Vec2 left(112, 64);  // rectangle 92..132, opaque half 112..132
    Stroke(left);
    after = Painted();
    int painted = 0;
    for (int y = 0; y < kTex; ++y)
        for (int x = 0; x < kTex; ++x) {
            Vec2 s = TexelOnScreen(x, y);
            if (std::abs(s.y - left.y) > brush / 2 - 1) continue;
            glm::u8vec4 p = after.GetPixel(x, y);
            if (s.x > 113 && s.x < 127) {
                EXPECT_TRUE(IsStroke(p)) << x << "," << y;
                ++painted;
            } else if (s.x > 129 && s.x < 131) {
                EXPECT_EQ(p, Original(x, y)) << "off-screen texel " << x << "," << y;
            }
        }
    EXPECT_GT(painted, 2);
}

TEST_F(PaintGl, ASurfaceHiddenBehindAnotherTakesNoPaint) {
    Build({128, 128}, 4.0f);
    // An occluder on the subject's layer covers the left half of the screen in front of it.
    auto& wall = world.CreateObject("Occluder");
    wall.transform().SetPosition({-1.5f, 0, 3});
    auto& r = wall.AddComponent<MeshRenderer>();
    r.mesh = Mesh::Box({3.0f, 6.0f, 0.2f});
    r.sharedMaterials = {Material::Create("Unlit", colors::kGreen)};
    const float brush = 60.0f;
    AddPainter(brush);
    world.Tick(1.0f / 60);
    const Vec2 pointer(64, 64);
    Stroke(pointer);

    // Where the occluder's right edge falls on the screen.
    const float edge = camera->WorldToScreenPoint({0.0f, 0, 3 - 0.1f}).x;
    Image after = Painted();
    int hidden = 0, seen = 0;
    for (int y = 0; y < kTex; ++y)
        for (int x = 0; x < kTex; ++x) {
            Vec2 s = TexelOnScreen(x, y);
            Vec2 d = glm::abs(s - pointer) - Vec2(brush / 2);
            if (d.x > -2 || d.y > -2) continue;
            glm::u8vec4 p = after.GetPixel(x, y);
            if (s.x < edge - 2) {
                EXPECT_EQ(p, Original(x, y)) << "hidden texel " << x << "," << y;
                ++hidden;
            } else if (s.x > edge + 2) {
                EXPECT_TRUE(IsStroke(p)) << "visible texel " << x << "," << y;
                ++seen;
            }
        }
    EXPECT_GT(hidden, 4);
    EXPECT_GT(seen, 4);
}

TEST_F(PaintGl, NothingIsPaintedWhileThePointerButtonIsUp) {
    Build({128, 128}, 4.0f);
    AddPainter(40.0f);
    auto& in = input::Input::Of(world);
    in.PointerMove({64, 64});
    world.Tick(1.0f / 60);
    world.Tick(1.0f / 60);
    Image after = Painted();
    for (int y = 0; y < kTex; ++y)
        for (int x = 0; x < kTex; ++x) ASSERT_EQ(after.GetPixel(x, y), Original(x, y));
}

}  // namespace
