/*
 * Converts a press and its drags into a stick deflection. A press fixes the centre in screen
 * pixels, Move derives both the reading and the knob position from it, and release, cancel and
 * disabling all end in Release.
 */
#include "engine/ui/Joystick.h"

#include "engine/core/SceneObject.h"

namespace engine::ui {

void Joystick::OnCreate() { RectOf(gameObject()).SetHandler(this, this); }

void Joystick::OnDestroy() {
    if (auto* rt = gameObject().GetComponent<RectTransform>()) rt->SetHandler(this, nullptr);
}

bool Joystick::IsInteractable() const {
    auto* rt = gameObject().GetComponent<RectTransform>();
    return interactable && (!rt || rt->groupInteractable());
}

void Joystick::OnPointerDown(const PointerEvent& e) {
    RectTransform* base = background.get();
    if (!base) return;
    touched_ = true;
    if (floating) {
        // Saved on the first press only; Release puts the base back there each time.
        if (!restSaved_) {
            restPosition_ = base->anchoredPosition;
            restSaved_ = true;
        }
        base->SetScreenPosition(e.position);
        // Taken from the press itself, because the base's screen position stays the old one until
        // the next layout.
        center_ = e.position;
    } else {
        center_ = base->screenPosition();
    }
    Move(e.position);
}

void Joystick::OnDrag(const PointerEvent& e) {
    if (touched_) Move(e.position);
}

void Joystick::Move(Vec2 screen) {
    RectTransform* base = background.get();
    if (!base) return;
    // The base's linear map is unchanged by moving it, so the difference of two mapped points
    // is the drag in base units even before the next layout.
    Vec2 local = base->ScreenToLocal(screen) - base->ScreenToLocal(center_);
    float radius = base->rect().size.x * 0.5f * handleRange;
    if (radius <= 0.0f) return;
    Vec2 n = local / radius;
    float len = glm::length(n);
    // With radius 100 and scale 3.5, a drag of 50 reads 1.75, while one of 250 is cut to the rim
    // and reads 3.5. Inside the dead zone the reading is 0 but the knob still follows.
    if (len > 1.0f) n /= len;
    value_ = len < deadZone ? Vec2(0.0f) : n * deflectionScale;
    if (RectTransform* knob = handle.get()) knob->anchoredPosition = n * radius;
}

void Joystick::Release() {
    touched_ = false;
    value_ = Vec2(0.0f);
    if (RectTransform* knob = handle.get()) knob->anchoredPosition = Vec2(0.0f);
    // Without a saved position the base has not been moved, so it stays put.
    if (floating && restSaved_)
        if (RectTransform* base = background.get()) base->anchoredPosition = restPosition_;
}

void Joystick::OnPointerUp(const PointerEvent&) { Release(); }
void Joystick::OnPointerCancel() { Release(); }
void Joystick::OnDisable() { Release(); }

}  // namespace engine::ui
