#pragma once
// Game::UI::RadarHudMediator: the seeker indicator of hide mode. Every POST_TICK the seeker
// (unit 0) is projected by the main camera; while it lies outside the screen rectangle shrunk
// by half the indicator's size, the indicator sits where the line from the screen centre to the
// seeker leaves the screen (clamped into that rectangle) and points at the seeker; otherwise it
// is hidden.
#include "engine/core/Ref.h"
#include "loop2/core/Mediator.h"
#include "loop2/ui/GameHud.h"
#include "engine/render/Camera.h"
#include "loop2/core/Timer.h"
#include "loop2/props/LevelView.h"

namespace engine::render {
class Camera;
}
namespace Game {
class LevelView;
}
namespace Game::Core {
class Timer;
}

namespace Game::UI {

class RadarHudMediator : public Game::Core::Mediator<GameHud> {
protected:
    void Show() override;
    void Hide() override;

private:
    void OnPostTick();

    float _minX = 0.0f, _maxX = 0.0f, _minY = 0.0f, _maxY = 0.0f;
    engine::Ref<engine::render::Camera> _camera;
    engine::Ref<Game::Core::Timer> _timer;
    engine::Ref<Game::LevelView> _levelView;

    INJECT_FIELDS(RadarHudMediator, Game::Core::Mediator<GameHud>, INJECT_PRIVATE(_timer), INJECT_PRIVATE(_levelView))
};

}  // namespace Game::UI
