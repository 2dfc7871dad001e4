#pragma once
// Button: a clickable control. Put it on an element with a raycast-target graphic (an Image).
// While pressed it looks pressed (shrinks to pressedScale and/or tints its target graphic);
// a release over it raises onClick (every listener, in order). Not interactable: it ignores
// the pointer and is tinted with disabledColor.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiAction.h"

namespace engine::ui {

enum class ButtonTransition { None, Scale, ColorTint, ScaleAndTint };

class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    ButtonTransition transition = ButtonTransition::ScaleAndTint;
    float pressedScale = 0.92f;
    // Multiplied onto the target graphic's colour (so a coloured image keeps its hue).
    render::Color normalTint{1, 1, 1, 1};
    render::Color pressedTint{0.82f, 0.82f, 0.82f, 1};
    render::Color disabledTint{0.6f, 0.6f, 0.6f, 0.7f};
    // The graphic tinted; the Graphic on the same object when empty.
    Ref<Graphic> targetGraphic;

    UiAction<> onClick;

    bool isPressed() const { return pressed_; }
    // Interactable here and in every CanvasGroup above.
    bool IsInteractable() const override;
    // Tint currently applied to the target graphic (read by the drawing pass).
    render::Color CurrentTint() const;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    void OnPointerCancel() override;
    void OnLayout() override;
    void OnCreate() override;
    void OnDestroy() override;
    void OnDisable() override;

private:
    void SetPressed(bool pressed);
    bool pressed_ = false;
};

}  // namespace engine::ui
