/*
 * Turns a unit into the player's: construction wires a child injection context, Live starts the
 * state that steers the unit through this controller, and Kill or Dispose stops it.
 */
#include "loop2/control/PlayerController.h"

#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "loop2/control/PlayerLinks.h"
#include "loop2/control/PlayerLiveState.h"
#include "loop2/units/UnitView.h"

namespace Game::Player {

PlayerController::PlayerController(Injection::Context& root, UnitView& view)
    : _view(&view), _context(std::make_unique<Injection::Context>(&root)) {
    _context->Install(this, std::make_shared<Injection::Injector>(*_context));
    // Must precede Live: without an injector the manager only logs a warning, and PlayerLiveState
    // would initialise with null fields.
    _context->Get<Injection::Injector>().Inject(_playerStateManager);
    _view->gameObject().SetName("Player");
    _view->SetOutline(root.Get<PlayerLinks>().OutlineMaterials);
}

PlayerController::~PlayerController() = default;

engine::Vec2 PlayerController::Position() const { return _view->Position(); }

bool PlayerController::IsDied() const { return _view->IsDied(); }

void PlayerController::Live(bool isVictim) {
    if (engine::nav::NavAgent* agent = _view->MeshAgent()) agent->SetEnabled(true);  // left the crowd when caught
    _view->SetIsVictim(isVictim);
    _view->SetIsAI(false);
    _view->SetIsVissible(true);
    _view->Idle();
    // Calling Live again disposes the running state first, so its tick subscription does not
    // double.
    _playerStateManager.SwitchToState(std::make_unique<PlayerLiveState>());
}

void PlayerController::Kill() {
    // Ending the state first stops the stick from driving a dying unit.
    _playerStateManager.Dispose();
    _view->Die();
}

void PlayerController::Dispose() { _playerStateManager.Dispose(); }

engine::physics::Collider* PlayerController::RaycastVictim() const { return _view->GetSeenVictim(); }

}  // namespace Game::Player
