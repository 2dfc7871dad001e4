#pragma once
// PlayAnimation: plays one named state of the object's Animator when asked (a button or an
// animation event of the scene calls PlayAnim()).
//
//   auto& play = door.AddComponent<PlayAnimation>();
//   play.name = "Open";
//   play.PlayAnim();
#include <string>

#include "engine/core/Component.h"

class PlayAnimation : public engine::Component {
public:
    std::string name = "Idle";

    // Plays state `name` on the object's Animator; logs and does nothing without one.
    void PlayAnim();
};
