/*
 * Reads a stick, decides whether it counts, and applies one frame of turning and speed to a body
 * and its mover. The controllers call ReadStick, Evaluate and Steer in that order, and Steer only
 * for a stick that counts. The caller owns moveSpeed, which carries the ramp from frame to frame.
 */
#include "control/PlayerSteering.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/ui/Joystick.h"

StickReading ReadStick(const engine::Ref<StickSource>& source, const engine::Ref<engine::ui::Joystick>& joystick) {
    if (const StickSource* s = source.get()) return s->ReadStick();
    if (const engine::ui::Joystick* j = joystick.get()) return {j->touched(), j->Horizontal(), j->Vertical()};
    return {};
}

namespace player_steering {

Stick Evaluate(const StickReading& reading) {
    Stick s;
    s.reading = reading;
    const float h = reading.horizontal, v = reading.vertical;
    // Only the magnitude is capped; the reading stays raw, because Steer needs just its direction
    // for the heading.
    s.magnitude = std::min(std::sqrt(h * h + v * v), kMagnitudeCap);
    s.counts = reading.touched && s.magnitude > kDeadZone;
    return s;
}

void Steer(const Stick& stick, float dt, float speedMultiplier, float topSpeed, engine::Transform& body,
           engine::physics::CapsuleMover& mover, float& moveSpeed) {
    const float t = engine::math::ClampedFactor(kSmoothingRate, dt);
    // Stick up is heading 0 (+Z), stick right heading 90 (+X).
    const float heading = engine::math::HeadingOf({stick.reading.horizontal, 0.0f, stick.reading.vertical});
    body.SetLocalRotation(engine::math::Slerp(body.localRotation(), engine::math::FromHeading(heading), t));
    const float target = std::min(stick.magnitude * speedMultiplier * kSpeedPerDeflection, topSpeed);
    // With dt 0.02 the factor is 0.4, so from rest toward a target of 8 the speed goes 3.2, then
    // 5.12. From dt 0.05 up the factor is 1 and the target is reached at once.
    moveSpeed += t * (target - moveSpeed);
    // Motion follows the body's forward after this frame's turn, not the stick, so a change of
    // direction is walked as a curve.
    mover.SimpleMove(body.forward() * moveSpeed);
}

}  // namespace player_steering
