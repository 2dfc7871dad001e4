#pragma once
// Game::CagesManager: a cage on every caught unit while a match runs. A killed unit gets a cage
// from the GameView's cages pool, parented to the unit at its feet (local position 0, scale 1);
// a rescued unit's cage goes back to the pool. Hiding returns every cage.
#include <vector>

#include "engine/core/Ref.h"
#include "loop2/control/GameManager.h"
#include "loop2/core/Mediator.h"
#include "loop2/ui/GameView.h"

namespace engine {
class SceneObject;
}

namespace Game {

class GameManager;
class UnitView;

class CagesManager : public Game::Core::Mediator<Game::UI::GameView> {
public:
    // The cage given to a unit, or null.
    engine::SceneObject* CageOf(const UnitView& unit) const;
    int cageCount() const { return static_cast<int>(_cagesMap.size()); }

protected:
    void Show() override;
    void Hide() override;

private:
    void OnUnitKilled(UnitView& unit);
    void OnUnitRescued(UnitView& unit);

    struct Entry {
        const UnitView* unit;
        engine::Ref<engine::SceneObject> cage;
    };
    std::vector<Entry> _cagesMap;  // few entries, in the order of the catches
    GameManager* _gameManager = nullptr;

    INJECT_FIELDS(CagesManager, Game::Core::Mediator<Game::UI::GameView>, INJECT_PRIVATE(_gameManager))
};

}  // namespace Game
