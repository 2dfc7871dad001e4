#include "loop2/states/BaseGamePlayState.h"

#include "loop2/config/GameConfig.h"
#include "loop2/core/Timer.h"
#include "loop2/managers/CagesManager.h"
#include "loop2/managers/CoinsManager.h"
#include "loop2/managers/RescueUnitsManager.h"
#include "loop2/props/LevelView.h"
#include "loop2/ui/GameHud.h"
#include "loop2/ui/GameView.h"

namespace Game::States {

void BaseGamePlayState::Initialize() {
    _retired.clear();
    _gameView->GameHud->Show();
    _startTime = Game::Core::Timer::time() + _config->GetValue(Game::Config::GameParam::GameStartDelayDuration);
    AddMediator(std::make_unique<Game::CagesManager>(), *_gameView);
    AddMediator(std::make_unique<Game::RescueUnitsManager>(), *_levelView);
    AddMediator(std::make_unique<Game::CoinsManager>(), *_levelView);
}

void BaseGamePlayState::Dispose() {
    if (_gameView && _gameView->GameHud) _gameView->GameHud->Hide();
    for (auto& mediator : _mediators) mediator->Unmediate();
    for (auto& mediator : _mediators) _retired.push_back(std::move(mediator));
    _mediators.clear();
}

}  // namespace Game::States
