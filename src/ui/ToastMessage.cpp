/*
 * Draws one toast per world on its own canvas and keeps the latest text and a running count. A
 * message is recorded and logged before the world is looked up, so it counts even where it cannot
 * be drawn. The view finds or builds the canvas, then runs two chained fades on its group. The
 * canvas object's active flag doubles as the showing state, so the last fade must switch it off.
 */
#include "ui/ToastMessage.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Color.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ui.h"

using namespace engine::ui;
using engine::render::colors::Hex;

namespace {
constexpr float kPillHeight = 120.0f;
constexpr float kPillPadding = 70.0f;   // each side of the text
constexpr float kPillMinWidth = 320.0f;
constexpr float kPillMaxWidth = 980.0f;
constexpr float kBottomGap = 330.0f;    // above the bottom edge, clear of the main buttons
}  // namespace

void ToastMessage::Show(const std::string& text) {
    last_ = text;
    ++count_;
    engine::Log::Info("{}", text);
    if (engine::World::HasCurrent()) ToastView::Of(engine::World::Current()).Show(text);
}

// The true argument includes inactive objects: a toast is inactive between messages, and missing
// it would make Of build a second canvas.
ToastView* ToastView::Find(engine::World& world) { return world.FindObjectOfType<ToastView>(true); }

ToastView& ToastView::Of(engine::World& world) {
    if (ToastView* existing = Find(world)) return *existing;
    Canvas& canvas = CreateCanvas(world, "ToastMessage", kSortOrder);
    auto& group = canvas.gameObject().AddComponent<CanvasGroup>();
    group.alpha = 0.0f;
    group.interactable = false;
    group.blocksRaycasts = false;

    Image& pill = CreateImage(canvas.rectTransform(), "Pill", Hex(0x1b1d2e, 0.9f), ImageShape::RoundedRectangle);
    pill.rectTransform().SetAnchor({0.5f, 0.0f});
    pill.rectTransform().anchoredPosition = {0, kBottomGap};
    pill.rectTransform().SetSize({kPillMinWidth, kPillHeight});
    pill.cornerRadius = kPillHeight * 0.5f;
    pill.shadowOffset = {0, -8};
    pill.raycastTarget = false;
    Text& label = CreateText(pill.rectTransform(), "Text", "", 48, Hex(0xffffff));
    label.rectTransform().Stretch(kPillPadding * 0.5f, 0, kPillPadding * 0.5f, 0);
    label.autoShrink = true;
    label.minFontSize = 28;

    auto& view = canvas.gameObject().AddComponent<ToastView>();
    view.group = &group;
    view.pill = &pill.rectTransform();
    view.label = &label;
    canvas.gameObject().SetActive(false);
    return view;
}

void ToastView::Show(const std::string& text) {
    CanvasGroup* g = group.get();
    if (!g) return;
    if (label) {
        label->SetText(text);
        if (pill) {
            // The text must be set before it is measured. A 500-unit text gives 500 + 140 = 640,
            // while a 100-unit one gives 240 and is raised to 320.
            const float width = label->PreferredSize().x + 2.0f * kPillPadding;
            pill->sizeDelta.x = std::clamp(width, kPillMinWidth, kPillMaxWidth);
        }
    }
    // Stops the previous message's fades first, as its fade-out would otherwise hide the new text
    // early.
    engine::tween::KillTweensOf(g->gameObject());
    gameObject().SetActive(true);
    engine::Ref<ToastView> self(this);
    Fade(*g, 1.0f, ToastMessage::kFadeInSeconds).SetUnscaled().OnComplete([self] {
        if (!self || !self->group) return;
        // The delay holds the full opacity, so one message takes 0.15 + 2.0 + 0.35 = 2.5 s.
        Fade(*self->group, 0.0f, ToastMessage::kFadeOutSeconds)
            .SetUnscaled()
            .SetDelay(ToastMessage::kShortDurationSeconds)
            .OnComplete([self] {
                if (self) self->gameObject().SetActive(false);
            });
    });
}

bool ToastView::isShowing() const { return gameObject().activeSelf(); }

float ToastView::alpha() const { return group ? group->alpha : 0.0f; }
