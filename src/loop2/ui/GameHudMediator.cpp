/*
 * Runs the match display in two stages. Show starts a tween for the delay before the match; its
 * completion calls StartMatchClock, which records the start time and subscribes OnPostTick, and
 * the tick feeds that time to the screen until the screen reports the end. Coins take their own
 * path, from the manager's event straight to the label. Hide has to undo whichever stage is
 * running.
 */
#include "loop2/ui/GameHudMediator.h"

#include "engine/tween/Tween.h"
#include "loop2/config/GameConfig.h"
#include "loop2/config/GameModel.h"
#include "loop2/control/GameManager.h"
#include "loop2/control/PlayerController.h"
#include "loop2/core/Timer.h"
#include "loop2/props/LevelView.h"
#include "loop2/units/UnitView.h"

namespace Game::UI {

using Game::Config::GameParam;

void GameHudMediator::Show() {
    GameHud& hud = *_view;
    hud.SetTimeToHideLabelText(_isHided ? "Time to Hide" : "Starting in");
    const float delay = _config->GetValue(GameParam::GameStartDelayDuration);
    hud.SetTimeToHide(delay);
    // The tween's lambdas test this Ref on each call, so with the screen gone they read 0 and
    // write nothing.
    engine::Ref<GameHud> screen(&hud);
    engine::tween::To([screen] { return screen ? screen->TimeToHide() : 0.0f; },
                             [screen](float v) {
                                 if (screen) screen->SetTimeToHide(v);
                             },
                             0.0f, delay)
        .SetEase(engine::tween::Ease::Linear)
        .SetTarget(hud)
        .OnComplete([this] { StartMatchClock(); });
    hud.SetTimeLeft(0.0f, 0.0f, _isHided);
    hud.SetCoins(0);
    _gameManager->COINS_COLLECTED += Utils::Action<Game::UnitView&, int32_t>::Bind<&GameHudMediator::OnCoinsCollected>(this);
}

void GameHudMediator::StartMatchClock() {
    if (!_view) return;
    _startTime = Game::Core::Timer::time();
    _timer->POST_TICK += Utils::Action<>::Bind<&GameHudMediator::OnPostTick>(this);
    _view->SetTimeLeft(_startTime, _levelView->Duration, _isHided);
}

void GameHudMediator::OnPostTick() {
    if (!_view || !_levelView) return;
    if (_view->SetTimeLeft(_startTime, _levelView->Duration, _isHided)) {
        _timer->POST_TICK -= Utils::Action<>::Bind<&GameHudMediator::OnPostTick>(this);
        _gameModel->IsTimeOut = true;
    }
}

void GameHudMediator::OnCoinsCollected(Game::UnitView& unit, int32_t value) {
    Game::Player::PlayerController* player = _gameManager->Player();
    // The event carries whichever unit collected; the address comparison drops pickups by other
    // units.
    if (!player || &player->View() != &unit || !_view) return;
    // The running total is kept in the screen itself, which is why Show resets it to 0.
    _view->SetCoins(_view->Coins() + value);
}

void GameHudMediator::Hide() {
    // Stops a countdown still in progress, so that its completion cannot subscribe the clock after
    // Hide.
    if (_view) engine::tween::KillTweensOf(*_view);
    _gameManager->COINS_COLLECTED -= Utils::Action<Game::UnitView&, int32_t>::Bind<&GameHudMediator::OnCoinsCollected>(this);
    if (_timer) _timer->POST_TICK -= Utils::Action<>::Bind<&GameHudMediator::OnPostTick>(this);
}

}  // namespace Game::UI
