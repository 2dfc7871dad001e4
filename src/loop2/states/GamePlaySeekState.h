#pragma once
// Game::States::GamePlaySeekState: the player seeks (unit 0) while the AI hiders (units 1 on)
// run. Unit 0 stands outlined and followed by the camera from the start, and becomes the
// player at the first one-second tick after the start delay: the camera zooms out, the stick
// shows and the hiders are no longer drawn (the seeker's view cones reveal nothing: footstep
// marks and the cones' catches are how the player finds them). The match is tested once per
// one-second tick: no hider left wins, the time running out with hiders left loses.
#include "loop2/states/BaseGamePlayState.h"

namespace Game::States {

class GamePlaySeekState : public BaseGamePlayState {
public:
    void Initialize() override;
    void Dispose() override;

private:
    void OnOneSecondTick();
};

}  // namespace Game::States
