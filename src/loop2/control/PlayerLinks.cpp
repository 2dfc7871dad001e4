/*
 * Answers stick queries from the scripted reading while one is set, otherwise from the joystick,
 * with a null joystick read as untouched and centred.
 */
#include "loop2/control/PlayerLinks.h"

#include "engine/ui/Joystick.h"

namespace Game::Player {

bool PlayerLinks::StickTouched() const {
    if (_scripted) return _scriptedTouched;
    return Joystick && Joystick->touched();
}

engine::Vec2 PlayerLinks::StickValue() const {
    if (_scripted) return _scriptedValue;
    return Joystick ? engine::Vec2(Joystick->Horizontal(), Joystick->Vertical()) : engine::Vec2(0.0f);
}

void PlayerLinks::SetScripted(bool touched, const engine::Vec2& value) {
    _scripted = true;
    _scriptedTouched = touched;
    _scriptedValue = value;
}

}  // namespace Game::Player
