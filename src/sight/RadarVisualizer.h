#pragma once
// RadarVisualizer: the seeker's sight cone drawn on the level, cut off by walls. The match
// driver sets the seeker as its target when the seeker's match starts and shows its object;
// clearing a level hides the object again. Display only: catching and hearing are decided by
// the characters.
//
// How it works: a depth camera under this object looks out from the seeker and renders the
// distance of the nearest surface into a float render target (made here, textureWith x
// textureHeight, R32F, 16-bit depth, bilinear). Every frame the camera's ground-plane
// position and direction, its matrices and the cone's half-angle go to materialView, which
// renderer1 (draws what is in sight) and renderer2 (draws what is not) share; they tell the
// two apart by the per-renderer float "_Visible" (1 and 0). The depth camera renders by
// itself in the frame's camera pass (give it a lower depth than the playing camera).
// BuildSightCone (SightCone.h) makes the whole rig with our shaders.
//
//   RadarVisualizer& radar = BuildSightCone(world, {.viewCamera = &gameCamera});
//   radar.SetTarget(seeker.transform());
//   radar.gameObject().SetActive(true);
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "sight/SightConeShape.h"

namespace engine { class Transform; }
namespace engine::render {
class Camera;
class Material;
class MeshRenderer;
class RenderTexture;
class Shader;
}  // namespace engine::render

class RadarVisualizer : public engine::Component {
public:
    // Added to the target's position when following it.
    engine::Vec3 offset{0.0f};
    // The depth camera; never moved by this component: keep it under this object so that it
    // follows the target with it. Set before the component is created.
    engine::Ref<engine::render::Camera> depthRenderCamera;
    // The render target, made when the component is created (null until then; released
    // when the component is destroyed).
    std::shared_ptr<engine::render::RenderTexture> depthTexture;
    int textureWith = 512;     // depth image size in pixels (spelled so), 1..8192
    int textureHeight = 256;
    float fov = kSightConeHalfAngle;  // half-angle of the cone, degrees; only its cosine is used
    // Optional: the depth camera draws every object with it (empty replacement tag).
    std::shared_ptr<engine::render::Shader> depthReplacementShader;
    // Receives every shader input; shared by the two renderers.
    std::shared_ptr<engine::render::Material> materialView;
    engine::Ref<engine::render::MeshRenderer> renderer1;  // "_Visible" 1: what is in sight
    engine::Ref<engine::render::MeshRenderer> renderer2;  // "_Visible" 0: what is not
    bool isTargetAvailable = false;

    // Follows target from now on; a missing target is ignored (the previous one stays).
    void SetTarget(engine::Transform* target);
    void SetTarget(engine::Transform& target) { SetTarget(&target); }
    // The followed object, or nullptr.
    engine::SceneObject* target() const { return target_.get(); }

    // Sets the float on this one renderer through its property block; the shared material
    // is left as it is. A missing renderer is ignored.
    static void SetMaterialProperty(engine::render::MeshRenderer* renderer, int property, float value);

    // Shader property identifiers, looked up once and shared by every instance.
    static int CamPosId();
    static int DepthTexId();
    static int FovCosineId();
    static int VMatId();
    static int VPMatId();
    static int VisibleId();

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::SceneObject> target_;
};

// The shader inputs of the cone for a camera pose and matrices: "_CamPos" (x, z of the
// position, then the ground-plane forward, (0, 0) when the camera looks straight up or
// down), "_FovCosine", "_V_Mat", "_VP_Mat". Shared by RadarVisualizer and DepthTest.
struct SightInputs {
    engine::Vec4 camPos{0.0f};
    float fovCosine = 0.5f;
    engine::Mat4 view{1.0f};
    engine::Mat4 viewProjection{1.0f};

    static SightInputs Of(const engine::render::Camera& camera, float fovDegrees);
    void ApplyTo(engine::render::Material& material) const;
};
