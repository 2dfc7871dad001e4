/*
 * Shows a swiping hand over a track until the player first touches something that is not a
 * control. Open starts the fade-in and the endless swipe; Update then watches the touches each
 * frame and calls Close, which fades out and hides the content at the end. The content still
 * counts as open during that fade, so isClosing is what tells the two phases apart. The component
 * sits on the canvas object rather than on the content it hides.
 */
#include "ui/TutorialView.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/ui.h"
#include "ui/ScreenKit.h"

using namespace engine::ui;
namespace pal = screenkit::palette;

namespace {
constexpr float kFadeSeconds = 0.35f;
constexpr float kSwipe = 150.0f;        // canvas units either side
constexpr float kSwipeSeconds = 0.8f;   // one way
// Fraction of the screen's height of the hint: low, under the match countdown.
constexpr float kHintHeight = 0.12f;
}  // namespace

TutorialView& TutorialView::Create(engine::World& world) {
    Canvas& canvas = CreateCanvas(world, "TutorialView", 5);
    RectTransform& root = screenkit::FullScreen(canvas.rectTransform(), "Screen");
    CanvasGroup& group = root.gameObject().AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;  // touches pass through to the joystick

    // A track with a swiping hand over it, and the hint under it.
    Image& track = screenkit::Pill(root, "Track", {1, 1, 1, 0.35f}, {0.5f, kHintHeight}, {0, 60}, {480, 36});
    track.outlineWidth = 4;
    track.outlineColor = {1, 1, 1, 0.6f};
    for (float side : {-1.0f, 1.0f}) {
        // The tips sit 270 units from the track's centre, 30 past its ends (480 / 2 = 240).
        Image& tip = screenkit::Icon(track.rectTransform(), "Tip", ImageShape::Arrow, {1, 1, 1, 0.85f}, {0.5f, 0.5f},
                                     {side * 270.0f, 0}, {56, 56});
        tip.rectTransform().SetRotation(side * -90.0f);
    }
    RectTransform& hand = CreateElement(root, "Hand");
    hand.SetAnchor({0.5f, kHintHeight});
    hand.anchoredPosition = {0, 40};
    // At the end of a swipe the hand's box reaches 150 + 70 = 220 units, so it stays within the
    // track's 240.
    hand.SetSize({140, 140});
    Image& finger = screenkit::Icon(hand, "Finger", ImageShape::Circle, {1, 1, 1, 0.95f}, {0.5f, 0.5f}, {0, 0}, {120, 120});
    finger.outlineWidth = 8;
    finger.outlineColor = pal::kSky;
    finger.shadowOffset = {0, -8};
    Image& press = screenkit::Icon(finger.rectTransform(), "Press", ImageShape::Circle, pal::kSky, {0.5f, 0.5f}, {0, 0},
                                   {56, 56});
    (void)press;
    Text& hint = screenkit::Title(root, "Hint", "DRAG TO MOVE", 76, {0.5f, kHintHeight}, {0, -90}, {1000, 120});
    hint.color = {1, 1, 1, 1};

    auto& view = canvas.gameObject().AddComponent<TutorialView>();
    view.canvasGroup = &group;
    view.animation = &hand;
    view.screen = &root.gameObject();
    root.gameObject().SetActive(false);
    return view;
}

void TutorialView::Open() {
    isClosing = false;
    // The press that started the match (its release is this frame's touch) is no first touch.
    heldTouchAtOpen_ = engine::input::Input::Of(world()).touchCount() > 0;
    if (screen) screen->SetActive(true);
    if (canvasGroup) {
        OpenTween.Kill(false);
        // Close does not keep its fade in OpenTween, so it has to be stopped through its target;
        // left running, it would hide the reopened hint when it completes.
        engine::tween::KillTweensOf(canvasGroup->gameObject());
        canvasGroup->alpha = 0.0f;
        OpenTween = Fade(*canvasGroup, 1.0f, kFadeSeconds);
    }
    PlayAnimation();
    screenkit::ReportScreen("TutorialView");
}

void TutorialView::PlayAnimation() {
    RectTransform* hand = animation.get();
    if (!hand) return;
    animationTween_.Kill(false);
    // Only x is set, so the hand keeps its height. Starting at -150 makes each yoyo leg cover 300
    // units in 0.8 s, or 1.6 s there and back.
    hand->anchoredPosition.x = -kSwipe;
    animationTween_ = AnchorPosX(*hand, kSwipe, kSwipeSeconds)
                          .SetEase(engine::tween::Ease::InOutSine)
                          .SetLoops(-1, engine::tween::LoopType::Yoyo);
}

void TutorialView::Close() {
    OpenTween.Kill(false);
    // Set before the fade so that Update does not start another one on each frame the touch lasts.
    isClosing = true;
    if (!canvasGroup) {
        if (screen) screen->SetActive(false);
        animationTween_.Kill(false);
        return;
    }
    // The content is held by its own reference, so it can still be hidden if this component goes
    // away during the fade.
    engine::Ref<engine::SceneObject> content = screen;
    engine::Ref<TutorialView> self(this);
    Fade(*canvasGroup, 0.0f, kFadeSeconds).OnComplete([content, self] {
        if (content) content->SetActive(false);
        if (self) self->animationTween_.Kill(false);
    });
}

bool TutorialView::isOpen() const { return screen && screen->activeSelf(); }

bool TutorialView::IsOverControl(engine::Vec2 screenPoint) const {
    // The overlay itself is not hit, as its group does not block raycasts. An empty hit is no
    // control either and returns false.
    RectTransform* hit = UiSystem::Of(world()).Raycast(screenPoint);
    // The joystick's area (or its base and knob) covers the screen: not a control here.
    for (RectTransform* r = hit; r; r = r->parentRect())
        if (r->gameObject().GetComponent<Joystick>()) return false;
    return hit != nullptr;
}

void TutorialView::Update() {
    if (isClosing || !isOpen()) return;
    auto& input = engine::input::Input::Of(world());
    // A frame without touches ends the wait for the touch held at opening; from then on the next
    // touch counts.
    if (input.touchCount() == 0) {
        heldTouchAtOpen_ = false;
        return;
    }
    if (heldTouchAtOpen_) return;
    if (IsOverControl(input.GetTouch(0).position)) return;
    Close();
}
