/*
 * Turns times and coin counts into texts, colours, fill and short tweens on the match display. The
 * setters can be called every frame: the countdown restarts its pulse only when the whole number
 * changes, and the clock is recomputed from its start time on each call.
 */
#include "loop2/ui/GameHud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTween.h"
#include "loop2/core/Timer.h"

namespace Game::UI {

namespace {

void SetAlpha(engine::ui::Graphic* g, float alpha) {
    if (g) g->color.a = alpha;
}

}  // namespace

void GameHud::SetTimeToHideLabelText(const std::string& text) {
    if (_txtTimeToHideLabel) _txtTimeToHideLabel->text = text;
}

void GameHud::SetCoins(int32_t value) {
    engine::ui::RectTransform* parent = _txtCoins ? _txtCoins->rectTransform().parentRect() : nullptr;
    if (parent) {
        // A pulse cut short would leave the parent enlarged, and the next one would start from
        // that size, so the scale is reset first.
        engine::tween::KillTweensOf(parent->gameObject());
        parent->SetScale({1.0f, 1.0f});
    }
    _coins = value;
    if (_txtCoins) _txtCoins->text = std::to_string(value);
    // Two yoyo loops grow to 1.2 and come back; a reset to 0 does not pulse.
    if (value > 0 && parent) engine::ui::Scale(*parent, 1.2f, 0.25f).SetLoops(2, engine::tween::LoopType::Yoyo);
}

void GameHud::SetTimeToHide(float value) {
    _time = value;
    // Rounded up, 2.4 shows 3 and 0 is reached only when the time has run out. Values of -1 or
    // less hide both labels.
    const auto rounded = static_cast<int32_t>(std::ceil(value));
    const bool shown = rounded >= 0;
    if (_txtTimeToHide) _txtTimeToHide->gameObject().SetActive(shown);
    if (_txtTimeToHideLabel) _txtTimeToHideLabel->gameObject().SetActive(shown);
    if (rounded == _roundedTime) return;
    _roundedTime = rounded;
    if (!_txtTimeToHide || !_txtTimeToHide->gameObject().activeInHierarchy()) return;

    engine::SceneObject& label = _txtTimeToHide->gameObject();
    // Stops the previous pulse or fade before new tweens start on the same objects.
    engine::tween::KillTweensOf(label);
    if (_txtTimeToHideLabel) engine::tween::KillTweensOf(_txtTimeToHideLabel->gameObject());
    _txtTimeToHide->rectTransform().SetScale({1.0f, 1.0f});
    _txtTimeToHide->text = std::to_string(rounded);
    engine::ui::Scale(_txtTimeToHide->rectTransform(), 2.0f, 0.25f).SetLoops(2, engine::tween::LoopType::Yoyo);
    if (rounded != 0) {
        // Brings back labels that an earlier countdown faded out.
        SetAlpha(_txtTimeToHide.get(), 1.0f);
        SetAlpha(_txtTimeToHideLabel.get(), 1.0f);
    } else {
        engine::ui::Fade(*_txtTimeToHide, 0.0f, 1.0f);
        if (_txtTimeToHideLabel) engine::ui::Fade(*_txtTimeToHideLabel, 0.0f, 1.0f);
    }
}

bool GameHud::SetTimeLeft(float startTime, float duration, bool isGreenTimeRemain) {
    const bool shown = duration > 0.0f;
    if (_txtTimeLeft) _txtTimeLeft->gameObject().SetActive(shown);
    engine::ui::RectTransform* imageParent = _imgTimeLeft ? _imgTimeLeft->rectTransform().parentRect() : nullptr;
    if (imageParent) imageParent->gameObject().SetActive(shown);
    if (!shown) return false;

    // The clamp keeps text and fill from going below zero. With start 100, duration 30 and clock
    // 123.4, 6.6 s remain: the text is "0:07" and the fill 0.22.
    const float remaining = std::max(startTime + duration - Game::Core::Timer::time(), 0.0f);
    const auto seconds = static_cast<int>(std::ceil(remaining));
    char text[16];
    std::snprintf(text, sizeof text, "0:%02d", seconds);
    engine::render::Color color = _colors.regular;
    // Compares the rounded seconds, so the colour changes once 10.0 s or less remain.
    if (seconds <= 10) color = isGreenTimeRemain ? _colors.green : _colors.pink;
    if (_txtTimeLeft) {
        _txtTimeLeft->text = text;
        _txtTimeLeft->color = color;
    }
    if (_imgTimeLeft) {
        _imgTimeLeft->SetFillAmount(remaining / duration);
        _imgTimeLeft->color = color;
    }
    // Rounding up means "0:00" first appears on the same call that returns true.
    return remaining <= 0.0f;
}

}  // namespace Game::UI
