#pragma once
// Game::UI::UnitsHolderHudMediator: the caught-units row during a match: green slots in seek
// mode, yellow in hide mode, one per hider (units - 1); a kill adds a marker, a rescue removes
// one. The row is shown while mediated and hidden when unmediated.
#include "engine/core/Ref.h"
#include "loop2/control/GameManager.h"
#include "loop2/core/Mediator.h"
#include "loop2/props/LevelView.h"
#include "loop2/ui/UnitsHolderHud.h"

namespace Game {
class GameManager;
class LevelView;
class UnitView;
}  // namespace Game

namespace Game::UI {

class UnitsHolderHudMediator : public Game::Core::Mediator<UnitsHolderHud> {
public:
    explicit UnitsHolderHudMediator(bool isHided) : _isHided(isHided) {}

protected:
    void Show() override;
    void Hide() override;

private:
    void OnUnitKilled(Game::UnitView& unit);
    void OnUnitRescued(Game::UnitView& unit);

    bool _isHided;
    Game::GameManager* _gameManager = nullptr;
    engine::Ref<Game::LevelView> _levelView;

    INJECT_FIELDS(UnitsHolderHudMediator, Game::Core::Mediator<UnitsHolderHud>, INJECT_PRIVATE(_gameManager),
                  INJECT_PRIVATE(_levelView))
};

}  // namespace Game::UI
