#pragma once
// Game::Player::PlayerLinks: what the player's controller and its live state take from the
// loop's view object: the stick that steers the player's unit and the outline materials the
// player's unit wears. Whoever owns the match display (the GameView) installs one in the root
// context, pointing Joystick at the match display's on-screen joystick.
//
//   links.Joystick = &gameHud.Joystick();          // engine::ui::Joystick
//   links.OutlineMaterials = {outline};
//   root.Install(links);
//   links.SetScripted(true, {0, 1});               // tests and bots: a stick held up
//
// A scripted reading, once set, replaces the joystick's until ClearScripted().
#include <memory>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine::render {
class Material;
}
namespace engine::ui {
class Joystick;
}

namespace Game::Player {

class PlayerLinks {
public:
    engine::Ref<engine::ui::Joystick> Joystick;
    std::vector<std::shared_ptr<engine::render::Material>> OutlineMaterials;

    // The stick: touched flag, and horizontal (right +) and vertical (up +) deflection.
    bool StickTouched() const;
    engine::Vec2 StickValue() const;

    void SetScripted(bool touched, const engine::Vec2& value);
    void ClearScripted() { _scripted = false; }

private:
    bool _scripted = false;
    bool _scriptedTouched = false;
    engine::Vec2 _scriptedValue{0.0f};
};

}  // namespace Game::Player
