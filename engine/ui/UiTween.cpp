/*
 * Animates one property of a screen element per function: each passes a small getter and setter to
 * the template On, which adds a liveness check and hands the pair to tween::To. The tween system
 * comes from the component's own world, and the values written are the element's plain layout and
 * colour fields or go through its setters. Two tweens that write the same field of one element
 * overwrite each other, and the later write in a frame stands.
 */
#include "engine/ui/UiTween.h"

#include <algorithm>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// A tween on component c: the getter and setter hold a Ref, so a component destroyed on its
// own (its object living on) is never touched; the object is the target.
template <class C, class T, class Get, class Set>
tween::Tween On(C& c, Get get, Set set, const T& end, float duration) {
    // The lambdas outlive this call, so they capture the Ref by value; capturing c by reference
    // would leave them with a dangling component once it is destroyed.
    Ref<C> ref(c);
    auto& system = tween::TweenSystem::Of(c.world());
    // With the component gone the getter still has to return something, so it gives T{}; the value
    // goes nowhere, because the setter makes the same check.
    return tween::To(
               system, [ref, get]() -> T { return ref ? get(*ref) : T{}; },
               [ref, set](T v) {
                   if (ref) set(*ref, v);
               },
               end, duration)
        .SetTarget(c.gameObject());
}

}  // namespace

tween::Tween AnchorPos(RectTransform& rt, Vec2 end, float duration) {
    return On(rt, [](RectTransform& r) { return r.anchoredPosition; }, [](RectTransform& r, Vec2 v) { r.anchoredPosition = v; }, end, duration);
}

// Reads and writes x alone, so it can run beside AnchorPosY on the same element; AnchorPos writes
// both axes and would overwrite either one.
tween::Tween AnchorPosX(RectTransform& rt, float end, float duration) {
    return On(rt, [](RectTransform& r) { return r.anchoredPosition.x; }, [](RectTransform& r, float v) { r.anchoredPosition.x = v; }, end,
              duration);
}

tween::Tween AnchorPosY(RectTransform& rt, float end, float duration) {
    return On(rt, [](RectTransform& r) { return r.anchoredPosition.y; }, [](RectTransform& r, float v) { r.anchoredPosition.y = v; }, end,
              duration);
}

tween::Tween SizeDelta(RectTransform& rt, Vec2 end, float duration) {
    return On(rt, [](RectTransform& r) { return r.sizeDelta; }, [](RectTransform& r, Vec2 v) { r.sizeDelta = v; }, end, duration);
}

tween::Tween Scale(RectTransform& rt, Vec2 end, float duration) {
    return On(rt, [](RectTransform& r) { return r.scale(); }, [](RectTransform& r, Vec2 v) { r.SetScale(v); }, end, duration);
}

tween::Tween Scale(RectTransform& rt, float end, float duration) { return Scale(rt, Vec2(end), duration); }

// With rotation 350 and end 10 the getter gives -10, so the value climbs 20 degrees to 10 instead
// of falling 340.
tween::Tween Rotate(RectTransform& rt, float endDegrees, float duration) {
    // The start is read as the angle nearest to the end, so the turn takes the short way.
    return On(rt, [endDegrees](RectTransform& r) { return endDegrees - math::DeltaAngle(r.rotation(), endDegrees); },
              [](RectTransform& r, float v) { r.SetRotation(v); }, endDegrees, duration);
}

// The clamp sits in the setter, so an end or an overshooting ease outside [0, 1] never reaches
// alpha: a linear fade from 0 to 1.5 is fully opaque after two thirds of the duration.
tween::Tween Fade(CanvasGroup& group, float end, float duration) {
    return On(group, [](CanvasGroup& g) { return g.alpha; }, [](CanvasGroup& g, float v) { g.alpha = std::clamp(v, 0.0f, 1.0f); }, end,
              duration);
}

tween::Tween Fade(Graphic& graphic, float end, float duration) {
    return On(graphic, [](Graphic& g) { return g.color.a; }, [](Graphic& g, float v) { g.color.a = std::clamp(v, 0.0f, 1.0f); }, end,
              duration);
}

// Writes the alpha too, so it competes with a Fade running on the same graphic.
tween::Tween Color(Graphic& graphic, Vec4 end, float duration) {
    return On(graphic, [](Graphic& g) { return g.color; }, [](Graphic& g, Vec4 v) { g.color = v; }, end, duration);
}

tween::Tween FillAmount(Image& image, float end, float duration) {
    return On(image, [](Image& i) { return i.fillAmount; }, [](Image& i, float v) { i.SetFillAmount(v); }, end, duration);
}

}  // namespace engine::ui
