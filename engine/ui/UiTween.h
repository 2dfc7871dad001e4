#pragma once
// Tween shortcuts for screen elements, built on engine::tween::To. Each tween runs in the
// element's world and targets the element's scene object (KillTweensOf(object) stops it, and
// it ends by itself when the object is destroyed); the default ease is the tween engine's.
//
//   auto* rt = panel.GetComponent<RectTransform>();
//   AnchorPos(*rt, {0, 200}, 0.2f).SetEase(tween::Ease::OutQuad);
//   Fade(group, 1.0f, 0.5f);
//   FillAmount(bar, 1.0f, 0.35f).SetEase(tween::Ease::InOutQuad);
#include "engine/core/MathUtil.h"
#include "engine/tween/Tween.h"

namespace engine::ui {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// anchoredPosition to end (canvas units).
tween::Tween AnchorPos(RectTransform& rt, Vec2 end, float duration);
tween::Tween AnchorPosX(RectTransform& rt, float end, float duration);
tween::Tween AnchorPosY(RectTransform& rt, float end, float duration);
// sizeDelta to end (canvas units).
tween::Tween SizeDelta(RectTransform& rt, Vec2 end, float duration);
// The element's scale (x and y; z is left alone).
tween::Tween Scale(RectTransform& rt, float end, float duration);
tween::Tween Scale(RectTransform& rt, Vec2 end, float duration);
// Rotation about the screen normal to end degrees (the short way round).
tween::Tween Rotate(RectTransform& rt, float endDegrees, float duration);
// The group's alpha to end, [0, 1].
tween::Tween Fade(CanvasGroup& group, float end, float duration);
// The graphic's colour alpha to end, [0, 1].
tween::Tween Fade(Graphic& graphic, float end, float duration);
// The graphic's whole colour (RGBA) to end.
tween::Tween Color(Graphic& graphic, Vec4 end, float duration);
// The image's fill amount to end, [0, 1].
tween::Tween FillAmount(Image& image, float end, float duration);

}  // namespace engine::ui
