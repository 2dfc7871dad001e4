/*
 * Keeps at most one cage per unit, driven by the game manager's kill and rescue events between
 * Show and Hide. A kill takes a cage from the view's pool, attaches it to the unit and records it
 * in _cagesMap; a rescue finds that entry, returns the cage and drops the entry. Units are matched
 * by address only and are not dereferenced through the map.
 */
#include "loop2/managers/CagesManager.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "loop2/control/GameManager.h"
#include "loop2/core/ComponentPoolFactory.h"
#include "loop2/units/UnitView.h"

namespace Game {

void CagesManager::Show() {
    _gameManager->UNIT_KILLED += Utils::Action<UnitView&>::Bind<&CagesManager::OnUnitKilled>(this);
    _gameManager->UNIT_RESCUED += Utils::Action<UnitView&>::Bind<&CagesManager::OnUnitRescued>(this);
}

engine::SceneObject* CagesManager::CageOf(const UnitView& unit) const {
    for (const Entry& e : _cagesMap)
        if (e.unit == &unit) return e.cage.get();
    return nullptr;
}

void CagesManager::OnUnitKilled(UnitView& unit) {
    if (!_view || !_view->CagesPool) return;
    engine::SceneObject* cage = _view->CagesPool->Get<engine::SceneObject>();
    if (!cage) return;
    cage->transform().SetParent(&unit.transform(), true);
    cage->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    cage->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    // A unit killed again while still listed swaps cages: the old one is released and its entry
    // reused, so one rescue still clears it.
    for (Entry& e : _cagesMap)
        if (e.unit == &unit) {
            _view->CagesPool->Release(e.cage.get());
            e.cage = engine::Ref<engine::SceneObject>(cage);
            return;
        }
    _cagesMap.push_back({&unit, engine::Ref<engine::SceneObject>(cage)});
}

void CagesManager::OnUnitRescued(UnitView& unit) {
    auto it = std::find_if(_cagesMap.begin(), _cagesMap.end(), [&](const Entry& e) { return e.unit == &unit; });
    if (it == _cagesMap.end()) return;
    // The entry is erased even without a view or pool, so cageCount() falls either way.
    if (_view && _view->CagesPool && it->cage) _view->CagesPool->Release(it->cage.get());
    _cagesMap.erase(it);
}

void CagesManager::Hide() {
    _cagesMap.clear();
    if (_view && _view->CagesPool) _view->CagesPool->ReleaseAllInstances();
    _gameManager->UNIT_KILLED -= Utils::Action<UnitView&>::Bind<&CagesManager::OnUnitKilled>(this);
    _gameManager->UNIT_RESCUED -= Utils::Action<UnitView&>::Bind<&CagesManager::OnUnitRescued>(this);
}

}  // namespace Game
