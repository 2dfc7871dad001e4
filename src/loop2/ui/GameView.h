#pragma once
// Game::UI::GameView: the second loop's view object, a component on the loop scene's start-up
// object: its four screens, the camera follower, the pools of cages, coin sparks and footstep
// marks, and the outline materials of the player's unit. All scene data, set by the loop
// scene's builder (Loop2Scene.h).
//
// It also owns the PlayerLinks (the stick and the outline the units take from the view); the
// start-up component installs them in the root context next to the GameView. Links() points
// at the match display's joystick and at OutlineMaterials once Wire() ran.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "loop2/control/PlayerLinks.h"

namespace engine::render {
class Material;
}
namespace Game::Core {
class ComponentPoolFactory;
}
namespace Game::Camera {
class CameraFollower;
}

namespace Game::UI {

class MenuHud;
class GameHud;
class UnitsHolderHud;
class EndGameHud;

class GameView : public engine::Component {
public:
    engine::Ref<Game::UI::MenuHud> MenuHud;
    engine::Ref<Game::UI::GameHud> GameHud;
    engine::Ref<Game::UI::UnitsHolderHud> UnitsHolderHud;
    engine::Ref<Game::UI::EndGameHud> EndGameHud;
    engine::Ref<Game::Camera::CameraFollower> CameraFollower;
    engine::Ref<Game::Core::ComponentPoolFactory> CagesPool;
    engine::Ref<Game::Core::ComponentPoolFactory> SparksEffectPool;
    engine::Ref<Game::Core::ComponentPoolFactory> StepsEffectPool;
    std::vector<std::shared_ptr<engine::render::Material>> OutlineMaterials;

    // Points the links at the match display's joystick and the outline materials.
    void Wire();
    Game::Player::PlayerLinks& Links() { return _links; }

private:
    Game::Player::PlayerLinks _links;
};

}  // namespace Game::UI
