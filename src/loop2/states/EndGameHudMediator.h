#pragma once
// Game::UI::EndGameHudMediator: the end screen of a match. Show: the screen with "NEXT" (won)
// or "RESTART" (lost). The button asks the game's advertising manager for an interstitial
// (closed at once when none is shown) and, once it is closed, goes to the next level:
// NextLevel(isWin) raises the model's Level (after a loss from 10000, so a loss always starts
// again at level 1), forgets the stored model when the new level is not below the number of
// scenes in the build (the next load is level 1), and switches to a new GameUnloadState.
// The forced-advertisement analytics event reports the interstitial's success or failure.
// A second press while the first one waits for its advertisement is ignored: one press moves
// on by exactly one level.
#include "loop2/core/Mediator.h"
#include "loop2/ui/EndGameHud.h"
#include "loop2/config/GameModel.h"
#include "loop2/states/GameStateManager.h"

namespace Game::Config {
class GameModel;
}
namespace Game::States {
class GameStateManager;
}

namespace Game::UI {

class EndGameHudMediator : public Game::Core::Mediator<EndGameHud> {
public:
    explicit EndGameHudMediator(bool isWin) : _isWin(isWin) {}

    void NextLevel(bool isWin);
    bool isWin() const { return _isWin; }

protected:
    void Show() override;
    void Hide() override;

private:
    void OnButtonClicked();

    bool _isWin;
    bool _pressed = false;
    Game::Config::GameModel* _gameModel = nullptr;
    Game::States::GameStateManager* _gameStateManager = nullptr;

    INJECT_FIELDS(EndGameHudMediator, Game::Core::Mediator<EndGameHud>, INJECT_PRIVATE(_gameModel),
                  INJECT_PRIVATE(_gameStateManager))
};

}  // namespace Game::UI
