/*
 * Owns the controllers of a match's units and passes kills, rescues, coins and sounds on to
 * subscribers. Creation builds a controller, injects it, stores it and then starts it; a kill
 * raises its event, finds the controller and ends it. Units are matched to controllers by address.
 * Both creation methods need the injected context and injector, and otherwise log a warning and do
 * nothing.
 */
#include "loop2/control/GameManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "loop2/control/EnemyController.h"
#include "loop2/control/PlayerController.h"
#include "loop2/units/UnitView.h"

namespace Game {

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

Game::Enemy::EnemyController* GameManager::GetEnemy(int index) const {
    // Indices are not stable: when enemy 1 of three is killed, the former index 2 becomes 1.
    if (index < 0 || index >= EnemiesCount()) return nullptr;
    return _enemies[static_cast<size_t>(index)].get();
}

Game::Enemy::EnemyController* GameManager::EnemyOf(const UnitView& unit) const {
    for (const auto& enemy : _enemies)
        if (&enemy->View() == &unit) return enemy.get();
    return nullptr;
}

void GameManager::CreatePlayer(UnitView& unit, bool isVictim) {
    if (!_context || !_injector) {
        engine::Log::Warn("GameManager.CreatePlayer: not injected; install it in the root context and ApplyInstall");
        return;
    }
    auto player = std::make_shared<Game::Player::PlayerController>(*_context, unit);
    _injector->Inject(*player);
    _player = player;
    player->Live(isVictim);
}

void GameManager::CreateEnemy(UnitView& unit, bool isVictim) {
    if (!_context || !_injector) {
        engine::Log::Warn("GameManager.CreateEnemy: not injected; install it in the root context and ApplyInstall");
        return;
    }
    auto enemy = std::make_shared<Game::Enemy::EnemyController>(unit, *_context);
    // Injection must precede Live, which reads its speeds from the injected config.
    _injector->Inject(*enemy);
    _enemies.push_back(enemy);
    enemy->Live(isVictim);
}

void GameManager::Kill(UnitView& unitView) {
    _retired.clear();
    _unitKilled.Invoke(unitView);
    if (_player && &_player->View() == &unitView) {
        // The killed controller is not released here; Player() keeps returning it until it is
        // replaced or Dispose runs.
        _player->Kill();
        return;
    }
    // Searched only after the event, since a listener may change the list and invalidate an
    // earlier iterator.
    auto it = std::find_if(_enemies.begin(), _enemies.end(),
                           [&](const auto& enemy) { return &enemy->View() == &unitView; });
    if (it == _enemies.end()) {
        engine::Log::Warn("GameManager.Kill: '{}' is neither the player's unit nor a live enemy; nothing killed",
                          unitView.gameObject().name());
        return;
    }
    std::shared_ptr<Game::Enemy::EnemyController> enemy = *it;
    _enemies.erase(it);
    _retired.push_back(enemy);
    enemy->Kill();
}

void GameManager::Rescue(UnitView& unit) {
    if (_player && &_player->View() == &unit) return;
    _unitRescued.Invoke(unit);
    // Read before CreateEnemy, because Live shows the unit; a hidden unit is hidden again
    // afterwards.
    const bool visible = unit.IsVissible();
    CreateEnemy(unit, true);
    unit.SetIsVissible(visible);
}

void GameManager::CollectCoin(UnitView& unit, int32_t value) { _coinsCollected.Invoke(unit, value); }

void GameManager::FireSound(const engine::Vec3& position) { _unitSound.Invoke(position); }

void GameManager::Dispose() {
    _retired.clear();
    // Moved out first: disposing may run handlers that ask the manager about its enemies.
    std::vector<std::shared_ptr<Game::Enemy::EnemyController>> enemies;
    enemies.swap(_enemies);
    for (auto& enemy : enemies) enemy->Dispose();
    if (_player) _player->Dispose();
    _player.reset();
}

}  // namespace Game
