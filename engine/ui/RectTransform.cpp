#include "engine/ui/RectTransform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    // With pivot p, the anchored position moves the rectangle; pick it so the insets hold.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {left * (1.0f - pivot.x) - right * pivot.x, bottom * (1.0f - pivot.y) - top * pivot.y};
}

void RectTransform::SetRotation(float degrees) {
    transform().SetLocalRotation(glm::angleAxis(glm::radians(degrees), Vec3(0, 0, 1)));
}

float RectTransform::rotation() const {
    Vec3 x = transform().localRotation() * Vec3(1, 0, 0);
    float deg = glm::degrees(std::atan2(x.y, x.x));
    return deg < 0.0f ? deg + 360.0f : deg;
}

void RectTransform::SetScale(Vec2 scale) {
    transform().SetLocalScale({scale.x, scale.y, transform().localScale().z});
}

Vec2 RectTransform::scale() const { return Vec2(transform().localScale()); }

Vec2 RectTransform::LocalToScreen(Vec2 local) const { return Vec2(matrix_ * Vec3(local, 1.0f)); }

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const { return Vec2(inverse_ * Vec3(screen, 1.0f)); }

std::array<Vec2, 4> RectTransform::ScreenCorners() const {
    Vec2 a = rect_.min, b = rect_.max();
    return {LocalToScreen(a), LocalToScreen({a.x, b.y}), LocalToScreen(b), LocalToScreen({b.x, a.y})};
}

Rect RectTransform::ScreenBounds() const {
    auto c = ScreenCorners();
    Vec2 lo = c[0], hi = c[0];
    for (auto& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi - lo};
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    if (std::abs(glm::determinant(matrix_)) < 1e-12f) return false;  // scaled to nothing
    return rect_.Contains(ScreenToLocal(screen));
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

void RectTransform::SetScreenPosition(Vec2 screen) {
    RectTransform* parent = parentRect();
    if (!parent) return;
    // From the parent's layout and this element's anchors alone: an element that has not
    // been laid out yet (just shown) has no layout of its own to go by.
    const Rect& pr = parent->rect_;
    const Vec2 aMin = pr.min + anchorMin * pr.size;
    const Vec2 aMax = pr.min + anchorMax * pr.size;
    anchoredPosition = parent->ScreenToLocal(screen) - (aMin + (aMax - aMin) * pivot);
}

void RectTransform::SetHandler(Component* owner, PointerHandler* handler) {
    if (!handler && owner != handlerOwner_) return;  // someone else's registration
    handlerOwner_ = handler ? owner : nullptr;
    handler_ = handler;
}

void RectTransform::OnCreate() {}
void RectTransform::OnDestroy() {
    if (graphic_) graphic_->rect_ = nullptr;  // a graphic outliving its rectangle draws nothing
}

RectTransform& RectOf(SceneObject& object) {
    if (auto* r = object.GetComponent<RectTransform>()) return *r;
    return object.AddComponent<RectTransform>();
}

}  // namespace engine::ui
