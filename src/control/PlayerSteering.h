#pragma once
// PlayerSteering: the stick reading and the steering and speed step that both player
// controllers share. Internal to src/control (the controllers include it; nothing else needs to).
#include "control/StickSource.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/Joystick.h"

namespace engine { class Transform; }
namespace engine::physics { class CapsuleMover; }

namespace player_steering {

// Deflection magnitudes above this behave as this: the joystick's full deflection.
inline constexpr float kMagnitudeCap = engine::ui::Joystick::kFullDeflection;
// The stick counts only while touched and the capped magnitude is above this.
inline constexpr float kDeadZone = 0.25f;
// Turn and speed smoothing, per second (the factor rate x dt is clamped to [0, 1]).
inline constexpr float kSmoothingRate = 20.0f;
// Ground speed per unit of deflection, before the speed multiplier.
inline constexpr float kSpeedPerDeflection = 3.25f;

// A reading with its capped magnitude.
struct Stick {
    StickReading reading;
    float magnitude = 0.0f;  // min(sqrt(h^2 + v^2), kMagnitudeCap)
    bool counts = false;     // touched and magnitude > kDeadZone
};

Stick Evaluate(const StickReading& reading);

// Turns `body` toward the stick direction by the smoothing factor, ramps moveSpeed toward
// min(magnitude x multiplier x 3.25, topSpeed) by the same factor, and hands forward x
// moveSpeed to the mover's SimpleMove (which applies gravity and this frame's dt itself).
void Steer(const Stick& stick, float dt, float speedMultiplier, float topSpeed, engine::Transform& body,
           engine::physics::CapsuleMover& mover, float& moveSpeed);

}  // namespace player_steering
