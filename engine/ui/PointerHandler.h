#pragma once
// PointerHandler: what a control implements to receive pointer events from the UiSystem.
// A press goes to the nearest handler at or above the topmost raycast target under the
// pointer; the drags and the release of that press go to the same handler, and a click
// follows the release when the pointer is still over it. Handlers that are not interactable
// (their own flag or a CanvasGroup above) swallow the press without reacting.
#include "engine/core/MathUtil.h"

namespace engine::ui {

struct PointerEvent {
    int fingerId = 0;
    Vec2 position{0.0f};       // screen pixels
    Vec2 pressPosition{0.0f};  // where the press began
    Vec2 delta{0.0f};          // pixels moved since the previous event of this press
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool IsInteractable() const { return true; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    // The press was taken away (the touch was cancelled or the control deactivated).
    virtual void OnPointerCancel() {}
    // Called at every layout of its element (active only), e.g. to update a pressed look.
    virtual void OnLayout() {}
};

}  // namespace engine::ui
