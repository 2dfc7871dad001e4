/*
 * Converts between headings, Euler angles and quaternions, and blends or steps values towards a
 * target. Angles are passed in degrees and become radians only for the trigonometry. HeadingOf,
 * ToEuler and DeltaAngle wrap their results through Repeat360.
 */
#include "engine/core/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

Quat FromHeading(float degrees) { return glm::angleAxis(glm::radians(degrees), kUp); }

float HeadingOf(const Vec3& d) {
    if (d.x == 0.0f && d.z == 0.0f) return 0.0f;
    // With x as the first argument, heading 0 is +Z and 90 is +X; (-1, 0, 0) gives -90, wrapped to
    // 270.
    return Repeat360(glm::degrees(std::atan2(d.x, d.z)));
}

Vec3 DirectionOfHeading(float degrees) {
    float r = glm::radians(degrees);
    return {std::sin(r), 0.0f, std::cos(r)};
}

Quat FromEuler(const Vec3& deg) {
    Quat qx = glm::angleAxis(glm::radians(deg.x), kRight);
    Quat qy = glm::angleAxis(glm::radians(deg.y), kUp);
    Quat qz = glm::angleAxis(glm::radians(deg.z), kForward);
    return qy * qx * qz;  // applied to a vector: Z first, then X, then Y
}

Vec3 ToEuler(const Quat& q) {
    // Rotation matrix R = Ry * Rx * Rz; read the angles back from its elements.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]
    float sinX = -m[2][1];
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: fold Z into Y
        // Here both arguments of the usual atan2 for Y are near zero, while column 0 still shows
        // the turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Repeat360(glm::degrees(x)), Repeat360(glm::degrees(y)), Repeat360(glm::degrees(z))};
}

float Repeat360(float d) {
    float r = std::fmod(d, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // A tiny negative such as -1e-8 becomes exactly 360 when 360 is added, so it is brought back
    // to 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

float DeltaAngle(float current, float target) {
    float d = Repeat360(target - current);
    // Gives the shortest signed turn: 350 to 10 wraps to 20, and 10 to 350 gives 340, then -20.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float ClampedFactor(float rate, float dt) { return std::clamp(rate * dt, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// The result is not wrapped: halfway from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * std::clamp(t, 0.0f, 1.0f); }

Quat Slerp(const Quat& a, const Quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f)));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    // An up parallel to forward gives no right vector, so another axis stands in for it.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kRight, f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

float AngleBetween(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, so abs takes the shorter arc; min keeps rounding from
    // pushing acos out of its domain.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

float AngleBetween(const Vec3& a, const Vec3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-15f || lb < 1e-15f) return 0.0f;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

Quat RotateTowards(const Quat& current, const Quat& target, float maxDegrees) {
    float angle = AngleBetween(current, target);
    if (angle <= 0.0f) return target;
    // With 90 degrees to go and a limit of 30, t is 1/3.
    return Slerp(current, target, std::min(1.0f, maxDegrees / angle));
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float len = glm::length(d);
    // Within reach it lands exactly on the target; the zero test prevents a division by zero when
    // maxDelta is negative.
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace engine::math
