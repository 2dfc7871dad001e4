#pragma once
// Game::GameManager: the units' controllers of a match and the loop's game events. One per
// loop, in the root context (its _injector and _context are injected from there).
//
//   gameManager.CreateEnemy(level.Units[2], true);     // an AI hider
//   gameManager.CreatePlayer(level.Units[1], true);    // the player hides
//   gameManager.UNIT_KILLED += Utils::Action<UnitView&>::Bind<&Cages::OnKilled>(&cages);
//   gameManager.Kill(unit);                            // raises UNIT_KILLED first, then kills
//   gameManager.Dispose();                             // ends every controller (play state left)
//
// Events (raised on the main thread, nothing when nobody subscribed):
//   UNIT_KILLED(unit)        before the unit changes (listeners see it as it was)
//   UNIT_RESCUED(unit)       before the unit is alive again
//   COINS_COLLECTED(unit, n) and UNIT_SOUND(world position)
// Kill: the player's unit, or the first listed enemy whose unit it is (removed from the list at
// once). A unit with neither is logged and left alone. Rescue: never the player's unit; a new
// enemy controller as a victim, keeping the unit's visibility flag.
// Controllers are owned here and live until they are killed or Dispose().
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MathUtil.h"
#include "loop2/core/OneListener.h"
#include "loop2/injection/Context.h"
#include "loop2/injection/Injector.h"

namespace Game {

class UnitView;
namespace Player {
class PlayerController;
}
namespace Enemy {
class EnemyController;
}

class GameManager : public Injection::Injectable {
    Game::Core::OneListener<UnitView&> _unitKilled;
    Game::Core::OneListener<UnitView&> _unitRescued;
    Game::Core::OneListener<UnitView&, int32_t> _coinsCollected;
    Game::Core::OneListener<engine::Vec3> _unitSound;

public:
    Game::Core::Event<UnitView&> UNIT_KILLED{_unitKilled};
    Game::Core::Event<UnitView&> UNIT_RESCUED{_unitRescued};
    Game::Core::Event<UnitView&, int32_t> COINS_COLLECTED{_coinsCollected};
    Game::Core::Event<engine::Vec3> UNIT_SOUND{_unitSound};

    GameManager();
    ~GameManager() override;

    // The player's controller, or null.
    Game::Player::PlayerController* Player() const { return _player.get(); }
    // Live enemies, in creation order.
    int EnemiesCount() const { return static_cast<int>(_enemies.size()); }
    Game::Enemy::EnemyController* GetEnemy(int index) const;
    // The live enemy controlling the unit, or null.
    Game::Enemy::EnemyController* EnemyOf(const UnitView& unit) const;

    void CreatePlayer(UnitView& unit, bool isVictim);
    void CreateEnemy(UnitView& unit, bool isVictim);
    void Kill(UnitView& unitView);
    void Rescue(UnitView& unit);
    void CollectCoin(UnitView& unit, int32_t value);
    // A noise at a world position that enemies may hear.
    void FireSound(const engine::Vec3& position);
    // Disposes every enemy controller, then the player's, and forgets them.
    void Dispose();

private:
    Injection::Injector* _injector = nullptr;
    Injection::Context* _context = nullptr;
    std::shared_ptr<Game::Player::PlayerController> _player;
    std::vector<std::shared_ptr<Game::Enemy::EnemyController>> _enemies;
    // Killed enemies stay alive until the next Kill or Dispose: a kill may come from inside the
    // killed controller's own call chain.
    std::vector<std::shared_ptr<Game::Enemy::EnemyController>> _retired;

    INJECT_FIELDS(GameManager, Injection::Injectable, INJECT_PRIVATE(_injector), INJECT_PRIVATE(_context))
};

}  // namespace Game
