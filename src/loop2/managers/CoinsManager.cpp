/*
 * Makes one pass over the level's coins on each POST_TICK, then one over the sparks still playing.
 * A coin that finds a unit is disabled by Collect(), which keeps it out of later passes, and
 * _effects holds its spark until that has died out and can return to the pool. Show starts the
 * passes; Hide ends them and takes the sparks back at once.
 */
#include "loop2/managers/CoinsManager.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "loop2/config/GameConfig.h"
#include "loop2/control/GameManager.h"
#include "loop2/core/ComponentPoolFactory.h"
#include "loop2/core/Timer.h"
#include "loop2/props/CoinView.h"
#include "loop2/ui/GameView.h"
#include "loop2/units/UnitView.h"

namespace Game {

void CoinsManager::Show() {
    _hits.reserve(16);
    _timer->POST_TICK += Utils::Action<>::Bind<&CoinsManager::OnPostTick>(this);
}

void CoinsManager::OnPostTick() {
    if (!_view) return;
    const float radius = _config->GetValue(Game::Config::GameParam::CoinRadius);
    for (const engine::Ref<CoinView>& coin : _view->Coins) {
        if (!coin || !coin->IsCollectable()) continue;
        const engine::Vec3 at = coin->transform().position();
        _hits.clear();
        engine::physics::Physics::OverlapSphere(at, radius, _hits);
        UnitView* unit = nullptr;
        // Colliders without a UnitView leave unit null and the search goes on; the order of the
        // hits decides who gets a contested coin.
        for (engine::physics::Collider* c : _hits)
            if (c && (unit = c->gameObject().GetComponent<UnitView>())) break;
        if (!unit) continue;

        coin->Collect();
        if (_gameView && _gameView->SparksEffectPool)
            if (auto* spark = _gameView->SparksEffectPool->Get<engine::fx::ParticleSystem>()) {
                spark->transform().SetPosition(at);
                // A pooled system may still hold particles from its last use; clearing them lets
                // the burst start from nothing.
                spark->Stop(true, engine::fx::StopBehavior::StopEmittingAndClear);
                spark->Play(true);
                _effects.emplace_back(spark);
            }
        _gameManager->CollectCoin(*unit, coin->Value);
        if (unit->IsVictim()) _gameManager->FireSound(at);
    }
    // Walking backwards keeps the index valid: erasing entry 1 of 3 moves only entry 2, which was
    // already checked.
    for (size_t i = _effects.size(); i-- > 0;) {
        engine::fx::ParticleSystem* effect = _effects[i].get();
        if (effect && effect->IsAlive(true)) continue;
        if (effect && _gameView && _gameView->SparksEffectPool) _gameView->SparksEffectPool->Release(effect);
        _effects.erase(_effects.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CoinsManager::Hide() {
    _effects.clear();
    if (_gameView && _gameView->SparksEffectPool) _gameView->SparksEffectPool->ReleaseAllInstances();
    if (_timer) _timer->POST_TICK -= Utils::Action<>::Bind<&CoinsManager::OnPostTick>(this);
}

}  // namespace Game
