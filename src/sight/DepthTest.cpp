/*
 * Creates a float render target, hands it to a camera, an image and a material, then refreshes the
 * material's camera inputs each frame. Creation must come first, because the teardown lets go of
 * the target only where it is still the one in use. The per-frame values come from SightInputs,
 * the same calculation the sight cone uses.
 */
#include "sight/DepthTest.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "sight/RadarVisualizer.h"

using namespace engine;
using namespace engine::render;

void DepthTest::OnCreate() {
    // One bad dimension replaces both: 0 x 256 and 9000 x 100 each become 512 x 256.
    if (textureWith < 1 || textureHeight < 1 || textureWith > 8192 || textureHeight > 8192) {
        Log::Warn("DepthTest on '{}': depth image {} x {} is not a size (1..8192); using 512 x 256", gameObject().name(),
                  textureWith, textureHeight);
        textureWith = 512;
        textureHeight = 256;
    }
    depthTexture = std::make_shared<RenderTexture>(textureWith, textureHeight, 16, TextureFormat::R32F);
    depthTexture->filterMode = FilterMode::Bilinear;
    if (ui::RawImage* image = rawImage.get()) image->texture = depthTexture;
    if (Camera* cam = camera.get()) {
        cam->targetTexture = depthTexture;
        if (depthReplacementShader) cam->SetReplacementShader(depthReplacementShader, "");
    }
    if (materialView) materialView->SetTexture("_DepthTex", depthTexture);
}

void DepthTest::Update() {
    Camera* cam = camera.get();
    if (!cam || !materialView) return;
    // By name, as a scene script would; the values are the cone's.
    const SightInputs in = SightInputs::Of(*cam, fov);
    materialView->SetVector("_CamPos", in.camPos);
    materialView->SetFloat("_FovCosine", in.fovCosine);
    materialView->SetMatrix("_V_Mat", in.view);
    materialView->SetMatrix("_VP_Mat", in.viewProjection);
}

void DepthTest::OnDestroy() {
    if (!depthTexture) return;
    depthTexture->Release();
    // The comparison leaves alone a texture that was assigned here later, and it has to run before
    // depthTexture is reset below.
    if (ui::RawImage* image = rawImage.get(); image && image->texture == depthTexture) image->texture.reset();
    if (Camera* cam = camera.get(); cam && cam->targetTexture == depthTexture) cam->targetTexture.reset();
    depthTexture.reset();
}
