/*
 * Shows the result of a match and turns one button press into the move to the next level. The
 * press starts an interstitial, whose closing callback calls NextLevel, which updates the model
 * before it switches state.
 */
#include "loop2/states/EndGameHudMediator.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "loop2/config/GameModel.h"
#include "loop2/states/GameStateManager.h"
#include "loop2/states/GameUnloadState.h"
#include "loop2/states/SceneLoader.h"
#include "services/AdManager.h"
#include "services/Tracker.h"

namespace Game::UI {

void EndGameHudMediator::Show() {
    _pressed = false;
    _view->SetRestartLabel(_isWin ? "NEXT" : "RESTART");
    _view->ShowResult(_isWin);
    if (_view->BtnRestart) _view->BtnRestart->onClick.AddListener([this] { OnButtonClicked(); });
}

void EndGameHudMediator::OnButtonClicked() {
    if (_pressed) return;
    _pressed = true;
    // Level and result are copied at the press, so the analytics event names the level just played
    // even if it is sent after NextLevel has changed the model.
    const int level = _gameModel->Level();
    const bool isWin = _isWin;
    AdManager::Instance().ShowInterstitialAd([this, isWin] { NextLevel(isWin); },
                                             [level] { AppEventTracker::PushEvent_Force_Ads("restart", level, true); },
                                             [level] { AppEventTracker::PushEvent_Force_Ads("restart", level, false); });
}

void EndGameHudMediator::NextLevel(bool isWin) {
    if (!isWin) _gameModel->SetLevel(10000);
    _gameModel->SetLevel(_gameModel->Level() + 1);
    const int scenes = Game::States::SceneLoader::Of(engine::World::Current()).sceneCountInBuildSettings();
    // With 6 scenes in the build, a win on level 4 stores 5, while a win on level 5 gives 6 and
    // drops the model.
    if (_gameModel->Level() >= scenes) _gameModel->Remove();
    _gameStateManager->SwitchToState(std::make_unique<Game::States::GameUnloadState>());
}

void EndGameHudMediator::Hide() {
    if (!_view) return;
    _view->Hide();
    if (_view->BtnRestart) _view->BtnRestart->onClick.RemoveAllListeners();
}

}  // namespace Game::UI
