#pragma once
// Game::States::GamePlayHideState: the player hides (unit 1) among the AI hiders (units 2 on)
// while the AI seeker (unit 0) comes alive at the first one-second tick after the start delay.
// The match is tested once per one-second tick: the player's unit caught ends it lost, the
// time running out ends it won; then the end screen opens.
#include "loop2/states/BaseGamePlayState.h"

namespace Game::States {

class GamePlayHideState : public BaseGamePlayState {
public:
    void Initialize() override;
    void Dispose() override;

private:
    void OnOneSecondTick();
};

}  // namespace Game::States
