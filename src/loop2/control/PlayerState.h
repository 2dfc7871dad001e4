#pragma once
// Game::Player::PlayerState: the base of the player's life-cycle states (PlayerLiveState).
#include "loop2/core/State.h"

namespace Game::Player {

class PlayerState : public Game::Core::State {};

}  // namespace Game::Player
