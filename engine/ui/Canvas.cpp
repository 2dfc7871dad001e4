/*
 * Computes a canvas's scale from the screen size and ties canvases and groups to the UI: an
 * enabled canvas is registered with the UiSystem, and a group is linked from its object's
 * RectTransform.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

float Canvas::ScaleFactorFor(Vec2 screen) const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    if (screenMatchMode == ScreenMatchMode::Expand)
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    // Screen 1080 x 2400 against 1080 x 1920 gives ratios 1 and 1.25; with m = 0.5 the scale is
    // about 1.118.
    return std::exp2(logW + (logH - logW) * m);
}

RectTransform& Canvas::rectTransform() const {
    if (!rect_) {
        rect_ = &RectOf(gameObject());
        // Marking the root here covers callers that arrive before OnCreate.
        rect_->canvasRoot_ = true;
    }
    return *rect_;
}

void Canvas::OnCreate() {
    rectTransform();
    if (transform().parent())
        Log::Warn("ui: canvas '{}' has a parent; a canvas is a screen root of its own and ignores its parent's pose "
                  "(make it a root object)", name());
}

void Canvas::OnEnable() { UiSystem::Of(world()).AddCanvas(*this); }
void Canvas::OnDisable() {
    if (auto* ui = world().FindSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

void CanvasGroup::OnCreate() { RectOf(gameObject()).group_ = this; }
void CanvasGroup::OnDestroy() {
    // Clears the link only if it still points to this group, not to another one.
    if (auto* r = gameObject().GetComponent<RectTransform>(); r && r->group_ == this) r->group_ = nullptr;
}

}  // namespace engine::ui
