/*
 * Turns changes of unit animation and pushes on doors into sounds and footstep marks. Show gives
 * _animations one slot per unit, by index in the view's Units, and subscribes to the doors. Each
 * POST_TICK compares the units with their slots, overwrites the slots and then retires finished
 * marks, while door pushes arrive separately through COLLISION. Hide undoes the subscriptions and
 * takes the marks back.
 */
#include "loop2/managers/HearStepsManager.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "loop2/control/GameManager.h"
#include "loop2/control/PlayerController.h"
#include "loop2/core/ComponentPoolFactory.h"
#include "loop2/core/Timer.h"
#include "loop2/layers/LayerUtils.h"
#include "loop2/props/DoorView.h"
#include "loop2/ui/GameView.h"
#include "loop2/units/UnitView.h"

namespace Game {

using DoorAction = Utils::Action<engine::physics::Collider&>;

void HearStepsManager::Show() {
    // Starting from Idle, a unit already walking at the first pass that has a player counts as
    // having just started.
    _animations.assign(_view->Units.size(), AnimationType::Idle);
    _doors.clear();
    for (const engine::Ref<DoorView>& door : _view->Doors) {
        if (!door) continue;
        door->COLLISION += DoorAction::Bind<&HearStepsManager::OnDoorCollision>(this);
        // This copy lets Hide unsubscribe from the same doors, whatever has become of the view's
        // list by then.
        _doors.push_back(door);
    }
    _timer->POST_TICK += Utils::Action<>::Bind<&HearStepsManager::OnPostTick>(this);
}

void HearStepsManager::OnPostTick() {
    Game::Player::PlayerController* player = _gameManager->Player();
    if (!player || !_view) return;
    const auto& units = _view->Units;
    for (size_t i = 0; i < units.size() && i < _animations.size(); ++i) {
        UnitView* unit = units[i].get();
        if (!unit) continue;
        const AnimationType now = unit->GetAnimationType();
        // Only the change to Walk counts: Idle, Walk, Walk, Idle, Walk gives two footsteps, at the
        // second and fifth passes.
        if (now == AnimationType::Walk && _animations[i] != AnimationType::Walk) {
            // Mark and sound are decided separately: the player's own unit leaves no mark but is
            // still heard if it is a victim.
            if (_isShowEffects && unit != &player->View()) ShowFootstep(*unit);
            if (unit->IsVictim()) _gameManager->FireSound(unit->transform().position());
        }
        _animations[i] = now;
    }
    for (size_t i = _effects.size(); i-- > 0;) {
        engine::fx::ParticleSystem* effect = _effects[i].get();
        if (effect && effect->IsAlive(true)) continue;
        if (effect && _gameView && _gameView->StepsEffectPool) _gameView->StepsEffectPool->Release(effect);
        _effects.erase(_effects.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void HearStepsManager::ShowFootstep(UnitView& unit) {
    if (!_gameView || !_gameView->StepsEffectPool) return;
    auto* mark = _gameView->StepsEffectPool->Get<engine::fx::ParticleSystem>();
    if (!mark) return;
    mark->transform().SetPosition(unit.transform().position());
    mark->transform().SetLocalEulerAngles({90.0f, unit.Rotation(), 0.0f});
    mark->Play(true);
    _effects.emplace_back(mark);
}

void HearStepsManager::OnDoorCollision(engine::physics::Collider& collider) {
    // The layer decides here, not a UnitView; a collider on another layer pushes the door
    // silently.
    if (collider.gameObject().layer() == Game::Utilities::LayerUtils::GetVictimLayer(true))
        _gameManager->FireSound(collider.transform().position());
}

void HearStepsManager::Hide() {
    for (const engine::Ref<DoorView>& door : _doors)
        if (door) door->COLLISION -= DoorAction::Bind<&HearStepsManager::OnDoorCollision>(this);
    _doors.clear();
    if (_gameView && _gameView->StepsEffectPool) _gameView->StepsEffectPool->ReleaseAllInstances();
    _effects.clear();
    if (_timer) _timer->POST_TICK -= Utils::Action<>::Bind<&HearStepsManager::OnPostTick>(this);
}

}  // namespace Game
