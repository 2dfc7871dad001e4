/*
 * Polls caught units for a living hider in reach and passes each find on as a rescue, a coin
 * reward and a sound. _lastRescueTime runs parallel to the view's Units and spaces the attempts
 * per unit; Show sizes it, so it must run before the first pass.
 */
#include "loop2/managers/RescueUnitsManager.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "loop2/config/GameConfig.h"
#include "loop2/control/GameManager.h"
#include "loop2/core/Timer.h"
#include "loop2/layers/LayerUtils.h"
#include "loop2/units/UnitView.h"

namespace Game {

void RescueUnitsManager::Show() {
    _lastRescueTime.assign(_view->Units.size(), 0.0f);
    _victimLayerMask = Game::Utilities::LayerUtils::GetVictimLayerMask();
    _hits.reserve(8);
    _timer->POST_TICK += Utils::Action<>::Bind<&RescueUnitsManager::OnPostTick>(this);
}

void RescueUnitsManager::OnPostTick() {
    if (!_view || _view->world().time().frameCount % 2 == 0) return;
    const float reload = _config->GetValue(Game::Config::GameParam::RescueReloadDuration);
    const float now = Game::Core::Timer::time();
    const auto& units = _view->Units;
    for (size_t i = 0; i < units.size() && i < _lastRescueTime.size(); ++i) {
        UnitView* unit = units[i].get();
        if (!unit || !unit->IsDied()) continue;
        // With a reload of 2 and a rescue at 10.0, the unit is skipped at 11.5 and considered
        // again from 12.0. The initial 0 means the clock itself must first reach the reload time.
        if (now - _lastRescueTime[i] < reload) continue;
        const engine::Vec3 at = unit->transform().position();
        _hits.clear();
        if (engine::physics::Physics::OverlapSphere(at, unit->Radius(), _hits, _victimLayerMask) <= 0 || _hits.empty())
            continue;
        // Stamped whatever Rescue does, so a unit that stays caged waits out the reload before
        // coins and sound can repeat.
        _lastRescueTime[i] = now;
        _gameManager->Rescue(*unit);
        if (UnitView* rescuer = _hits.front()->gameObject().GetComponent<UnitView>())
            _gameManager->CollectCoin(*rescuer, static_cast<int32_t>(_config->GetValue(Game::Config::GameParam::CoinsByRescue)));
        _gameManager->FireSound(at);
    }
}

void RescueUnitsManager::Hide() {
    if (_timer) _timer->POST_TICK -= Utils::Action<>::Bind<&RescueUnitsManager::OnPostTick>(this);
}

}  // namespace Game
