#pragma once
// StickSource: where a player controller reads its stick. By default the controllers read the
// on-screen engine::ui::Joystick that the match driver assigns; a StickSource component set on
// a controller's `stickSource` replaces it (the autoplay bot, scripted tests). A source gives
// the same three readings a joystick gives: the touched flag and the horizontal and vertical
// deflection, unnormalised, in the joystick's own scale (a full deflection has magnitude 3.5).
//
// What it does not: move anything. The controller applies its dead zone, cap, ramp and caps
// to whatever the source reports, exactly as for a thumb on the screen.
//
//   class Thumb : public StickSource {
//       StickReading ReadStick() const override { return {true, 0.0f, 3.5f}; }  // full up: +Z
//   };
//   controller.stickSource = &object.AddComponent<Thumb>();
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui { class Joystick; }

// One reading of a stick. horizontal > 0 points toward +X, vertical > 0 toward +Z.
struct StickReading {
    bool touched = false;
    float horizontal = 0.0f;
    float vertical = 0.0f;
};

class StickSource : public engine::Component {
public:
    // The reading for the current frame; cheap, called once per controller per frame.
    virtual StickReading ReadStick() const = 0;
};

// The reading a controller acts on: the source when it is set and alive, otherwise the
// joystick, otherwise released (no stick at all reads as not touched).
StickReading ReadStick(const engine::Ref<StickSource>& source, const engine::Ref<engine::ui::Joystick>& joystick);
