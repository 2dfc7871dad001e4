#pragma once
// Game::States::GameMenuState: the mode menu. On entry the camera returns to its default
// position at the menu zoom at once, the match display is hidden, the menu shown with the name
// of the open level scene (scene 1), and its buttons are listened to: Hide zooms to the game
// zoom and starts GamePlayHideState, Seek zooms to the seek zoom and starts GamePlaySeekState.
// Leaving hides the menu and removes every listener of both buttons.
#include "engine/core/Ref.h"
#include "loop2/states/GameState.h"
#include "loop2/config/GameConfig.h"
#include "loop2/states/GameStateManager.h"
#include "loop2/ui/GameView.h"

namespace Game::Config {
class GameConfig;
}
namespace Game::UI {
class GameView;
}

namespace Game::States {

class GameStateManager;

class GameMenuState : public GameState {
public:
    void Initialize() override;
    void Dispose() override;

    void BtnHideClicked();
    void BtnSeekClicked();

private:
    engine::Ref<Game::UI::GameView> _gameView;
    GameStateManager* _gameStateManager = nullptr;
    Game::Config::GameConfig* _gameConfig = nullptr;

    INJECT_FIELDS(GameMenuState, GameState, INJECT_PRIVATE(_gameView), INJECT_PRIVATE(_gameStateManager),
                  INJECT_PRIVATE(_gameConfig))
};

}  // namespace Game::States
