/*
 * Connects tween handles to the records they stand for and builds the transform shortcuts. A
 * handle holds a system serial, which the registry resolves to a live system, and that system then
 * finds the record; if either step fails, the call does nothing. Settings write straight into the
 * record. The shortcuts wrap a transform in a getter and setter, create the tween in the world of
 * its object and make that object the target. The registry list and serial counter are shared by
 * all worlds.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenRecord.h"
#include "engine/tween/TweenRegistry.h"

namespace engine::tween {

namespace {
// Built on first use, so a system may register before this file's other statics are set up. The
// pointers do not own the systems; each must unregister before it goes away.
std::vector<std::pair<uint32_t, TweenSystem*>>& Systems() {
    static std::vector<std::pair<uint32_t, TweenSystem*>> systems;
    return systems;
}
// Starts at 1 because 0 in a default handle means no system. Counting up rather than reusing
// serials keeps an old handle from reaching a newer system.
uint32_t nextSerial = 1;
}  // namespace

uint32_t TweenRegistry::Register(TweenSystem& system) {
    uint32_t serial = nextSerial++;
    Systems().emplace_back(serial, &system);
    return serial;
}

// An unknown serial removes nothing.
void TweenRegistry::Unregister(uint32_t serial) {
    auto& s = Systems();
    s.erase(std::remove_if(s.begin(), s.end(), [&](const auto& e) { return e.first == serial; }), s.end());
}

TweenSystem* TweenRegistry::Find(uint32_t serial) {
    for (const auto& [id, system] : Systems())
        if (id == serial) return system;
    return nullptr;
}

// Returns the list itself, not a copy, so registering or unregistering while iterating over it
// invalidates the iteration.
const std::vector<std::pair<uint32_t, TweenSystem*>>& TweenRegistry::live() { return Systems(); }

// ---- handle ----

TweenSystem* Tween::System() const { return system_ ? TweenRegistry::Find(system_) : nullptr; }

bool Tween::IsActive() const {
    TweenSystem* s = System();
    return s && s->Find(*this);
}

void Tween::Kill(bool complete) const {
    if (TweenSystem* s = System())
        if (auto* r = s->Find(*this)) s->Finish(*r, complete, false);
}

// Applies f to the record when the handle is live; returns the handle for chaining.
#define TWEEN_EDIT(body)                           \
    if (TweenSystem* s = System())                 \
        if (auto* r = s->Find(*this)) { body; }    \
    return *this

// Written out because TWEEN_EDIT returns the handle and this returns nothing. Pausing is a flag,
// not a count: one Play undoes several calls.
void Tween::Pause() const {
    if (TweenSystem* s = System())
        if (auto* r = s->Find(*this)) r->paused = true;
}

void Tween::Play() const {
    if (TweenSystem* s = System())
        if (auto* r = s->Find(*this)) r->paused = false;
}

// Clears the custom function so the enum ease is the only one set. The other overloads leave
// r->ease as it is.
Tween Tween::SetEase(Ease ease) const { TWEEN_EDIT(r->ease = ease; r->customEase = nullptr); }

Tween Tween::SetEase(const Curve& curve) const {
    // The lambda holds its own copy of the curve, so the caller's may be destroyed while the tween
    // runs.
    TWEEN_EDIT(r->customEase = [curve](float t) { return curve.Evaluate(t); });
}

Tween Tween::SetEase(std::function<float(float)> ease) const {
    // Calling an empty std::function throws, so it is refused here rather than at a later step.
    if (!ease) {
        Log::Warn("Tween::SetEase: the ease function is empty; keeping the current ease");
        return *this;
    }
    TWEEN_EDIT(r->customEase = std::move(ease));
}

Tween Tween::SetDelay(float seconds) const {
    // The negated test also catches NaN, for which every comparison is false; seconds < 0 would
    // let it through.
    if (!(seconds >= 0.0f)) {
        Log::Warn("Tween::SetDelay: {} is not a delay; give seconds >= 0", seconds);
        return *this;
    }
    // Ignored without a warning once the tween has started. Before that it replaces the delay left
    // rather than adding to it.
    TWEEN_EDIT(if (!r->started) r->delayLeft = seconds);
}

Tween Tween::SetLoops(int count, LoopType type) const {
    // Accepts -1 and 1 upwards; 0 or -2 leaves both the count and the loop type unchanged.
    if (count == 0 || count < -1) {
        Log::Warn("Tween::SetLoops: {} loops; give a count >= 1, or -1 for endless", count);
        return *this;
    }
    TWEEN_EDIT(r->loops = count; r->loopType = type);
}

Tween Tween::SetRelative(bool relative) const { TWEEN_EDIT(if (!r->started) r->relative = relative); }

Tween Tween::SetUnscaled(bool unscaled) const { TWEEN_EDIT(r->unscaled = unscaled); }

// Replaces any earlier target, including the one a transform shortcut has set.
Tween Tween::SetTarget(const Object& target) const { TWEEN_EDIT(r->target = target.lifetime()); }

// Each of these four setters replaces the earlier callback, so a second call does not add a
// listener.
Tween Tween::OnStart(std::function<void()> callback) const { TWEEN_EDIT(r->onStart = std::move(callback)); }
Tween Tween::OnUpdate(std::function<void()> callback) const { TWEEN_EDIT(r->onUpdate = std::move(callback)); }
Tween Tween::OnComplete(std::function<void()> callback) const { TWEEN_EDIT(r->onComplete = std::move(callback)); }
Tween Tween::OnKill(std::function<void()> callback) const { TWEEN_EDIT(r->onKill = std::move(callback)); }

#undef TWEEN_EDIT

// ---- free functions ----

TweenSystem* detail::CurrentSystem() {
    // The null returned here becomes a default handle in To, so chained settings are still valid
    // calls that do nothing.
    if (!World::HasCurrent()) {
        Log::Warn("Tween: there is no current world; make one (or use To(system, ...)) before tweening");
        return nullptr;
    }
    return &TweenSystem::Of(World::Current());
}

namespace {

// Uses the world of the object, not the current one, so the shortcuts work without a current
// world.
TweenSystem& SystemOf(Transform& t) { return TweenSystem::Of(t.gameObject().world()); }

// The getter and setter hold a raw Transform pointer. Setting the object as target is what ends
// the tween before they are called on a destroyed transform.
template <class Get, class Set, class T>
Tween TransformTween(Transform& t, Get get, Set set, const T& end, float duration) {
    return To(SystemOf(t), std::move(get), std::move(set), end, duration).SetTarget(t.gameObject());
}

Tween Axis(Transform& t, bool local, int axis, float end, float duration) {
    Transform* tr = &t;
    return TransformTween(
        t, [tr, local, axis] { return (local ? tr->localPosition() : tr->position())[axis]; },
        [tr, local, axis](float v) {
            // Reads the whole position again at each step and changes one component, so MoveX and
            // MoveY can run together on one transform. With (1, 2, 3), axis 1 and v = 5 it writes
            // (1, 5, 3).
            Vec3 p = local ? tr->localPosition() : tr->position();
            p[axis] = v;
            local ? tr->SetLocalPosition(p) : tr->SetPosition(p);
        },
        end, duration);
}

// Goes to CreateShake directly instead of To, so it packs the values into Vec4 itself. Every kind
// other than ShakeVec3 is treated as a rotation.
Tween Shake(Transform& t, ValueKind kind, float duration, const Vec3& strength, int vibrato, float randomness,
            bool fadeOut) {
    Transform* tr = &t;
    TweenSystem::Getter get;
    TweenSystem::Setter set;
    if (kind == ValueKind::ShakeVec3) {
        get = [tr] { return Vec4(tr->localPosition(), 0.0f); };
        set = [tr](const Vec4& v) { tr->SetLocalPosition(Vec3(v)); };
    } else {
        get = [tr] { return detail::Pack(tr->localRotation()); };
        set = [tr](const Vec4& v) { tr->SetLocalRotation(detail::Unpack<Quat>(v)); };
    }
    return SystemOf(t)
        .CreateShake(kind, std::move(get), std::move(set), duration, strength, vibrato, randomness, fadeOut)
        .SetTarget(t.gameObject());
}

}  // namespace

Tween Move(Transform& t, const Vec3& end, float duration) {
    // The lambdas run long after this call returns, so they capture the pointer by value.
    Transform* tr = &t;
    return TransformTween(t, [tr] { return tr->position(); }, [tr](const Vec3& v) { tr->SetPosition(v); }, end, duration);
}

Tween LocalMove(Transform& t, const Vec3& end, float duration) {
    Transform* tr = &t;
    return TransformTween(
        t, [tr] { return tr->localPosition(); }, [tr](const Vec3& v) { tr->SetLocalPosition(v); }, end, duration);
}

Tween MoveX(Transform& t, float end, float duration) { return Axis(t, false, 0, end, duration); }
Tween MoveY(Transform& t, float end, float duration) { return Axis(t, false, 1, end, duration); }
Tween MoveZ(Transform& t, float end, float duration) { return Axis(t, false, 2, end, duration); }
Tween LocalMoveX(Transform& t, float end, float duration) { return Axis(t, true, 0, end, duration); }
Tween LocalMoveY(Transform& t, float end, float duration) { return Axis(t, true, 1, end, duration); }
Tween LocalMoveZ(Transform& t, float end, float duration) { return Axis(t, true, 2, end, duration); }

Tween Rotate(Transform& t, const Quat& end, float duration) {
    Transform* tr = &t;
    return TransformTween(t, [tr] { return tr->rotation(); }, [tr](const Quat& q) { tr->SetRotation(q); }, end, duration);
}

Tween Rotate(Transform& t, const Vec3& endEulerDegrees, float duration) {
    // The angles become a quaternion before the tween sees them, so whole turns are lost: 360
    // degrees about an axis is no turn, and 270 from zero goes 90 the other way.
    return Rotate(t, math::FromEuler(endEulerDegrees), duration);
}

Tween LocalRotate(Transform& t, const Quat& end, float duration) {
    Transform* tr = &t;
    return TransformTween(
        t, [tr] { return tr->localRotation(); }, [tr](const Quat& q) { tr->SetLocalRotation(q); }, end, duration);
}

Tween LocalRotate(Transform& t, const Vec3& endEulerDegrees, float duration) {
    return LocalRotate(t, math::FromEuler(endEulerDegrees), duration);
}

Tween Scale(Transform& t, const Vec3& end, float duration) {
    Transform* tr = &t;
    return TransformTween(
        t, [tr] { return tr->localScale(); }, [tr](const Vec3& v) { tr->SetLocalScale(v); }, end, duration);
}

// One number scales all three axes: 2 becomes (2, 2, 2).
Tween Scale(Transform& t, float end, float duration) { return Scale(t, Vec3(end), duration); }

Tween ShakePosition(Transform& t, float duration, const Vec3& strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, ValueKind::ShakeVec3, duration, strength, vibrato, randomness, fadeOut);
}
Tween ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, ValueKind::ShakeVec3, duration, Vec3(strength), vibrato, randomness, fadeOut);
}
Tween ShakeRotation(Transform& t, float duration, const Vec3& strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, ValueKind::ShakeEuler, duration, strength, vibrato, randomness, fadeOut);
}
Tween ShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, ValueKind::ShakeEuler, duration, Vec3(strength), vibrato, randomness, fadeOut);
}

int KillTweensOf(const Object& target, bool complete) {
    int n = 0;
    // Copy of the list: a callback could end a world (rare, but cheap to be safe here).
    auto systems = TweenRegistry::live();
    // The copied list can still hold a system that a callback has just ended, so the serial is
    // looked up again before the pointer is used. Systems registered during the loop are not
    // visited.
    for (const auto& [serial, system] : systems)
        if (TweenRegistry::Find(serial)) n += system->KillTweensOf(target, complete);
    return n;
}

int CountTweensOf(const Object& target) {
    int n = 0;
    // Walks the live list without a copy, so counting must not add or remove systems.
    for (const auto& [serial, system] : TweenRegistry::live()) n += system->CountTweensOf(target);
    return n;
}

}  // namespace engine::tween
