#pragma once
// RectTransform: the screen rectangle of a user-interface element, a component on a scene
// object under a Canvas. Its rectangle is placed inside the parent's rectangle by anchors
// (fractions of the parent), a pivot (fraction of its own rectangle), an anchored position
// (pivot offset from the anchor point) and a size delta (size beyond the anchors' span), all in
// canvas units (reference pixels). Scale (x, y) and rotation about the screen normal (the z
// Euler angle, degrees, counter-clockwise) come from the object's Transform, so the transform
// tweens (scale, punch) work on screen elements too. Whether it is shown follows the object's
// active flag.
//
// The UiSystem lays elements out top-down each frame into screen pixels (origin bottom-left,
// y up); rect(), screenMatrix() and the corners read the latest layout. The Transform's local
// position mirrors the pivot position relative to the parent's pivot (canvas units); writing
// it directly moves the anchored position by the same amount at the next layout.
#include <array>
#include <cstdint>

#include <glm/mat3x3.hpp>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine::ui {

class Canvas;
class CanvasGroup;
class Graphic;
class PointerHandler;

// An axis-aligned rectangle: min corner and size.
struct Rect {
    Vec2 min{0.0f};
    Vec2 size{0.0f};
    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
};

class RectTransform : public Component {
public:
    // Fractions of the parent's rectangle, (0,0) bottom-left to (1,1) top-right.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    // Fraction of this rectangle that anchoredPosition places, (0.5, 0.5) its centre.
    Vec2 pivot{0.5f, 0.5f};
    // Canvas units: pivot offset from the anchor reference point.
    Vec2 anchoredPosition{0.0f};
    // Canvas units: size minus the span of the anchors (the plain size when both anchors meet).
    Vec2 sizeDelta{100.0f, 100.0f};

    // Convenience setters.
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }
    void SetAnchor(Vec2 point) { anchorMin = anchorMax = point; }
    // Stretches over the whole parent with the given insets (canvas units, left/bottom/right/top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    void SetSize(Vec2 size) { sizeDelta = size; }  // for meeting anchors
    // Rotation about the screen normal in degrees (writes the Transform).
    void SetRotation(float degrees);
    float rotation() const;
    void SetScale(Vec2 scale);
    Vec2 scale() const;

    // --- Results of the latest layout (read only) ---
    // This element's rectangle in its own units, relative to its pivot.
    const Rect& rect() const { return rect_; }
    // Maps this element's units (pivot at the origin) to screen pixels.
    const glm::mat3& screenMatrix() const { return matrix_; }
    // Screen pixels of a point given in this element's units.
    Vec2 LocalToScreen(Vec2 local) const;
    // This element's units of a screen point (inverse of LocalToScreen).
    Vec2 ScreenToLocal(Vec2 screen) const;
    // The four corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> ScreenCorners() const;
    // The pivot in screen pixels.
    Vec2 screenPosition() const { return LocalToScreen(Vec2(0.0f)); }
    // Axis-aligned bounds of the corners in screen pixels.
    Rect ScreenBounds() const;
    // Whether a screen point lies inside this rectangle (rotation and scale honoured).
    bool ContainsScreenPoint(Vec2 screen) const;
    // Moves the element so its pivot lands on the screen point (changes anchoredPosition; uses
    // the parent's latest layout).
    void SetScreenPosition(Vec2 screen);
    // Product of the CanvasGroup alphas above and on this object, 0..1.
    float groupAlpha() const { return alpha_; }
    // False when a CanvasGroup above or on this object has interactable = false.
    bool groupInteractable() const { return interactable_; }
    // False when a CanvasGroup above or on this object has blocksRaycasts = false.
    bool groupBlocksRaycasts() const { return raycasts_; }
    // The canvas of the latest layout, or nullptr when not laid out under one.
    Canvas* canvas() const { return canvas_; }
    // Laid out this frame and active (drawn and hit-tested).
    bool laidOut() const { return laidOut_; }
    RectTransform* parentRect() const;

    // Extra visual scale that a pressed button applies (does not touch the Transform).
    void SetPressScale(float s) { pressScale_ = s; }

    // Components on the same object that the toolkit looks up every frame.
    Graphic* graphic() const { return graphic_; }
    CanvasGroup* group() const { return group_; }
    PointerHandler* handler() const { return handler_; }
    Component* handlerComponent() const { return handlerOwner_; }
    // Used by controls (Button, InputField, Joystick) to register as this element's handler;
    // nullptr clears it when that control goes away.
    void SetHandler(Component* owner, PointerHandler* handler);

    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class UiSystem;
    friend class Graphic;
    friend class CanvasGroup;
    friend class Canvas;

    Rect rect_;
    glm::mat3 matrix_{1.0f};
    glm::mat3 inverse_{1.0f};
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool raycasts_ = true;
    float pressScale_ = 1.0f;
    Canvas* canvas_ = nullptr;
    Graphic* graphic_ = nullptr;
    CanvasGroup* group_ = nullptr;
    PointerHandler* handler_ = nullptr;
    Component* handlerOwner_ = nullptr;
    Vec3 writtenLocal_{0.0f};
    bool hasWrittenLocal_ = false;
    // What rect_, matrix_ and inverse_ were computed from. A layout with bitwise the same
    // inputs keeps them, so the frame's second layout and a still screen cost a comparison.
    // The parent counts through its stamp, which is new (process-wide) whenever its own
    // rectangle or matrix changes.
    struct LayoutKey {
        const RectTransform* parent = nullptr;
        uint64_t parentStamp = 0;
        Vec2 anchorMin{0.0f}, anchorMax{0.0f}, pivot{0.0f}, sizeDelta{0.0f}, anchoredPosition{0.0f};
        Quat rotation{1, 0, 0, 0};
        Vec2 scale{0.0f};
        float pressScale = 0.0f;
        float unused = 0.0f;  // no padding bytes: the key is compared bitwise
    };
    LayoutKey layoutKey_;
    uint64_t layoutStamp_ = 0;  // 0: never laid out
    bool laidOut_ = false;
    bool canvasRoot_ = false;  // the rectangle of a Canvas: laid out by its own canvas only
};

// Finds the RectTransform on the object, adding one if there is none.
RectTransform& RectOf(SceneObject& object);

}  // namespace engine::ui
