/*
 * Runs the part of a match that hiding and seeking share. Mediators live in _mediators, and those
 * that play the match are also noted in _levelManagers as plain pointers. EndMatch stops the noted
 * ones early and adds the end screen, while Dispose stops whatever is left.
 */
#include "loop2/states/BaseGamePlayState.h"

#include <algorithm>

#include "loop2/config/GameConfig.h"
#include "loop2/control/PlayerController.h"
#include "loop2/core/Timer.h"
#include "loop2/managers/CagesManager.h"
#include "loop2/managers/CoinsManager.h"
#include "loop2/managers/RescueUnitsManager.h"
#include "loop2/props/LevelView.h"
#include "loop2/states/EndGameHudMediator.h"
#include "loop2/ui/GameHud.h"
#include "loop2/ui/GameView.h"
#include "loop2/units/UnitView.h"

namespace Game::States {

void BaseGamePlayState::Initialize() {
    _retired.clear();
    _gameView->GameHud->Show();
    _startTime = Game::Core::Timer::time() + _config->GetValue(Game::Config::GameParam::GameStartDelayDuration);
    AddMediator(std::make_unique<Game::CagesManager>(), *_gameView);
    AddLevelManager(std::make_unique<Game::RescueUnitsManager>(), *_levelView);
    AddLevelManager(std::make_unique<Game::CoinsManager>(), *_levelView);
}

void BaseGamePlayState::EndMatch(bool won) {
    for (Game::Core::Mediator<>* manager : _levelManagers) {
        manager->Unmediate();
        auto it = std::find_if(_mediators.begin(), _mediators.end(), [&](const auto& m) { return m.get() == manager; });
        // The manager is moved aside, not destroyed, so EndMatch may run inside a call from one of
        // them. The search finds it because AddLevelManager goes through AddMediator.
        _retired.push_back(std::move(*it));
        _mediators.erase(it);
    }
    _levelManagers.clear();
    // Must come before the game manager is disposed, while Player() can still be asked for the
    // living player.
    if (Game::Player::PlayerController* player = _gameManager->Player(); player && !player->IsDied()) player->View().Idle();
    _gameManager->Dispose();
    _gameView->GameHud->Hide();
    AddMediator(std::make_unique<Game::UI::EndGameHudMediator>(won), *_gameView->EndGameHud);
}

void BaseGamePlayState::Dispose() {
    if (_gameView && _gameView->GameHud) _gameView->GameHud->Hide();
    for (auto& mediator : _mediators) mediator->Unmediate();
    for (auto& mediator : _mediators) _retired.push_back(std::move(mediator));
    _mediators.clear();
    _levelManagers.clear();
}

}  // namespace Game::States
