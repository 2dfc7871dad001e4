/*
 * Turns points and rays between world, viewport and screen space for one camera, and hands its
 * drawing to the world's render system. World points pass through the view and projection matrices
 * to viewport coordinates, 0 to 1 across the camera's rect, and then to target pixels; the reverse
 * path casts a ray through the inverted matrices. Both directions share the rect, target size and
 * clip planes, so a change to one conversion must be mirrored in its opposite. Enabling registers
 * the camera and disabling unregisters it.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine::render {

// The shader and tag stay in force for each later Render() until they are reset.
void Camera::SetReplacementShader(std::shared_ptr<Shader> shader, std::string tag) {
    replacementShader_ = std::move(shader);
    replacementTag_ = std::move(tag);
}

void Camera::ResetReplacementShader() {
    replacementShader_.reset();
    replacementTag_.clear();
}

void Camera::Render() { system().RenderCamera(*this, replacementShader_, replacementTag_); }

// Applies to this call only; the stored replacement is neither read nor changed.
void Camera::RenderWithShader(std::shared_ptr<Shader> shader, const std::string& tag) {
    system().RenderCamera(*this, shader, tag);
}

Mat4 Camera::cameraToWorldMatrix() const {
    // Position and rotation only (scale does not change what a camera sees), with +Z
    // flipped: camera space looks down -Z.
    Mat4 m = glm::mat4_cast(transform().rotation());
    m[3] = Vec4(transform().position(), 1.0f);
    return m * glm::scale(Mat4(1.0f), Vec3(1, 1, -1));
}

Mat4 Camera::worldToCameraMatrix() const {
    // The conjugate of a unit quaternion is its inverse, so this undoes cameraToWorldMatrix()
    // without a general matrix inversion.
    Mat4 r = glm::mat4_cast(glm::conjugate(transform().rotation()));
    Mat4 m = r * glm::translate(Mat4(1.0f), -transform().position());
    return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * m;
}

RenderSystem& Camera::system() const {
    if (!system_) system_ = &RenderSystem::Of(world());
    return *system_;
}

glm::ivec2 Camera::targetSize() const {
    if (targetTexture) return {targetTexture->width(), targetTexture->height()};
    return system().drawableSize();
}

glm::ivec2 Camera::pixelSize() const {
    glm::ivec2 t = targetSize();
    // At least one pixel each way, so aspect() and ScreenToViewportPoint() never divide by zero.
    return glm::max(glm::ivec2(glm::round(Vec2(t) * Vec2(rect.width, rect.height))), glm::ivec2(1));
}

float Camera::aspect() const {
    glm::ivec2 p = pixelSize();
    return static_cast<float>(p.x) / static_cast<float>(p.y);
}

Mat4 Camera::projectionMatrix() const {
    float n = nearClipPlane, f = farClipPlane > nearClipPlane ? farClipPlane : nearClipPlane + 0.01f;
    if (orthographic) {
        // orthographicSize is half the view's height: size 5 at aspect 2 shows 20 by 10 units.
        float h = orthographicSize, w = h * aspect();
        return glm::ortho(-w, w, -h, h, n, f);
    }
    float fov = glm::clamp(fieldOfView, 0.01f, 179.0f);
    return glm::perspective(glm::radians(fov), aspect(), n, f);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    Vec4 view = worldToCameraMatrix() * Vec4(world, 1.0f);
    Vec4 clip = projectionMatrix() * view;
    // Behind the camera w is negative; dividing still gives the mirrored point, as screens
    // expect from a projection (callers test z > 0 for "in front").
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    Vec2 ndc = Vec2(clip) / w;
    // View space looks down -Z, so negating z gives the distance in front of the camera.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -view.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
    glm::ivec2 t = targetSize();
    Vec2 origin(rect.x * t.x, rect.y * t.y);
    Vec2 size = Vec2(pixelSize());
    return {origin.x + v.x * size.x, origin.y + v.y * size.y, v.z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
    glm::ivec2 t = targetSize();
    Vec2 origin(rect.x * t.x, rect.y * t.y);
    Vec2 size = Vec2(pixelSize());
    return {(s.x - origin.x) / size.x, (s.y - origin.y) / size.y, s.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
    Ray ray = ViewportPointToRay(v);
    // z is the distance along the camera's forward axis, not along the ray.
    Vec3 fwd = transform().forward();
    float along = glm::dot(ray.direction, fwd);
    // The ray starts on the near plane while v.z counts from the camera: z 10 with near 0.3 moves
    // 9.7 further.
    if (orthographic) return ray.origin + fwd * (v.z - nearClipPlane);
    // With the ray 60 degrees off forward, along is 0.5, so depth 10 lies 20 units down the ray.
    return transform().position() + ray.direction * (v.z / (along > 1e-6f ? along : 1e-6f));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(const Vec3& v) const {
    Mat4 inv = glm::inverse(viewProjectionMatrix());
    Vec2 ndc(v.x * 2.0f - 1.0f, v.y * 2.0f - 1.0f);
    Vec4 nearP = inv * Vec4(ndc, -1.0f, 1.0f);
    Vec4 farP = inv * Vec4(ndc, 1.0f, 1.0f);
    // Dividing by w undoes the perspective scaling left by the inverse matrix.
    Vec3 a = Vec3(nearP) / nearP.w, b = Vec3(farP) / farP.w;
    Vec3 d = b - a;
    float len = glm::length(d);
    return {a, len > 0 ? d / len : transform().forward()};
}

Ray Camera::ScreenPointToRay(const Vec3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

Camera* Camera::Main(World& world) {
    RenderSystem& rs = RenderSystem::Of(world);
    Camera* best = nullptr;
    for (Camera* c : rs.cameras()) {
        if (!c->isActiveAndEnabled()) continue;
        // The first enabled camera with the tag wins at once, even one that draws to a texture.
        if (c->gameObject().CompareTag("MainCamera")) return c;
        // Otherwise the highest depth among cameras without a target texture; a tie keeps the
        // earlier one, and no candidate gives null.
        if (!c->targetTexture && (!best || c->depth > best->depth)) best = c;
    }
    return best;
}

void Camera::OnEnable() { RenderSystem::Of(world()).Register(*this); }
void Camera::OnDisable() {
    if (auto* rs = world().FindSystem<RenderSystem>()) rs->Unregister(*this);
}

}  // namespace engine::render
