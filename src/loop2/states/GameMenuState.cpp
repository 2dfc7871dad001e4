/*
 * Prepares the camera and the menu, then waits for one of two buttons to choose the play state.
 * Each handler starts its zoom first and switches state last, and Dispose undoes the menu's part.
 */
#include "loop2/states/GameMenuState.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "loop2/camera/CameraFollower.h"
#include "loop2/config/GameConfig.h"
#include "loop2/states/GamePlayHideState.h"
#include "loop2/states/GamePlaySeekState.h"
#include "loop2/states/GameStateManager.h"
#include "loop2/states/SceneLoader.h"
#include "loop2/ui/GameHud.h"
#include "loop2/ui/GameView.h"
#include "loop2/ui/MenuHud.h"

namespace Game::States {

using Game::Config::GameParam;

void GameMenuState::Initialize() {
    Game::UI::GameView& view = *_gameView;
    view.CameraFollower->ResetToDefaultPosition();
    view.CameraFollower->ZoomTo(_gameConfig->GetValue(GameParam::CameraMenuZoom), 0.0f);
    view.GameHud->Hide();
    Game::UI::MenuHud& menu = *view.MenuHud;
    menu.Show();
    // The listeners capture this, so they must not outlive the state; Dispose removes them, which
    // also keeps a second visit to the menu from handling a click twice.
    menu.BtnHide->onClick.AddListener([this] { BtnHideClicked(); });
    menu.BtnSeek->onClick.AddListener([this] { BtnSeekClicked(); });
    // With no scene at index 1 or no text object, the label is left as it is.
    if (engine::Scene* level = SceneLoader::Of(view.world()).GetSceneAt(1); level && menu.TxtLevelName)
        menu.TxtLevelName->text = level->name();
}

void GameMenuState::BtnHideClicked() {
    _gameView->CameraFollower->ZoomTo(_gameConfig->GetValue(GameParam::CameraGameZoom), 1.0f);
    _gameStateManager->SwitchToState<GamePlayHideState>();
}

void GameMenuState::BtnSeekClicked() {
    _gameView->CameraFollower->ZoomTo(_gameConfig->GetValue(GameParam::CameraSeekZoom), 1.0f);
    _gameStateManager->SwitchToState<GamePlaySeekState>();
}

// The view, the menu and the buttons are checked one by one, so leaving also works when some of
// them are unset.
void GameMenuState::Dispose() {
    if (!_gameView || !_gameView->MenuHud) return;
    Game::UI::MenuHud& menu = *_gameView->MenuHud;
    menu.Hide();
    if (menu.BtnHide) menu.BtnHide->onClick.RemoveAllListeners();
    if (menu.BtnSeek) menu.BtnSeek->onClick.RemoveAllListeners();
}

}  // namespace Game::States
