#pragma once
// Math helpers on top of GLM with the world's conventions: Y is up; a heading is degrees
// about +Y, 0 faces +Z, 90 faces +X (positive turns clockwise seen from above); Euler angles
// are applied Z first, then X, then Y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

// Pi and a full turn in radians: the one definition every float computation uses (double
// arithmetic takes std::numbers::pi).
inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kTwoPi = 2.0f * kPi;

inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline const Quat kIdentity{1, 0, 0, 0};

// Rotation that turns +Z to face the given heading (degrees about +Y).
Quat FromHeading(float degrees);
// Heading in [0, 360) of a horizontal direction; 0 for a zero vector.
float HeadingOf(const Vec3& direction);
// Unit direction of a heading on the horizontal plane.
Vec3 DirectionOfHeading(float degrees);

// Euler angles in degrees, applied Z, then X, then Y (the engine's convention).
Quat FromEuler(const Vec3& degrees);
// Inverse of FromEuler; each angle in [0, 360).
Vec3 ToEuler(const Quat& rotation);

// Shortest signed difference target - current in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// Angle in [0, 360).
float Repeat360(float degrees);
// Interpolation factor rate * dt clamped to [0, 1].
float ClampedFactor(float rate, float dt);
// Linear interpolation with t clamped to [0, 1].
float Lerp(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
// Angle interpolation along the shortest way; t clamped to [0, 1].
float LerpAngle(float a, float b, float t);
// Spherical interpolation of rotations with t clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);
// Rotation looking along forward with the given up (forward must be non-zero).
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
// Rotates current toward target by at most maxDegrees.
Quat RotateTowards(const Quat& current, const Quat& target, float maxDegrees);
// Angle in degrees between two rotations.
float AngleBetween(const Quat& a, const Quat& b);
// Angle in degrees between two vectors, in [0, 180]; 0 when either is zero.
float AngleBetween(const Vec3& a, const Vec3& b);
// Moves current toward target by at most maxDelta.
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);

}  // namespace math
}  // namespace engine
