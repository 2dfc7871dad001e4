/*
 * Builds a playable painting scene in one call: a lit camera view, a checkered ball on a pedestal,
 * the painter with its palette, two capture tools and a line of help text. The order matters,
 * because the painter copies the main camera's view and needs its subjects when it is created, so
 * camera and ball come first. Afterwards the components run on their own, with the palette
 * changing the painter's colour at each new press.
 */
#include "paint/PaintDemoScene.h"

#include <array>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "paint/paint.h"

using namespace engine;
using namespace engine::render;

namespace {

constexpr std::array<uint32_t, 5> kPalette = {0xe53935, 0x1e88e5, 0xfdd835, 0x43a047, 0x8e24aa};

// Each new stroke takes the next colour of the palette.
class PaintDemoPalette : public Component {
public:
    Ref<Painter> painter;

    // Reacts to the press alone, so a stroke keeps its colour while the button stays held. The
    // first press picks entry 0, the colour the painter already starts with, the second picks
    // entry 1, and after entry 4 the index wraps to 0.
    void Update() override {
        Painter* p = painter.get();
        if (!p || !input::Input::Of(world()).GetPointerButtonDown(0)) return;
        p->color = colors::Hex(kPalette[next_]);
        next_ = (next_ + 1) % kPalette.size();
    }

private:
    size_t next_ = 0;
};

std::shared_ptr<Texture> CheckerTexture(int size, int squares, uint32_t a, uint32_t b) {
    auto tex = std::make_shared<Texture>(size, size);
    const Color ca = colors::Hex(a), cb = colors::Hex(b);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Multiplying before dividing matters, since squares / size alone would be 0 in
            // integers. With size 512 and 16 squares a cell is 32 pixels wide: x = 40, y = 0 gives
            // 640 / 512 = 1, an odd sum, so the texel takes cb.
            bool odd = ((x * squares / size) + (y * squares / size)) % 2 != 0;
            // The conversion to bytes truncates, so the added 0.5 rounds to nearest; a full
            // channel becomes 255.5 and still ends at 255.
            Color c = (odd ? cb : ca) * 255.0f + 0.5f;
            tex->pixels().SetPixel(x, y, glm::u8vec4(c));
        }
    tex->wrapMode = WrapMode::Repeat;
    tex->Apply();
    return tex;
}

}  // namespace

void BuildPaintDemoScene(World& world) { BuildPaintDemoScene(world, ""); }

void BuildPaintDemoScene(World& world, const std::string& dataDirectory) {
    auto& rs = RenderSystem::Of(world);
    RenderSettings& s = rs.settings;
    s.backgroundColor = colors::Hex(0xdff3ff);
    s.fog = false;
    s.ambientColor = Color(0.55f, 0.56f, 0.62f, 1);
    s.lightColor = Color(0.55f, 0.53f, 0.5f, 1);
    s.lightDirection = {-0.4f, -0.7f, 0.6f};

    SceneObject& camObj = world.CreateObject("Main Camera");
    camObj.SetTag("MainCamera");
    // Slightly above the ball's centre, framing the ball and its pedestal.
    camObj.transform().SetPosition({0, 0.4f, -6.5f});
    camObj.transform().SetEulerAngles({7, 0, 0});
    auto& cam = camObj.AddComponent<Camera>();
    cam.fieldOfView = 50.0f;
    cam.nearClipPlane = 0.1f;
    cam.farClipPlane = 60.0f;

    // A pedestal under the ball; not painted.
    SceneObject& stand = world.CreateObject("Pedestal");
    stand.transform().SetPosition({0, -1.9f, 0});
    auto& standRenderer = stand.AddComponent<MeshRenderer>();
    standRenderer.mesh = Mesh::Cylinder(0.9f, 0.8f, 24);
    standRenderer.sharedMaterials = {Material::Create("Lit", colors::Hex(0x90a4ae))};

    // The ball the player paints: a checker texture that strokes are added to.
    SceneObject& ball = world.CreateObject("Ball");
    ball.transform().SetEulerAngles({0, 20, 0});
    auto& ballRenderer = ball.AddComponent<MeshRenderer>();
    ballRenderer.mesh = Mesh::Sphere(1.4f, 48, 28);
    auto ballMaterial = Material::Create("Lit");
    ballMaterial->SetTexture(Material::MainTexId(), CheckerTexture(512, 16, 0xfff8e1, 0xffcc80));
    ballRenderer.sharedMaterials = {ballMaterial};
    // textureSize is read at creation, so it has to be set in the initializer. It is independent
    // of the 512-pixel checker the painting starts from.
    auto& subject = ball.AddComponentWith<PaintedSubject>([](PaintedSubject& p) { p.textureSize = 1024; });

    SceneObject& painterObj = world.CreateObject("Painter");
    auto& painter = painterObj.AddComponentWith<Painter>([&](Painter& p) {
        p.subjects = {subject};
        p.brushTexture = Painter::SoftBrush(64);
        p.brushSize = 60.0f;
        p.color = colors::Hex(kPalette[0]);
    });
    painterObj.AddComponentWith<PaintDemoPalette>([&](PaintDemoPalette& p) { p.painter = painter; });

    // Capture tools: T and S on the capture camera, space on the saver.
    SceneObject& dumpObj = world.CreateObject("CaptureCamera");
    // The pose is copied once, here; the main camera's field of view and clip planes are not
    // carried over.
    dumpObj.transform().SetPositionAndRotation(camObj.transform().position(), camObj.transform().rotation());
    dumpObj.AddComponent<Camera>();
    auto& dumping = dumpObj.AddComponent<CameraDumping>();
    dumping.replacementShader = Shader::Find("DepthDistance");
    dumping.mesh = Mesh::Quad({1.0f, 1.0f});
    dumping.material = Material::Create("UnlitTransparent", colors::Hex(0xffb74d));  // no culling: the matrix may mirror
    dumping.dataDirectory = dataDirectory;

    // How to use it, on one line at the bottom of the screen.
    ui::Canvas& canvas = ui::CreateCanvas(world, "PaintHint", 10);
    ui::Text& hint = ui::CreateText(canvas.rectTransform(), "Hint", kPaintDemoHint, 30, colors::Hex(0x1f2d4d));
    hint.rectTransform().SetAnchor({0.5f, 0.0f});
    hint.rectTransform().anchoredPosition = {0, 60};
    hint.rectTransform().SetSize({1040, 60});

    SceneObject& saverObj = world.CreateObject("ScreenSaver");
    // A size other than the default would have to be set in this initializer too, because the
    // saver reads it at creation.
    saverObj.AddComponentWith<SaveRenderTexture>([&](SaveRenderTexture& saver) {
        saver.camera = cam;
        saver.dataDirectory = dataDirectory;
    });
}
