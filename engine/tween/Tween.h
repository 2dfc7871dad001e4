#pragma once
// engine::tween: value animations over time (tweens).
//
// What it does
//   - To(getter, setter, end, duration) animates a float, int, Vec2, Vec3, Vec4 (colours) or
//     Quat (shortest path) from the value the getter gives when the tween starts to end.
//   - Transform shortcuts: Move, LocalMove, MoveX/Y/Z, LocalMoveX/Y/Z, Rotate, LocalRotate
//     (shortest path), Scale, ShakePosition, ShakeRotation. They target the transform's
//     object, so they end when it is destroyed.
//   - The handle (Tween) chains settings: SetEase (an Ease, a Curve or a function),
//     SetDelay, SetLoops(count, Restart | Yoyo | Incremental; -1 endless), SetRelative,
//     SetUnscaled, SetTarget, OnStart / OnUpdate / OnComplete / OnKill; and controls it:
//     Kill(complete), IsActive, Pause, Play.
//   - KillTweensOf(target) and CountTweensOf(target) act on the tweens given that target.
//
// Timing: tweens advance in the world's Tweens phase (after Update and the sequences) by
//   the frame's game time, or its unscaled time with SetUnscaled. A tween made before that
//   phase moves by the whole frame's time in the same frame; one made inside a tween
//   callback starts in the next frame. The start value is read when the delay is over.
//   The default ease is kDefaultEase (OutQuad); shakes move linearly between their points.
// Lifetime: a tween ends after its last loop (OnComplete, then OnKill) or when killed
//   (OnKill; with complete the end value, OnComplete, then OnKill). Before each step it
//   checks its target: once the target is destroyed it ends without calling its setter or
//   any callback (they would reach a dead object).
// Cost: running tweens allocate nothing per frame; finished ones return to a pool.
//
// What it does not do: no sequences of tweens (chain with OnComplete or use timed sequences);
//   screen-element shortcuts (anchored position, alpha, fill) live in engine/ui on top of To.
//   Not thread-safe: main thread only.
//
// Example
//   using namespace engine::tween;
//   Move(door.transform(), {0, 3, 0}, 0.5f).SetEase(Ease::InOutSine).SetDelay(1.0f);
//   Tween pulse = To([&] { return glow; }, [&](float v) { glow = v; }, 1.0f, 0.3f)
//                     .SetLoops(-1, LoopType::Yoyo).SetTarget(*this);
//   KillTweensOf(*this);   // e.g. in OnDestroy; pulse.IsActive() is false afterwards
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/core/MathUtil.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

namespace engine::tween {

// Handle of one tween: a small value (system, slot, generation). A handle of a finished or
// killed tween stays harmless: IsActive is false and every call does nothing.
class Tween {
public:
    Tween() = default;

    bool IsActive() const;
    // Ends the tween. With complete it first jumps to its end value (the value after its last
    // loop; one forward run when endless) and fires OnComplete. OnKill fires either way.
    void Kill(bool complete = false) const;
    void Pause() const;
    void Play() const;

    Tween SetEase(Ease ease) const;
    Tween SetEase(const Curve& curve) const;                  // curve over time 0..1
    Tween SetEase(std::function<float(float)> ease) const;    // t in [0, 1] -> progress
    Tween SetDelay(float seconds) const;                      // before the start, >= 0
    // count: plays in all (1 = once), -1 = endless.
    Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
    // end is an offset from the start value (a rotation applied after the start's).
    Tween SetRelative(bool relative = true) const;
    // Advance with unscaled time (runs while the game is paused by timeScale 0).
    Tween SetUnscaled(bool unscaled = true) const;
    // The object this tween belongs to (KillTweensOf; ends itself when it is destroyed).
    Tween SetTarget(const Object& target) const;
    Tween OnStart(std::function<void()> callback) const;     // once, when the delay is over
    Tween OnUpdate(std::function<void()> callback) const;    // after every step's setter call
    Tween OnComplete(std::function<void()> callback) const;  // after the last loop
    Tween OnKill(std::function<void()> callback) const;      // when it ends in any way but a dead target

    friend bool operator==(const Tween&, const Tween&) = default;

private:
    friend class TweenSystem;
    Tween(uint32_t system, uint32_t slot, uint32_t generation) : system_(system), slot_(slot), generation_(generation) {}
    TweenSystem* System() const;

    uint32_t system_ = 0;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

namespace detail {

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, Vec2> ||
                     std::same_as<T, Vec3> || std::same_as<T, Vec4> || std::same_as<T, Quat>;

template <class T> constexpr ValueKind kKind = ValueKind::Float;
template <> inline constexpr ValueKind kKind<int> = ValueKind::Int;
template <> inline constexpr ValueKind kKind<Vec2> = ValueKind::Vec2;
template <> inline constexpr ValueKind kKind<Vec3> = ValueKind::Vec3;
template <> inline constexpr ValueKind kKind<Vec4> = ValueKind::Vec4;
template <> inline constexpr ValueKind kKind<Quat> = ValueKind::Quat;

inline Vec4 Pack(float v) { return {v, 0, 0, 0}; }
inline Vec4 Pack(int v) { return {static_cast<float>(v), 0, 0, 0}; }
inline Vec4 Pack(const Vec2& v) { return {v, 0, 0}; }
inline Vec4 Pack(const Vec3& v) { return {v, 0}; }
inline Vec4 Pack(const Vec4& v) { return v; }
inline Vec4 Pack(const Quat& q) { return {q.x, q.y, q.z, q.w}; }

template <class T> T Unpack(const Vec4& v);
template <> inline float Unpack<float>(const Vec4& v) { return v.x; }
template <> inline int Unpack<int>(const Vec4& v) { return static_cast<int>(std::lround(v.x)); }
template <> inline Vec2 Unpack<Vec2>(const Vec4& v) { return {v.x, v.y}; }
template <> inline Vec3 Unpack<Vec3>(const Vec4& v) { return {v.x, v.y, v.z}; }
template <> inline Vec4 Unpack<Vec4>(const Vec4& v) { return v; }
template <> inline Quat Unpack<Quat>(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }

// The tween system of the current world, or null (with a log line) when there is none.
TweenSystem* CurrentSystem();

}  // namespace detail

// Animates the value behind getter/setter to end over duration seconds (>= 0) in the
// world's tween system. The value type is the getter's return type.
template <class Getter, class Setter, class T = std::decay_t<std::invoke_result_t<Getter&>>>
    requires detail::TweenValue<T> && std::invocable<Setter&, T>
Tween To(TweenSystem& system, Getter getter, Setter setter, const std::type_identity_t<T>& end, float duration) {
    return system.Create(
        detail::kKind<T>, [g = std::move(getter)]() mutable { return detail::Pack(T(g())); },
        [s = std::move(setter)](const Vec4& v) mutable { s(detail::Unpack<T>(v)); }, detail::Pack(end), duration);
}

// The same in the current world (World::Current()).
template <class Getter, class Setter, class T = std::decay_t<std::invoke_result_t<Getter&>>>
    requires detail::TweenValue<T> && std::invocable<Setter&, T>
Tween To(Getter getter, Setter setter, const std::type_identity_t<T>& end, float duration) {
    TweenSystem* system = detail::CurrentSystem();
    if (!system) return {};
    return To(*system, std::move(getter), std::move(setter), end, duration);
}

// Transform shortcuts; each targets the transform's object and runs in its world.
Tween Move(Transform& t, const Vec3& end, float duration);        // world position
Tween LocalMove(Transform& t, const Vec3& end, float duration);   // local position
Tween MoveX(Transform& t, float end, float duration);
Tween MoveY(Transform& t, float end, float duration);
Tween MoveZ(Transform& t, float end, float duration);
Tween LocalMoveX(Transform& t, float end, float duration);
Tween LocalMoveY(Transform& t, float end, float duration);
Tween LocalMoveZ(Transform& t, float end, float duration);
Tween Rotate(Transform& t, const Quat& end, float duration);                 // world rotation
Tween Rotate(Transform& t, const Vec3& endEulerDegrees, float duration);
Tween LocalRotate(Transform& t, const Quat& end, float duration);
Tween LocalRotate(Transform& t, const Vec3& endEulerDegrees, float duration);
Tween Scale(Transform& t, const Vec3& end, float duration);                  // local scale
Tween Scale(Transform& t, float end, float duration);
// Shakes the local position by up to strength units per axis, then returns it to where it
// was. vibrato: changes of direction per second; randomness: 0..180 degrees.
Tween ShakePosition(Transform& t, float duration, const Vec3& strength, int vibrato = 10, float randomness = 90.0f,
                    bool fadeOut = true);
Tween ShakePosition(Transform& t, float duration, float strength = 1.0f, int vibrato = 10, float randomness = 90.0f,
                    bool fadeOut = true);
// Shakes the local rotation by up to strength degrees per Euler axis.
Tween ShakeRotation(Transform& t, float duration, const Vec3& strength, int vibrato = 10, float randomness = 90.0f,
                    bool fadeOut = true);
Tween ShakeRotation(Transform& t, float duration, float strength = 90.0f, int vibrato = 10, float randomness = 90.0f,
                    bool fadeOut = true);

// Target queries over every live world's tweens.
int KillTweensOf(const Object& target, bool complete = false);
int CountTweensOf(const Object& target);

}  // namespace engine::tween
