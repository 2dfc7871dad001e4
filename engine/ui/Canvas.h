#pragma once
// Canvas: the root of a screen. Put it on a root scene object (no parent); its RectTransform
// covers the whole drawable, and its children are laid out inside it in canvas units. A
// canvas under another screen is not drawn by that screen: each canvas is a screen of its own.
//
// Scaling: a canvas unit is one pixel of the reference resolution (portrait 1080 x 1920).
// With the default screenMatchMode Expand the canvas matches the width or the height,
// whichever keeps the whole reference on screen: scale = min(sw/rw, sh/rh), so the canvas is
// at least 1080 x 1920 units and a taller phone (1080 x 2400) gets extra height, a wider
// screen extra width; nothing laid out for the reference ever falls off the screen.
// MatchWidthOrHeight blends the two ratios in log space instead:
// scale = (sw/rw)^(1-m) * (sh/rh)^m with m = matchWidthOrHeight (0 width, 1 height).
// Canvases draw in ascending sortOrder (equal orders in creation order); a higher order is
// on top and gets pointer events first.
// Safe area: while the UiSystem has a bottom safe inset (an overlay along the bottom edge,
// such as an advertising banner), the root rectangle of every canvas with fitsSafeArea
// starts that many canvas units above the bottom edge, so nothing laid out inside it lies
// under the overlay. The canvas size stays the whole screen.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine::ui {

class RectTransform;

enum class ScreenMatchMode { Expand, MatchWidthOrHeight };

class Canvas : public Component {
public:
    Vec2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    // MatchWidthOrHeight only: 0 = match width, 1 = match height, between = log-space blend. [0, 1]
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;
    // The root rectangle leaves out the bottom safe inset (false: the whole screen, for the
    // overlay itself and for elements placed over the 3D view by screen position).
    bool fitsSafeArea = true;

    // Screen pixels per canvas unit at the latest layout.
    float scaleFactor() const { return scaleFactor_; }
    // Size of the canvas in canvas units at the latest layout (the screen divided by the scale).
    Vec2 size() const { return size_; }
    // Bound on first use (see Graphic::rectTransform).
    RectTransform& rectTransform() const;

    // The scale factor for a screen size (pixels).
    float ScaleFactorFor(Vec2 screenSize) const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    mutable RectTransform* rect_ = nullptr;
    float scaleFactor_ = 1.0f;
    Vec2 size_{1080.0f, 1920.0f};
    uint64_t order_ = 0;  // creation order for equal sort orders
};

// CanvasGroup: fades and gates a whole subtree. Its alpha multiplies the colours of every
// graphic on its object and below; with interactable false the buttons, input fields and
// joysticks below ignore the pointer (they still catch it, so nothing behind them reacts);
// with blocksRaycasts false nothing below is hit at all (the pointer passes through to what
// lies behind). ignoreParentGroups starts a fresh product below it.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;  // [0, 1]
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace engine::ui
