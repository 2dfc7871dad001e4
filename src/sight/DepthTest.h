#pragma once
// DepthTest: a test bench for the sight cone's depth-image technique. It gives `camera` the
// same float render target as the cone (textureWith x textureHeight, R32F, 16-bit depth,
// bilinear), shows it on `rawImage`, and feeds materialView the cone's shader inputs every
// frame ("_CamPos", "_FovCosine", "_V_Mat", "_VP_Mat", and "_DepthTex" once), without
// following any character. Configured entirely in the scene; nothing calls it.
//
//   obj.AddComponentWith<DepthTest>([&](DepthTest& d) {
//       d.camera = &cam; d.materialView = material; d.rawImage = &image;
//       d.depthReplacementShader = SightShaders::Depth(); });
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "sight/SightConeShape.h"

namespace engine::render {
class Camera;
class Material;
class RenderTexture;
class Shader;
}  // namespace engine::render
namespace engine::ui { class RawImage; }

class DepthTest : public engine::Component {
public:
    engine::Ref<engine::render::Camera> camera;
    std::shared_ptr<engine::render::RenderTexture> depthTexture;  // made when created
    int textureWith = 512;  // spelled so; 1..8192
    int textureHeight = 256;
    float fov = kSightConeHalfAngle;  // the cone's half-angle, degrees
    std::shared_ptr<engine::render::Shader> depthReplacementShader;  // optional
    std::shared_ptr<engine::render::Material> materialView;
    engine::Ref<engine::ui::RawImage> rawImage;

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;
};
