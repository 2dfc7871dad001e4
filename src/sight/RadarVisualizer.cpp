/*
 * Keeps the depth image and the shader inputs from which the sight cone is drawn. OnCreate makes
 * the render target and connects it to the depth camera and the shared material. Update first
 * copies the target's pose and only then reads the depth camera, so a camera parented under this
 * object is sampled where it stands this frame. SightInputs carries those values from camera to
 * material, and OnDestroy undoes the camera connection.
 */
#include "sight/RadarVisualizer.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

using namespace engine;
using namespace engine::render;

int RadarVisualizer::CamPosId() {
    static const int id = Shader::PropertyToID("_CamPos");
    return id;
}
int RadarVisualizer::DepthTexId() {
    static const int id = Shader::PropertyToID("_DepthTex");
    return id;
}
int RadarVisualizer::FovCosineId() {
    static const int id = Shader::PropertyToID("_FovCosine");
    return id;
}
int RadarVisualizer::VMatId() {
    static const int id = Shader::PropertyToID("_V_Mat");
    return id;
}
int RadarVisualizer::VPMatId() {
    static const int id = Shader::PropertyToID("_VP_Mat");
    return id;
}
int RadarVisualizer::VisibleId() {
    static const int id = Shader::PropertyToID("_Visible");
    return id;
}

// Flattens the view direction onto the ground: a forward of (0, -0.6, 0.8) becomes (0, 0.8), then
// (0, 1) once normalised. An fovDegrees of 60 gives a cosine of 0.5.
SightInputs SightInputs::Of(const Camera& camera, float fovDegrees) {
    SightInputs in;
    const Vec3 p = camera.transform().position();
    const Vec3 f = camera.transform().forward();
    Vec2 g(f.x, f.z);
    const float len = glm::length(g);
    // A near-vertical view has no usable heading; zero avoids dividing by a tiny length.
    g = len > 0.00001f ? g / len : Vec2(0.0f);
    in.camPos = Vec4(p.x, p.z, g.x, g.y);
    in.fovCosine = std::cos(fovDegrees * math::kPi / 180.0f);
    in.view = camera.worldToCameraMatrix();
    // The view matrix applies first, so it stands on the right.
    in.viewProjection = camera.projectionMatrix() * in.view;
    return in;
}

void SightInputs::ApplyTo(Material& material) const {
    material.SetVector(RadarVisualizer::CamPosId(), camPos);
    material.SetFloat(RadarVisualizer::FovCosineId(), fovCosine);
    material.SetMatrix(RadarVisualizer::VMatId(), view);
    material.SetMatrix(RadarVisualizer::VPMatId(), viewProjection);
}

void RadarVisualizer::SetTarget(Transform* target) {
    if (!target) return;
    target_ = &target->gameObject();
    isTargetAvailable = true;
}

// Starts from the renderer's current block so that other values already set there survive the
// write.
void RadarVisualizer::SetMaterialProperty(MeshRenderer* renderer, int property, float value) {
    if (!renderer) return;
    MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block);
    block.SetFloat(property, value);
    renderer->SetPropertyBlock(block);
}

void RadarVisualizer::OnCreate() {
    // One bad side resets both: 1024 x 0 becomes 512 x 256.
    if (textureWith < 1 || textureHeight < 1 || textureWith > 8192 || textureHeight > 8192) {
        Log::Warn("RadarVisualizer on '{}': depth image {} x {} is not a size (1..8192); using 512 x 256", gameObject().name(),
                  textureWith, textureHeight);
        textureWith = 512;
        textureHeight = 256;
    }
    depthTexture = std::make_shared<RenderTexture>(textureWith, textureHeight, 16, TextureFormat::R32F);
    depthTexture->filterMode = FilterMode::Bilinear;
    if (Camera* cam = depthRenderCamera.get()) {
        cam->targetTexture = depthTexture;
        if (depthReplacementShader) cam->SetReplacementShader(depthReplacementShader, "");
    } else {
        Log::Warn("RadarVisualizer on '{}': no depthRenderCamera; the cone cannot be cut by walls (BuildSightCone makes one)",
                  gameObject().name());
    }
    // The texture is bound only here, so materialView must be set before creation; the other
    // inputs are sent again every frame.
    if (materialView) materialView->SetTexture(DepthTexId(), depthTexture);
    SetMaterialProperty(renderer1.get(), VisibleId(), 1.0f);
    SetMaterialProperty(renderer2.get(), VisibleId(), 0.0f);
}

void RadarVisualizer::Update() {
    if (SceneObject* t = target_.get()) {
        // Characters are top-level objects, so their local pose is their world pose.
        transform().SetLocalPosition(t->transform().localPosition() + offset);
        transform().SetLocalRotation(t->transform().localRotation());
    }
    Camera* cam = depthRenderCamera.get();
    // Following the target above still happens when the camera or material is missing.
    if (!cam || !materialView) return;
    SightInputs::Of(*cam, fov).ApplyTo(*materialView);
}

void RadarVisualizer::OnDestroy() {
    if (depthTexture) depthTexture->Release();
    // Detaches only the image made here, leaving a texture assigned since then alone. The
    // comparison needs depthTexture, so it comes before the reset.
    if (Camera* cam = depthRenderCamera.get(); cam && cam->targetTexture == depthTexture) cam->targetTexture.reset();
    depthTexture.reset();
}
