/*
 * Runs the match in which the player hides. Initialize brings the hiders and the player to life
 * and subscribes to the one-second tick. That tick then releases the seeker and decides the
 * result.
 */
#include "loop2/states/GamePlayHideState.h"

#include "engine/ui/Joystick.h"
#include "loop2/camera/CameraFollower.h"
#include "loop2/config/GameModel.h"
#include "loop2/control/GameManager.h"
#include "loop2/control/PlayerController.h"
#include "loop2/core/Timer.h"
#include "loop2/managers/HearStepsManager.h"
#include "loop2/props/LevelView.h"
#include "loop2/ui/GameHud.h"
#include "loop2/ui/GameHudMediator.h"
#include "loop2/ui/GameView.h"
#include "loop2/ui/RadarHudMediator.h"
#include "loop2/ui/UnitsHolderHud.h"
#include "loop2/ui/UnitsHolderHudMediator.h"
#include "loop2/units/UnitView.h"

namespace Game::States {

void GamePlayHideState::Initialize() {
    BaseGamePlayState::Initialize();
    auto& units = _levelView->Units;
    // Unit 0 is left out here: it gets its controller in OnOneSecondTick once the start delay is
    // over.
    for (size_t i = 2; i < units.size(); ++i) _gameManager->CreateEnemy(*units[i], true);
    _gameManager->CreatePlayer(*units[1], true);
    _gameView->CameraFollower->SetTarget(&units[1]->transform());
    AddMediator(std::make_unique<Game::UI::GameHudMediator>(true), *_gameView->GameHud);
    AddMediator(std::make_unique<Game::UI::UnitsHolderHudMediator>(true), *_gameView->UnitsHolderHud);
    AddMediator(std::make_unique<Game::UI::RadarHudMediator>(), *_gameView->GameHud);
    AddLevelManager(std::make_unique<Game::HearStepsManager>(false), *_levelView);
    _timer->ONE_SECOND_TICK += Utils::Action<>::Bind<&GamePlayHideState::OnOneSecondTick>(this);
}

void GamePlayHideState::OnOneSecondTick() {
    // With a start time of 12.4 and ticks at 12.0 and 13.0, the seeker comes alive at 13.0.
    // Setting kNever afterwards keeps later ticks from creating a second one.
    if (Game::Core::Timer::time() > _startTime) {
        _gameManager->CreateEnemy(*_levelView->Units[0], false);
        _startTime = kNever;
    }
    Game::Player::PlayerController* player = _gameManager->Player();
    const bool playerAlive = player && !player->IsDied();
    if (playerAlive && !_gameModel->IsTimeOut) return;

    // Unsubscribing first means the match ends once. If the player is caught and the time runs out
    // before the same tick, playerAlive is false and the match is lost.
    _timer->ONE_SECOND_TICK -= Utils::Action<>::Bind<&GamePlayHideState::OnOneSecondTick>(this);
    EndMatch(playerAlive);
}

void GamePlayHideState::Dispose() {
    BaseGamePlayState::Dispose();
    if (_gameView && _gameView->CameraFollower) _gameView->CameraFollower->SetTarget(nullptr);
    // The state can also be left before the match is decided, with the tick still subscribed.
    if (_timer) _timer->ONE_SECOND_TICK -= Utils::Action<>::Bind<&GamePlayHideState::OnOneSecondTick>(this);
    _gameManager->Dispose();
}

}  // namespace Game::States
