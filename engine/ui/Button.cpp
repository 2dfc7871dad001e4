/*
 * Turns pointer events into a pressed look and a click callback. Press, release, cancel and
 * disable all go through SetPressed, which stores the state, sets the press scale and calls
 * OnLayout to refresh the tint at once.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Button::OnCreate() {
    RectOf(gameObject()).SetHandler(this, this);
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Button::OnDestroy() {
    // The handler is cleared only if the RectTransform can still be found.
    if (auto* rt = gameObject().GetComponent<RectTransform>()) rt->SetHandler(this, nullptr);
}

bool Button::IsInteractable() const {
    auto* rt = gameObject().GetComponent<RectTransform>();
    return interactable && (!rt || rt->groupInteractable());
}

render::Color Button::CurrentTint() const {
    // These transitions never tint, so even a disabled button keeps normalTint.
    if (transition == ButtonTransition::None || transition == ButtonTransition::Scale) return normalTint;
    if (!IsInteractable()) return disabledTint;
    return pressed_ ? pressedTint : normalTint;
}

void Button::SetPressed(bool pressed) {
    pressed_ = pressed;
    if (auto* rt = gameObject().GetComponent<RectTransform>()) {
        bool scales = transition == ButtonTransition::Scale || transition == ButtonTransition::ScaleAndTint;
        rt->SetPressScale(pressed && scales ? pressedScale : 1.0f);
    }
    OnLayout();
}

void Button::OnLayout() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();  // added after the button
    if (Graphic* g = targetGraphic.get()) g->SetTint(CurrentTint());
}

void Button::OnPointerDown(const PointerEvent&) { SetPressed(true); }
void Button::OnPointerUp(const PointerEvent&) { SetPressed(false); }
void Button::OnPointerCancel() { SetPressed(false); }
// Without this, a button disabled while held would still be pressed when enabled again.
void Button::OnDisable() { SetPressed(false); }

void Button::OnPointerClick(const PointerEvent&) {
    // Checked again here, because a listener or group may have disabled the button since the
    // press.
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine::ui
