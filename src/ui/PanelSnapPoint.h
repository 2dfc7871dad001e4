#pragma once
// PanelSnapPoint: remembers where a screen element stands (its anchored position when the
// snap point is made) and a target place, and tweens the element between the two. The
// dialogs use it to drop their panel into place from 200 units above.
//
// A plain object, not a component: it holds a weak handle to the element, so a destroyed
// element makes every call a no-op (the returned tween is then an inactive handle).
//
//   PanelSnapPoint snap(panel, 0, 200, false);          // target: 200 units above
//   snap.MoveToInitializedPosition(0.2f, true).SetEase(engine::tween::Ease::OutQuad);
//   snap.MoveToTargetPosition(0.3f, false);
//   snap.ResetToInitializedPosition();
#include <string>

#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine { class SceneObject; class World; }
namespace engine::ui { class Button; class Canvas; class CanvasGroup; class RectTransform; class Text; }

class PanelSnapPoint {
public:
    engine::Ref<engine::ui::RectTransform> element;
    // The element's anchored position when this object was made (canvas units).
    engine::Vec2 initializedPosition{0.0f};
    engine::Vec2 targetPosition{0.0f};

    PanelSnapPoint() = default;
    // moveTo true: the target is (deltaX, deltaY) itself; false: the element's position plus
    // (deltaX, deltaY).
    PanelSnapPoint(engine::ui::RectTransform& rt, float deltaX, float deltaY, bool moveTo);

    // With resetAtStart the element first jumps to initializedPosition; then it tweens to
    // targetPosition over duration seconds (no snapping to whole units).
    engine::tween::Tween MoveToTargetPosition(float duration, bool resetAtStart);
    // With resetAtStart the element first jumps to targetPosition; then it tweens back.
    engine::tween::Tween MoveToInitializedPosition(float duration, bool resetAtStart);
    void ResetToInitializedPosition();
};

// The look and the motion the game's dialogs share (settings, rating).
namespace dialog {

// Seconds of the appearance (fade in, panel drop) and of the disappearance (fade out).
inline constexpr float kFadeInSeconds = 0.5f;
inline constexpr float kDropSeconds = 0.2f;
inline constexpr float kFadeOutSeconds = 0.4f;
// The panel drops from this many units above its place.
inline constexpr float kDropHeight = 200.0f;

// What BuildShell makes: a canvas whose root "Dialog" carries the group (still shown, so the
// caller can add to it; hide it when done); a dim
// backdrop that catches the pointer; the centred panel "Main" with a title ribbon and a
// round close button at its top-right corner.
struct Shell {
    engine::ui::Canvas* canvas = nullptr;
    engine::SceneObject* dialog = nullptr;
    engine::ui::CanvasGroup* group = nullptr;
    engine::ui::RectTransform* main = nullptr;
    engine::ui::Text* title = nullptr;
    engine::ui::Button* close = nullptr;
};
Shell BuildShell(engine::World& world, const std::string& name, int sortOrder, const std::string& title,
                 engine::Vec2 panelSize);

// Shows the dialog at alpha 0, fades it to 1 in 0.5 s and drops the panel into place from its
// snap point's target in 0.2 s (out-quadratic).
void Appear(engine::SceneObject& dialog, engine::ui::CanvasGroup& group, PanelSnapPoint& snap);
// Fades the dialog to 0 in 0.4 s and hides it when the fade completes.
void Disappear(engine::SceneObject& dialog, engine::ui::CanvasGroup& group);

}  // namespace dialog
