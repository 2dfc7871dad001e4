#pragma once
// TutorialView: the hint overlay shown at the start of each match ("drag to move" with a
// swiping hand). Open fades it in over 0.35 s and plays its animation; the first touch on the
// screen that is not over a control closes it (fading out over 0.35 s, then hidden). The
// match's joystick covers the whole screen and does not count as a control here, so the
// touch that starts moving also closes the hint. A touch already on the screen when it opens
// (the tap on the start button) does not count. The overlay never catches touches itself.
//
//   tutorial.Open();   // at match start; closes itself on the first touch
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine { class SceneObject; class World; }
namespace engine::ui { class CanvasGroup; class RectTransform; }

class TutorialView : public engine::Component {
public:
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    // The element the opening animation moves (the hand, swiping left and right in a loop).
    engine::Ref<engine::ui::RectTransform> animation;
    float fadeDuration = 0.35f;  // informational: the fades use 0.35 s directly
    engine::tween::Tween OpenTween;
    bool isClosing = false;
    // The overlay's content, shown while open.
    engine::Ref<engine::SceneObject> screen;

    static TutorialView& Create(engine::World& world);

    void Open();
    void Close();
    bool isOpen() const;
    // Whether a screen point is over a control that keeps the overlay open: any hit screen
    // element except a joystick's area and its parts.
    bool IsOverControl(engine::Vec2 screenPoint) const;

    void Update() override;

private:
    void PlayAnimation();
    engine::tween::Tween animationTween_;
    bool heldTouchAtOpen_ = false;  // a touch was on the screen when it opened; wait for its end
};
