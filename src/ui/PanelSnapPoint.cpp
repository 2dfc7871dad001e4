/*
 * Moves a UI element between a stored home position and a target, and builds, shows and hides the
 * dialog frame that uses this motion. A caller builds the shell, adds its content, makes a snap
 * point while the panel is at rest, and then alternates Appear and Disappear. Both of these first
 * cancel the tweens on the group's object, so the latest call decides whether the dialog ends up
 * shown or hidden.
 */
#include "ui/PanelSnapPoint.h"

#include "engine/core/World.h"
#include "engine/render/Color.h"
#include "engine/ui/ui.h"

// Reads the element's position once, so the element must already stand at its resting place. For
// an element at (0, 50) and deltas (0, 200) the target is (0, 250), or (0, 200) when moveTo is
// true.
PanelSnapPoint::PanelSnapPoint(engine::ui::RectTransform& rt, float deltaX, float deltaY, bool moveTo)
    : element(&rt), initializedPosition(rt.anchoredPosition) {
    const engine::Vec2 delta(deltaX, deltaY);
    targetPosition = moveTo ? delta : initializedPosition + delta;
}

engine::tween::Tween PanelSnapPoint::MoveToTargetPosition(float duration, bool resetAtStart) {
    engine::ui::RectTransform* rt = element.get();
    if (!rt) return {};
    // Without the reset the tween begins wherever the element is now, so a move can be turned
    // round halfway without a jump.
    if (resetAtStart) rt->anchoredPosition = initializedPosition;
    return engine::ui::AnchorPos(*rt, targetPosition, duration);
}

engine::tween::Tween PanelSnapPoint::MoveToInitializedPosition(float duration, bool resetAtStart) {
    engine::ui::RectTransform* rt = element.get();
    if (!rt) return {};
    if (resetAtStart) rt->anchoredPosition = targetPosition;
    return engine::ui::AnchorPos(*rt, initializedPosition, duration);
}

void PanelSnapPoint::ResetToInitializedPosition() {
    if (engine::ui::RectTransform* rt = element.get()) rt->anchoredPosition = initializedPosition;
}

// ---- dialogs -----------------------------------------------------------------------------

namespace dialog {

using namespace engine::ui;
using engine::render::colors::Hex;

// The Shell holds bare pointers into the new canvas, so it is usable only while those objects
// live.
Shell BuildShell(engine::World& world, const std::string& name, int sortOrder, const std::string& title,
                 engine::Vec2 panelSize) {
    Shell s;
    s.canvas = &CreateCanvas(world, name, sortOrder);
    RectTransform& root = CreateElement(s.canvas->rectTransform(), "Dialog");
    root.Stretch();
    s.dialog = &root.gameObject();
    s.group = &root.gameObject().AddComponent<CanvasGroup>();

    Image& dim = CreateImage(root, "Dim", Hex(0x0b0d1a, 0.62f));
    dim.rectTransform().Stretch();

    Image& panel = CreateImage(root, "Main", Hex(0x2a2f52), ImageShape::RoundedRectangle);
    panel.rectTransform().SetSize(panelSize);
    panel.cornerRadius = 56;
    panel.outlineWidth = 8;
    panel.outlineColor = Hex(0xffffff, 0.16f);
    panel.shadowOffset = {0, -18};
    panel.shadowColor = Hex(0x000000, 0.4f);
    s.main = &panel.rectTransform();

    Image& ribbon = CreateImage(panel.rectTransform(), "Ribbon", Hex(0x5b7cfa), ImageShape::RoundedRectangle);
    ribbon.rectTransform().SetAnchor({0.5f, 1.0f});
    ribbon.rectTransform().anchoredPosition = {0, 0};
    // The width follows the panel: a panel 900 units wide gets a ribbon of 648.
    ribbon.rectTransform().SetSize({panelSize.x * 0.72f, 150});
    ribbon.cornerRadius = 44;
    ribbon.outlineWidth = 6;
    ribbon.outlineColor = Hex(0x3a52c4);
    ribbon.shadowOffset = {0, -10};
    ribbon.raycastTarget = false;
    Text& t = CreateText(ribbon.rectTransform(), "Title", title, 80, Hex(0xffffff));
    t.rectTransform().Stretch(20, 8, 20, 0);
    t.outlineWidth = 5;
    t.outlineColor = Hex(0x1f2d7a, 0.9f);
    t.shadowOffset = {0, -5};
    s.title = &t;

    Button& close = CreateButton(panel.rectTransform(), "BtnClose", "\u2715", Hex(0xff5a5f));
    RectTransform& crt = *close.gameObject().GetComponent<RectTransform>();
    crt.SetAnchor({1.0f, 1.0f});
    crt.anchoredPosition = {-20, -20};
    crt.SetSize({120, 120});
    Image& cimg = *close.gameObject().GetComponent<Image>();
    cimg.shape = ImageShape::Circle;
    cimg.outlineWidth = 6;
    cimg.outlineColor = Hex(0xffffff);
    if (Text* x = close.gameObject().GetComponentInChildren<Text>()) x->fontSize = 62;
    s.close = &close;
    return s;
}

void Appear(engine::SceneObject& dialog, CanvasGroup& group, PanelSnapPoint& snap) {
    // A fade-out still running would otherwise reach its completion callback and hide the dialog
    // that is being shown here.
    engine::tween::KillTweensOf(group.gameObject());
    dialog.SetActive(true);
    group.alpha = 0.0f;
    Fade(group, 1.0f, kFadeInSeconds);
    snap.MoveToInitializedPosition(kDropSeconds, true).SetEase(engine::tween::Ease::OutQuad);
}

void Disappear(engine::SceneObject& dialog, CanvasGroup& group) {
    engine::tween::KillTweensOf(group.gameObject());
    // The fade outlives this call, so the callback holds a weak handle and does nothing if the
    // dialog is destroyed first.
    engine::Ref<engine::SceneObject> target(&dialog);
    Fade(group, 0.0f, kFadeOutSeconds).OnComplete([target] {
        if (target) target->SetActive(false);
    });
}

}  // namespace dialog
