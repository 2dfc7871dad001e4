#pragma once
// Game::UI::GameHud: the match display of the second loop: the start countdown, the match
// clock (label and filled image), the coin counter, the on-screen joystick and the seeker
// indicator. A screen: its canvas object is shown and hidden.
//
//   hud.SetTimeToHideLabelText("Time to Hide");
//   hud.SetTimeToHide(2.4f);                      // shows 3, pulsing; at 0 the labels fade out
//   bool over = hud.SetTimeLeft(start, 30, true); // "0:07", fill, colour; true once run out
//   hud.SetCoins(hud.Coins() + 1);                // the counter pulses
//
// SetTimeLeft: shown only for a duration above 0 (returns false otherwise); the text is
// "0:" and the whole seconds left rounded up, two digits at least (105 s shows "0:105": the
// minutes place is always 0); the fill is remaining / duration; the colour is regular, and in
// the last 10 s green when isGreenTimeRemain, else pink. Time is the engine's game clock.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "loop2/ui/TimeCounterColors.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {
class Image;
class Joystick;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace Game::UI {

class GameHud : public engine::Component {
public:
    // Scene data.
    engine::Ref<engine::ui::Text> _txtTimeToHide;       // the countdown number
    engine::Ref<engine::ui::Text> _txtTimeToHideLabel;  // its caption
    TimeCounterColors _colors;
    engine::Ref<engine::ui::Text> _txtTimeLeft;
    engine::Ref<engine::ui::Image> _imgTimeLeft;  // its parent is shown and hidden with the clock
    engine::Ref<engine::ui::Text> _txtCoins;      // its parent pulses
    engine::Ref<engine::ui::Joystick> Joystick;
    engine::Ref<engine::ui::RectTransform> TrRadarIcon;

    void SetTimeToHideLabelText(const std::string& text);
    int32_t Coins() const { return _coins; }
    void SetCoins(int32_t value);
    float TimeToHide() const { return _time; }
    void SetTimeToHide(float value);
    // True when the time has run out (see the top of this file).
    bool SetTimeLeft(float startTime, float duration, bool isGreenTimeRemain);

    void Show() { gameObject().SetActive(true); }
    void Hide() { gameObject().SetActive(false); }
    bool IsShown() const { return gameObject().activeSelf(); }

private:
    int32_t _roundedTime = 0;
    int32_t _coins = 0;
    float _time = 0.0f;
};

}  // namespace Game::UI
