/*
 * Turns the manager's kill and rescue events into steps of the count held by the row. Show
 * switches the mode before subscribing, so counting starts from a cleared row; Hide removes both
 * handlers.
 */
#include "loop2/ui/UnitsHolderHudMediator.h"

#include "loop2/control/GameManager.h"
#include "loop2/props/LevelView.h"

namespace Game::UI {

void UnitsHolderHudMediator::Show() {
    _view->Show();  // the row belongs to the match: it is shown with it and goes with it
    // One unit is the seeker and gets no slot: 6 units give 5. The cast comes before the
    // subtraction, so it is done in signed numbers.
    _view->SwitchToMode(!_isHided, static_cast<int32_t>(_levelView->Units.size()) - 1);
    _gameManager->UNIT_KILLED += Utils::Action<Game::UnitView&>::Bind<&UnitsHolderHudMediator::OnUnitKilled>(this);
    _gameManager->UNIT_RESCUED += Utils::Action<Game::UnitView&>::Bind<&UnitsHolderHudMediator::OnUnitRescued>(this);
}

void UnitsHolderHudMediator::OnUnitKilled(Game::UnitView&) {
    if (_view) _view->SetCount(_view->Count() + 1);
}

void UnitsHolderHudMediator::OnUnitRescued(Game::UnitView&) {
    if (_view) _view->SetCount(_view->Count() - 1);
}

void UnitsHolderHudMediator::Hide() {
    _view->Hide();
    _gameManager->UNIT_KILLED -= Utils::Action<Game::UnitView&>::Bind<&UnitsHolderHudMediator::OnUnitKilled>(this);
    _gameManager->UNIT_RESCUED -= Utils::Action<Game::UnitView&>::Bind<&UnitsHolderHudMediator::OnUnitRescued>(this);
}

}  // namespace Game::UI
