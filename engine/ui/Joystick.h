#pragma once
// Joystick: the on-screen stick. Its element is the touch area (give it a raycast-target
// graphic, a clear Image is enough); background is the base circle and handle the knob, both
// children of the area with centred anchors. A press inside the area grabs the stick (with
// floating on, the base first jumps to the press point); dragging moves the knob, at most
// handleRange x the base radius from the centre; the release lets go and recentres.
//
// Readings: touched() while a press holds it; Horizontal() and Vertical() the deflection:
// the knob offset divided by its range (so a unit circle), times deflectionScale. A full or
// larger deflection has magnitude deflectionScale (kFullDeflection, 3.5, by default, the
// magnitude the movement controllers cap at); a deflection inside deadZone (fraction of the
// range) reads 0.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Joystick : public Component, public PointerHandler {
public:
    // The default magnitude of a full deflection. Readers that scale or cap a reading take
    // this one value, so a full deflection of the stick and their cap always agree.
    static constexpr float kFullDeflection = 3.5f;
    float deflectionScale = kFullDeflection;
    float handleRange = 1.0f;  // knob travel as a fraction of the base radius
    float deadZone = 0.0f;     // [0, 1) fraction of the range
    bool floating = true;      // the base jumps to the press point, back when released
    bool interactable = true;
    Ref<RectTransform> background;
    Ref<RectTransform> handle;

    bool touched() const { return touched_; }
    float Horizontal() const { return value_.x; }
    float Vertical() const { return value_.y; }
    Vec2 Direction() const { return value_; }

    bool IsInteractable() const override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerCancel() override;
    void OnCreate() override;
    void OnDestroy() override;
    void OnDisable() override;

private:
    void Move(Vec2 screen);
    void Release();
    bool touched_ = false;
    Vec2 value_{0.0f};
    Vec2 center_{0.0f};
    Vec2 restPosition_{0.0f};
    bool restSaved_ = false;
};

}  // namespace engine::ui
