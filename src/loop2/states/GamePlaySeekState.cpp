/*
 * Runs the match in which the player seeks. The hiders run from the start, while unit 0 is only a
 * figure followed by the camera until the one-second tick hands it to the player. The same tick
 * then watches the clock and the number of hiders left.
 */
#include "loop2/states/GamePlaySeekState.h"

#include "engine/ui/Joystick.h"
#include "loop2/camera/CameraFollower.h"
#include "loop2/config/GameConfig.h"
#include "loop2/config/GameModel.h"
#include "loop2/control/GameManager.h"
#include "loop2/core/Timer.h"
#include "loop2/managers/HearStepsManager.h"
#include "loop2/props/LevelView.h"
#include "loop2/ui/GameHud.h"
#include "loop2/ui/GameHudMediator.h"
#include "loop2/ui/GameView.h"
#include "loop2/ui/UnitsHolderHud.h"
#include "loop2/ui/UnitsHolderHudMediator.h"
#include "loop2/units/UnitView.h"

namespace Game::States {

namespace {

void ShowJoystick(Game::UI::GameView& view, bool shown) {
    if (view.GameHud && view.GameHud->Joystick) view.GameHud->Joystick->gameObject().SetActive(shown);
}

}  // namespace

void GamePlaySeekState::Initialize() {
    BaseGamePlayState::Initialize();
    // No player controller exists yet, so the stick stays hidden until the release.
    ShowJoystick(*_gameView, false);
    auto& units = _levelView->Units;
    for (size_t i = 1; i < units.size(); ++i) _gameManager->CreateEnemy(*units[i], true);
    _gameView->CameraFollower->SetTarget(&units[0]->transform());
    units[0]->SetOutline(_gameView->OutlineMaterials);
    AddMediator(std::make_unique<Game::UI::GameHudMediator>(false), *_gameView->GameHud);
    AddMediator(std::make_unique<Game::UI::UnitsHolderHudMediator>(false), *_gameView->UnitsHolderHud);
    AddLevelManager(std::make_unique<Game::HearStepsManager>(true), *_levelView);
    _timer->ONE_SECOND_TICK += Utils::Action<>::Bind<&GamePlaySeekState::OnOneSecondTick>(this);
}

void GamePlaySeekState::OnOneSecondTick() {
    auto& units = _levelView->Units;
    // Runs once, because _startTime becomes kNever. The hiders are visible until this moment,
    // which lets the player see them run off during the delay.
    if (Game::Core::Timer::time() > _startTime) {
        _gameView->CameraFollower->ZoomTo(_config->GetValue(Game::Config::GameParam::CameraGameZoom), 1.0f);
        _gameManager->CreatePlayer(*units[0], false);
        ShowJoystick(*_gameView, true);
        _startTime = kNever;
        for (size_t i = 1; i < units.size(); ++i) units[i]->SetIsVissible(false);
    }
    // The match goes on only while there is both time and a hider left.
    if (!_gameModel->IsTimeOut && _gameManager->EnemiesCount() > 0) return;

    _timer->ONE_SECOND_TICK -= Utils::Action<>::Bind<&GamePlaySeekState::OnOneSecondTick>(this);
    // The count is taken before EndMatch runs, which matters because EndMatch disposes the game
    // manager. When the last hider is caught and the time runs out before the same tick, the count
    // is 0 and the match is won.
    EndMatch(_gameManager->EnemiesCount() == 0);
}

void GamePlaySeekState::Dispose() {
    BaseGamePlayState::Dispose();
    if (_gameView && _gameView->CameraFollower) _gameView->CameraFollower->SetTarget(nullptr);
    // Needed when the state is left before the match is decided; otherwise the tick would go on
    // calling a state that has been left.
    if (_timer) _timer->ONE_SECOND_TICK -= Utils::Action<>::Bind<&GamePlaySeekState::OnOneSecondTick>(this);
    _gameManager->Dispose();
}

}  // namespace Game::States
