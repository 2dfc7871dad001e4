// The capture tools on the real renderer: the files they write are decoded and looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <stb_image.h>

#include "GlTestContext.h"
#include "TempFolder.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/render.h"
#include "paint/paint.h"

using namespace engine;
using namespace engine::render;
namespace fs = std::filesystem;

namespace {

// Red, green and blue all differ, so swapped channels would show up in the comparison.
const Color kSky{0.2f, 0.4f, 0.8f, 1.0f};

// A picture read back from disk. The channel count is the one stored in the file, while the pixels
// are held as four bytes each whatever that count is.
struct Decoded {
    int width = 0, height = 0, channels = 0;
    std::vector<uint8_t> pixels;  // RGBA, top row first
    // The coordinates must lie inside the picture. In a 1080 wide image (10, 10) starts at byte
    // (10 * 1080 + 10) * 4 = 43240.
    glm::u8vec4 At(int x, int yFromTop) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(yFromTop) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// A file that can't be loaded gives an empty pixel list, and a missing one also leaves the size at
// 0, so the size assertions stop a test before it reads a pixel.
Decoded Decode(const fs::path& path) {
    Decoded d;
    stbi_uc* data = stbi_load(path.string().c_str(), &d.width, &d.height, &d.channels, 4);
    if (!data) return d;
    // The bytes are copied out first because the loader's buffer has to be released with its own
    // free function.
    d.pixels.assign(data, data + static_cast<size_t>(d.width) * d.height * 4);
    stbi_image_free(data);
    return d;
}

// Allows 4 steps out of 255 for rounding on the way through the renderer and the file; alpha is
// not compared.
void ExpectNear(glm::u8vec4 got, const Color& want) {
    EXPECT_NEAR(got.r, want.r * 255, 4);
    EXPECT_NEAR(got.g, want.g * 255, 4);
    EXPECT_NEAR(got.b, want.b * 255, 4);
}

class CaptureGl : public gltest::SharedGlContextTest {
protected:
    void SetUpWithGl() override {
        auto& rs = RenderSystem::Of(world);
        ASSERT_TRUE(gltest::UseGl(world, {90, 160}));
        rs.settings.fog = false;
    }

    // Press and release each get their own frame, so a later call for the same key counts as a new
    // press.
    void Press(input::Key key) {
        input::Input::Of(world).KeyDown(key);
        world.Tick(1.0f / 60);
        input::Input::Of(world).KeyUp(key);
        world.Tick(1.0f / 60);
    }

    TempFolder temp;  // outlives the world
    World world;
    fs::path dir = temp / "data";  // not made: the capture makes it
};

TEST_F(CaptureGl, SpaceSavesTheCamerasPictureAsA1080By1920Png) {
    auto& camObj = world.CreateObject("Main Camera");
    auto& cam = camObj.AddComponent<Camera>();
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = kSky;
    auto& box = world.CreateObject("Box");
    box.transform().SetPosition({0, 0, 5});
    auto& r = box.AddComponent<MeshRenderer>();
    r.mesh = Mesh::Box({1, 1, 1});
    r.sharedMaterials = {Material::Create("Unlit", colors::kRed)};
    auto& saver = world.CreateObject("Saver").AddComponentWith<SaveRenderTexture>([&](SaveRenderTexture& s) {
        s.camera = cam;
        s.dataDirectory = dir.string();
    });
    world.Tick(1.0f / 60);
    Press(input::Key::Space);

    const fs::path file = dir / "captures" / "SavedScreen.png";
    ASSERT_EQ(saver.SavePath(), file.string());
    Decoded img = Decode(file);
    ASSERT_EQ(img.width, 1080);
    ASSERT_EQ(img.height, 1920);
    EXPECT_EQ(img.channels, 3);  // 24-bit RGB
    // The box sits on the camera's axis and covers the picture's centre, while the corner looks
    // past it to the background.
    ExpectNear(img.At(540, 960), colors::kRed);
    ExpectNear(img.At(10, 10), kSky);
    // The camera draws to the screen again afterwards.
    EXPECT_EQ(cam.targetTexture, nullptr);

    // A second save overwrites the file with the new picture.
    r.sharedMaterials = {Material::Create("Unlit", colors::kGreen)};
    // Called directly, with no frame between the colour change and the save, so green can reach
    // the file only if saving draws the camera anew.
    ASSERT_TRUE(saver.SaveTexture());
    ExpectNear(Decode(file).At(540, 960), colors::kGreen);
}

TEST_F(CaptureGl, CameraDumpingSavesItsTextureOnSAndOverwritesTheFileEachTime) {
    auto& camObj = world.CreateObject("DumpCamera");
    camObj.transform().SetPosition({0, 0, -5});
    auto& cam = camObj.AddComponent<Camera>();
    auto& dump = camObj.AddComponent<CameraDumping>();
    dump.mesh = Mesh::Quad({2.0f, 2.0f});
    // Drawn under projection x camera-to-world the quad may face either way: no culling.
    auto material = Material::Create("UnlitTransparent", colors::kRed);
    // The test keeps its own pointer to this material, so the later SetColor changes what the
    // component draws without assigning it again.
    dump.material = material;
    dump.dataDirectory = dir.string();
    world.Tick(1.0f / 60);
    // Checked after one frame, because the component has switched the camera off and set its near
    // plane by then.
    EXPECT_FALSE(cam.enabled());
    EXPECT_FLOAT_EQ(cam.nearClipPlane, 0.01f);

    const fs::path file = dir / "captures" / "save.png";
    Press(input::Key::S);
    Decoded first = Decode(file);
    ASSERT_EQ(first.width, 1024);
    ASSERT_EQ(first.height, 1024);
    ExpectNear(first.At(512, 512), colors::kRed);       // the mesh, in the middle
    ExpectNear(first.At(4, 4), Color(0, 0, 1, 1));      // the clear colour around it

    // S saves what the texture holds from the frame before; the new colour is drawn first.
    material->SetColor(colors::kGreen);
    world.Tick(1.0f / 60);
    Press(input::Key::S);
    ExpectNear(Decode(file).At(512, 512), colors::kGreen);
}

}  // namespace
