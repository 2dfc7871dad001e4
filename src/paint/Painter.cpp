/*
 * Stamps a brush onto the subjects under the pointer while the button is held. OnCreate prepares a
 * disabled camera that matches the main camera's view and renders into a square depth texture.
 * Each Paint renders that camera, loads the brush, depth and camera values into one material, and
 * lets each subject draw itself with it. The depth pass has to come first, since the material
 * samples its result.
 */
#include "paint/Painter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "paint/PaintShaders.h"

using namespace engine;
using namespace engine::render;

namespace {

struct PaintIds {
    int brushTex = Shader::PropertyToID("_BrushTex");
    int depthTex = Shader::PropertyToID("_DepthTex");
    int pMatrix = Shader::PropertyToID("_PMatrix");
    int brushRect = Shader::PropertyToID("_BrushUVRect");
    int brushClamp = Shader::PropertyToID("_BrushUVClamp");
    int brushColor = Shader::PropertyToID("_BrushColor");
    int depthRect = Shader::PropertyToID("_DepthUVRect");
    int depthTest = Shader::PropertyToID("_DepthTest");
    int mainTex = Shader::PropertyToID("_MainTex");
    int mvMatrix = Shader::PropertyToID("_MVMatrix");
};

// The ids are looked up on the first call and reused, which avoids name lookups during a stroke.
const PaintIds& Ids() {
    static const PaintIds ids;
    return ids;
}

}  // namespace

// Converts a square of brushSize pixels centred on the pointer to screen fractions. On a 1920 x
// 1080 screen with brush 60 and pointer x = 10, the rect starts at -20 / 1920 = -0.0104 and is
// 0.03125 wide, while the clamp runs from 0 to 0.0208. The rect stays unclamped so that the brush
// is cut off at the screen edge, not squeezed.
Painter::BrushRect Painter::BrushRectFor(Vec2 pointer, Vec2 screen, float brushSize) {
    const float s = brushSize;
    const float x0 = (pointer.x - s / 2) / screen.x, y0 = (pointer.y - s / 2) / screen.y;
    const float w = s / screen.x, h = s / screen.y;
    BrushRect r;
    r.rect = {x0, y0, w, h};
    r.clamp = {std::max(x0, 0.0f), std::max(y0, 0.0f), std::min(x0 + w, 1.0f), std::min(y0 + h, 1.0f)};
    return r;
}

void Painter::OnCreate() {
    if (subjects.empty() || !subjects.front()) {
        Log::Error("Painter on '{}': no subject to paint; fill `subjects` before the painter is created (AddComponentWith)", name());
        // Returning here leaves camera_ empty, which makes Paint do nothing.
        return;
    }
    if (textureSize < 1 || textureSize > 8192) {
        Log::Warn("Painter on '{}': textureSize {} is outside 1..8192; using 1024", name(), textureSize);
        textureSize = 1024;
    }
    if (!uvSpaceMaterial) uvSpaceMaterial = PaintShaders::NewUVSpaceMaterial();

    depthTexture = std::make_shared<RenderTexture>(textureSize, textureSize, 16, TextureFormat::R32F);
    // Distances must not blend across silhouettes.
    depthTexture->filterMode = FilterMode::Point;

    auto& cam = gameObject().AddComponent<Camera>();
    cam.targetTexture = depthTexture;
    if (Camera* main = Camera::Main(world())) {
        transform().SetPositionAndRotation(main->transform().position(), main->transform().rotation());
        cam.nearClipPlane = main->nearClipPlane;
        cam.farClipPlane = main->farClipPlane;
        cam.fieldOfView = main->fieldOfView;
    } else {
        Log::Warn("Painter on '{}': no main camera to copy; the paint camera keeps the painter's own view", name());
    }
    cam.clearFlags = CameraClearFlags::SolidColor;
    // R32F keeps the red channel alone, so pixels where nothing was drawn read distance 0, and
    // with the depth test on the shader rejects surfaces farther than 0.01 there.
    cam.backgroundColor = Color(0.0f, 0.0f, 1.0f, 1.0f);
    // One bit per layer, taken from the first subject: layer 3 gives mask 8. Subjects on other
    // layers are not drawn into the depth texture. The & 31 keeps the shift within 32 bits.
    cam.cullingMask = 1u << (subjects.front()->gameObject().layer() & 31);
    if (depthReplacementShader) cam.SetReplacementShader(depthReplacementShader, "");
    // Kept disabled because Paint renders it explicitly, when a stroke needs fresh depth.
    cam.SetEnabled(false);
    camera_ = cam;
}

void Painter::OnDestroy() {
    // The texture is null when OnCreate returned early.
    if (depthTexture) depthTexture->Release();
}

void Painter::Update() {
    if (input::Input::Of(world()).GetPointerButton(0)) Paint();
}

void Painter::Paint() {
    Camera* cam = camera_.get();
    if (!cam || !uvSpaceMaterial) return;
    auto& rs = RenderSystem::Of(world());
    const Vec2 screen(rs.drawableSize());

    // The depth target is square but the screen is not: the camera draws into the part of it
    // with the screen's shape, so its projection is the main camera's and the brush rectangle
    // (in screen fractions) lines up with what the player sees.
    const float aspect = screen.x / screen.y;
    // A 1920 x 1080 screen has aspect 1.78, so the camera uses the full width and 0.5625 of the
    // height; a 1080 x 1920 screen uses 0.5625 of the width and the full height.
    cam->rect = aspect <= 1.0f ? ViewRect{0, 0, aspect, 1} : ViewRect{0, 0, 1, 1 / aspect};

    // Camera::Render binds the depth target for the pass and restores the active one.
    cam->Render();

    const PaintIds& id = Ids();
    const BrushRect brush = BrushRectFor(input::Input::Of(world()).pointerPosition(), screen, brushSize);
    Material& m = *uvSpaceMaterial;
    m.SetTexture(id.brushTex, brushTexture);
    m.SetTexture(id.depthTex, depthTexture);
    m.SetMatrix(id.pMatrix, cam->projectionMatrix());
    m.SetVector(id.brushRect, brush.rect);
    m.SetVector(id.brushClamp, brush.clamp);
    m.SetColor(id.brushColor, color);
    // Lets the shader map a screen fraction into the part of the depth texture in use: at 1920 x
    // 1080, screen (0.5, 1) is sampled at (0.5, 0.5625).
    m.SetVector(id.depthRect, Vec4(cam->rect.x, cam->rect.y, cam->rect.width, cam->rect.height));
    m.SetFloat(id.depthTest, depthReplacementShader ? 1.0f : 0.0f);

    const Mat4 worldToCamera = cam->worldToCameraMatrix();
    // The values set above hold for the whole stroke; only the source texture and the model-view
    // matrix change per subject, and both must be set before its draw. Empty references are
    // skipped.
    for (const Ref<PaintedSubject>& ref : subjects) {
        PaintedSubject* subject = ref.get();
        if (!subject) continue;
        m.SetTexture(id.mainTex, subject->mainTexture);
        m.SetMatrix(id.mvMatrix, worldToCamera * subject->transform().localToWorldMatrix());
        subject->RenderUVSpace(m, fixUVIslandMaterial.get());
    }
}

// Builds a white disc whose alpha is the brush shape. The distance d is 0 at the centre and 1 at
// the inscribed circle; d up to 0.75 is opaque, d = 0.9 gives 0.1 / 0.25 = 0.4, stored as 102, and
// the corners beyond 1 clamp to 0.
std::shared_ptr<Texture> Painter::SoftBrush(int size) {
    size = std::clamp(size, 2, 1024);
    auto tex = std::make_shared<Texture>(size, size);
    Image& px = tex->pixels();
    // The centre lies between pixels for even sizes, 31.5 for 64, which keeps the disc symmetric.
    const float c = (size - 1) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x - c, y - c) / (size * 0.5f);
            float a = std::clamp((1.0f - d) / 0.25f, 0.0f, 1.0f);  // the outer quarter fades
            px.SetPixel(x, y, {255, 255, 255, static_cast<uint8_t>(a * 255.0f + 0.5f)});
        }
    tex->Apply();
    return tex;
}
