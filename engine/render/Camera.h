#pragma once
// Camera component: renders the renderers whose layer is in its culling mask, in depth
// order with the other cameras, to the screen or to its targetTexture. Matrices follow the
// OpenGL convention: camera space looks down -Z with +Y up (the object's forward +Z maps to
// -Z), clip space z in [-w, w]. Viewport points are (0,0) bottom-left to (1,1) top-right of
// the camera's rectangle with z the distance in front of the camera in world units; screen
// points are pixels of the drawable (or of the target), origin bottom-left.
//
//   auto& cam = obj.AddComponent<Camera>();
//   cam.fieldOfView = 50; cam.cullingMask = ~(1u << 12);
//   cam.SetReplacementShader(Shader::Find("DepthDistance"), "");  // everything, depth only
//   Vec3 vp = cam.WorldToViewportPoint(target.position());
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Color.h"

namespace engine::render {

class RenderSystem;
class RenderTexture;
class Shader;

enum class CameraClearFlags : uint8_t {
    Background,  // colour and depth, colour = the scene settings' background colour
    SolidColor,  // colour and depth, colour = backgroundColor
    Depth,       // depth only
    Nothing,
};

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Normalised rectangle of the target a camera draws into.
struct ViewRect {
    float x = 0, y = 0, width = 1, height = 1;
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees, (0, 180)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    CameraClearFlags clearFlags = CameraClearFlags::Background;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    // Lower depth renders first (the screen camera usually has the highest).
    float depth = 0.0f;
    uint32_t cullingMask = 0xffffffffu;  // bit n = layer n
    // null: the screen. Its size sets the aspect.
    std::shared_ptr<RenderTexture> targetTexture;
    ViewRect rect;

    // Replacement rendering: every object is drawn with `shader` instead of its own; with a
    // non-empty tag, objects whose shader lacks that tag are skipped, and when the
    // replacement shader declares the tag too, only objects with the same value are drawn.
    // The object's material properties still feed the replacement shader.
    void SetReplacementShader(std::shared_ptr<Shader> shader, std::string tag);
    void ResetReplacementShader();
    const std::shared_ptr<Shader>& replacementShader() const { return replacementShader_; }
    const std::string& replacementTag() const { return replacementTag_; }

    // Renders once now into the target (works while the camera is disabled).
    void Render();
    // Renders once now with a replacement shader (the camera's own replacement is kept).
    void RenderWithShader(std::shared_ptr<Shader> shader, const std::string& tag);

    // Matrices (cheap, computed from the transform each call).
    Mat4 worldToCameraMatrix() const;
    Mat4 cameraToWorldMatrix() const;
    Mat4 projectionMatrix() const;
    // projection x worldToCamera.
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
    // Pixel size of the camera's rectangle and its width / height.
    glm::ivec2 pixelSize() const;
    float aspect() const;
    // Pixel size of what it draws into (the target or the drawable).
    glm::ivec2 targetSize() const;

    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;  // z = distance in front
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    // Ray from the near plane through a screen point (pixels; z ignored).
    Ray ScreenPointToRay(const Vec3& screen) const;
    Ray ViewportPointToRay(const Vec3& viewport) const;

    // The enabled camera tagged "MainCamera", else the enabled screen camera with the highest
    // depth, else nullptr.
    static Camera* Main(World& world);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    RenderSystem& system() const;

    std::shared_ptr<Shader> replacementShader_;
    std::string replacementTag_;
    mutable RenderSystem* system_ = nullptr;  // found on first use; systems outlive components
    // The view-projection of this camera's last pass and its stamp (see MeshRenderer's
    // frustum memo), new whenever the matrix changes.
    Mat4 cullViewProjection_{0.0f};
    uint64_t cullView_ = 0;
};

}  // namespace engine::render
