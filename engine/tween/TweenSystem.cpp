/*
 * Moves values over time: each tween reads its start through a getter, eases toward an end and
 * writes the result through a setter. Creation takes a record from free_ or grows records_, then
 * appends its slot to active_. RunPhase walks that list: Advance handles delay and time, Begin
 * captures the start, Apply computes the value and Finish ends the tween. Ending only marks a
 * record dead and raises its generation, which makes old handles stale; callbacks can run in
 * mid-walk, so slots return to the pool only after RunPhase's loop.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRecord.h"
#include "engine/tween/TweenRegistry.h"

namespace engine::tween {

namespace {

bool IsQuat(ValueKind k) { return k == ValueKind::Quat; }
bool IsShake(ValueKind k) { return k == ValueKind::ShakeVec3 || k == ValueKind::ShakeEuler; }

// The constructor takes w first, while the packed Vec4 keeps it last.
Quat ToQuat(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
Vec4 FromQuat(const Quat& q) { return {q.x, q.y, q.z, q.w}; }

// Spherical interpolation along the shorter arc; t may leave [0, 1] (overshooting eases).
Quat SlerpUnclamped(const Quat& a, Quat b, float t) {
    float cosTheta = glm::dot(a, b);
    // q and -q are the same rotation, so flipping b on a negative dot product selects the shorter
    // way round.
    if (cosTheta < 0.0f) { b = -b; cosTheta = -cosTheta; }
    // For nearly equal rotations sin(theta) approaches zero, so this blends linearly and
    // renormalizes instead of dividing by it.
    if (cosTheta > 0.9995f) return glm::normalize(a + (b - a) * t);
    float theta = std::acos(std::min(cosTheta, 1.0f));
    float s = std::sin(theta);
    return (a * (std::sin((1.0f - t) * theta) / s)) + (b * (std::sin(t * theta) / s));
}

// The rotation delta^k for an incremental rotation loop.
Quat PowQuat(const Quat& delta, double k) {
    // A non-negative w limits the angle to 180 degrees, so the power repeats the short turn: a 90
    // degree delta with k = 2 gives 180.
    Quat d = delta.w < 0.0f ? -delta : delta;
    float angle = 2.0f * std::acos(std::clamp(d.w, -1.0f, 1.0f));
    float s = std::sqrt(std::max(0.0f, 1.0f - d.w * d.w));
    // Without a measurable turn there is no axis to extract, and the result is the identity.
    if (s < 1e-6f) return Quat(1, 0, 0, 0);
    Vec3 axis = Vec3(d.x, d.y, d.z) / s;
    return glm::angleAxis(static_cast<float>(angle * k), axis);
}

}  // namespace

// The separate generator is seeded from the world's, so shakes do not draw numbers from the
// world's own sequence.
TweenSystem::TweenSystem(World& world) : world_(world), random_(world.random().seed() ^ 0x7477656e73ull) {
    serial_ = TweenRegistry::Register(*this);
    world.Subscribe(FramePhase::Tweens, *this);
}

TweenSystem::~TweenSystem() { TweenRegistry::Unregister(serial_); }

Tween TweenSystem::HandleOf(const Record& r) const { return Tween(serial_, r.slot, r.generation); }

TweenSystem::Record* TweenSystem::Find(const Tween& h) const {
    if (h.system_ != serial_ || h.slot_ >= records_.size()) return nullptr;
    Record* r = records_[h.slot_].get();
    // The generation check rejects a handle whose tween has ended, even after its slot went to a
    // new tween.
    return (r->inUse && !r->dead && r->generation == h.generation_) ? r : nullptr;
}

TweenSystem::Record& TweenSystem::Acquire(ValueKind kind, Getter get, Setter set, float duration) {
    // The negated comparison also catches NaN.
    if (!(duration >= 0.0f)) {
        Log::Warn("Tween: duration {} is not a length of time; using 0 (the tween jumps to its end)", duration);
        duration = 0.0f;
    }
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(records_.size());
        records_.push_back(std::make_unique<Record>());
        records_.back()->slot = slot;
    }
    Record& r = *records_[slot];
    // The custom ease, target and callbacks are not reset here because Release has cleared them; a
    // new record field must be reset in one of the two places.
    r.inUse = true;
    r.dead = r.started = r.paused = r.unscaled = r.relative = false;
    r.kind = kind;
    r.loopType = LoopType::Restart;
    r.loops = 1;
    r.duration = duration;
    r.delayLeft = 0.0f;
    r.elapsed = 0.0;
    r.ease = kDefaultEase;
    r.get = std::move(get);
    r.set = std::move(set);
    active_.push_back(slot);
    return r;
}

Tween TweenSystem::Create(ValueKind kind, Getter get, Setter set, const Vec4& end, float duration) {
    // Shake kinds are refused because only CreateShake fills in strength, vibrato, randomness and
    // fade.
    if (!get || !set || IsShake(kind)) {
        Log::Warn("Tween: To needs a getter and a setter; nothing will be animated");
        return {};
    }
    Record& r = Acquire(kind, std::move(get), std::move(set), duration);
    r.end = end;
    return HandleOf(r);
}

Tween TweenSystem::CreateShake(ValueKind kind, Getter get, Setter set, float duration, const Vec3& strength, int vibrato,
                               float randomness, bool fadeOut) {
    if (!get || !set || !IsShake(kind)) {
        Log::Warn("Tween: a shake needs a getter and a setter of a Vec3; nothing will be animated");
        return {};
    }
    Record& r = Acquire(kind, std::move(get), std::move(set), duration);
    r.ease = Ease::Linear;
    r.shakeStrength = strength;
    r.vibrato = std::max(1, vibrato);
    r.randomness = std::clamp(randomness, 0.0f, 180.0f);
    r.fadeOut = fadeOut;
    return HandleOf(r);
}

void TweenSystem::RunPhase(FramePhase phase, World& world) {
    if (phase != FramePhase::Tweens) return;
    const Time& time = world.time();
    advancing_ = true;
    // Tweens created by callbacks during this loop are appended and start next frame.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        // Callbacks may reallocate active_ and records_, so the slot is looked up again each time;
        // the reference stays valid because the record sits behind a unique_ptr.
        Record& r = *records_[active_[i]];
        if (!r.dead) Advance(r, r.unscaled ? time.unscaledDeltaTime : time.deltaTime);
    }
    advancing_ = false;
    // Return finished records to the pool, keeping the creation order of the rest.
    size_t kept = 0;
    // Compacts in place, writing never ahead of reading: slots 4, 7, 2 with 7 dead become 4, 2.
    for (uint32_t slot : active_) {
        Record& r = *records_[slot];
        if (r.dead) Release(r);
        else active_[kept++] = slot;
    }
    active_.resize(kept);
}

void TweenSystem::Advance(Record& r, float dt) {
    // Tested before the pause, so a paused tween whose target died is dropped too.
    if (r.target && !r.target->alive) {
        Finish(r, false, true);
        return;
    }
    if (r.paused) return;
    if (!r.started) {
        if (r.delayLeft > dt) {
            r.delayLeft -= dt;
            return;
        }
        // With 0.002 s of delay left and a 0.016 s frame, the tween receives 0.014 s.
        dt -= r.delayLeft;  // the rest of the frame counts toward the tween
        r.delayLeft = 0.0f;
        Begin(r);
        if (r.dead) return;
    }
    r.elapsed += dt;
    // The duration covers one loop, so 0.5 s with 3 loops ends at 1.5 s; a negative loop count
    // never ends by time.
    const bool finished = r.loops > 0 && r.elapsed >= static_cast<double>(r.duration) * r.loops;
    Apply(r, r.elapsed, finished);
    // The setter may itself have killed the tween, and then onUpdate must not follow.
    if (r.dead) return;
    if (r.onUpdate) r.onUpdate();
    if (finished && !r.dead) Finish(r, true, false);
}

// Runs when the delay ends, or when Finish completes a tween still waiting, so the start and a
// relative end come from the value at that time, not at creation.
void TweenSystem::Begin(Record& r) {
    r.started = true;
    r.start = r.get();
    if (IsQuat(r.kind)) {
        Quat s = glm::normalize(ToQuat(r.start));
        Quat e = glm::normalize(ToQuat(r.end));
        // Multiplying on the right turns about the start orientation's own axes.
        if (r.relative) e = s * e;
        r.start = FromQuat(s);
        r.end = FromQuat(e);
    } else if (IsShake(r.kind)) {
        BuildShake(r);
    } else {
        // A start of 3 with a relative end of 2 gives an end of 5 and a change of 2.
        if (r.relative) r.end = r.start + r.end;
        r.change = r.end - r.start;
    }
    if (r.onStart) r.onStart();
}

void TweenSystem::BuildShake(Record& r) {
    // Each point turns from the opposite of the last direction by up to randomness degrees,
    // so the shake swings back and forth with some spread.
    const int points = std::max(2, static_cast<int>(std::lround(r.vibrato * r.duration)));
    r.waypoints.clear();
    Vec3 dir = glm::normalize(Vec3(random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f)) +
                              Vec3(1e-4f));
    for (int i = 0; i < points - 1; ++i) {
        if (i > 0) {
            Vec3 axis = random_.InsideUnitSphere();
            if (glm::dot(axis, axis) < 1e-8f) axis = math::kUp;
            float turn = glm::radians(random_.Range(-r.randomness, r.randomness));
            dir = glm::angleAxis(turn, glm::normalize(axis)) * -dir;
        }
        // Vibrato 10 over 0.5 s gives 5 points, with fades 1, 0.75, 0.5, 0.25 and then the closing
        // zero; the minimum of 2 points keeps this divisor above zero.
        float fade = r.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(points - 1) : 1.0f;
        r.waypoints.push_back(dir * r.shakeStrength * fade);
    }
    r.waypoints.push_back(Vec3(0.0f));
}

void TweenSystem::Apply(Record& r, double position, bool finished) {
    double loop = 0.0;
    float t = 1.0f;
    if (finished) {
        // Dividing the final position would give t = 0 of a loop past the last, so the last loop
        // is chosen directly and t stays 1.
        loop = r.loops - 1;
    } else if (r.duration > 0.0f) {
        // Position 1.2 with duration 0.5 gives 2.4, split into loop 2 and t = 0.4.
        loop = std::floor(position / r.duration);
        t = static_cast<float>(position / r.duration - loop);
    }
    // Odd loops run backwards, so a yoyo of 2 loops finishes with the ease evaluated at 0.
    const bool backwards = r.loopType == LoopType::Yoyo && std::fmod(loop, 2.0) == 1.0;
    const double base = r.loopType == LoopType::Incremental ? loop : 0.0;
    const float u = r.Progress(backwards ? 1.0f - t : t);

    if (IsShake(r.kind)) {
        // Linear between the points; the base value is where the shake started.
        const auto& w = r.waypoints;
        // With 5 points, u = 0.5 gives x = 2.5: halfway from w[1] to w[2]. At u = 1 the index is
        // held at 4 and the mix reaches the closing zero.
        float x = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(w.size());
        size_t i = std::min(static_cast<size_t>(x), w.size() - 1);
        Vec3 from = i == 0 ? Vec3(0.0f) : w[i - 1];
        Vec3 offset = glm::mix(from, w[i], x - static_cast<float>(i));
        // A custom ease need not end at 1, so the last call puts back the base value explicitly.
        if (finished) offset = Vec3(0.0f);
        if (r.kind == ValueKind::ShakeVec3) {
            r.set(r.start + Vec4(offset, 0.0f));
        } else {
            r.set(FromQuat(ToQuat(r.start) * math::FromEuler(offset)));
        }
        return;
    }
    if (IsQuat(r.kind)) {
        Quat s = ToQuat(r.start), e = ToQuat(r.end);
        if (base != 0.0) {
            // Both ends move on by whole turns: from 0 to 90 degrees, loop 2 runs from 180 to 270.
            Quat delta = e * glm::inverse(s);
            s = PowQuat(delta, base) * s;
            e = delta * s;
        }
        r.set(FromQuat(glm::normalize(SlerpUnclamped(s, e, u))));
        return;
    }
    r.set(r.start + r.change * static_cast<float>(base + u));
}

// A lost target ends the tween silently. A plain kill leaves the value where it is and fires only
// onKill, while completion writes the final value and fires onComplete before onKill.
void TweenSystem::Finish(Record& r, bool complete, bool targetGone) {
    if (r.dead) return;
    if (targetGone || (r.target && !r.target->alive)) {
        r.dead = true;
        ++r.generation;
        return;
    }
    if (complete) {
        if (!r.started) {
            r.delayLeft = 0.0f;
            Begin(r);
            if (r.dead) return;
        }
        // Endless tweens complete at the end of one forward run.
        if (r.loops < 0) r.loops = 1;
        Apply(r, static_cast<double>(r.duration) * r.loops, true);
        if (r.dead) return;
    }
    // Dead before the callbacks, so a Kill from inside them does nothing twice.
    r.dead = true;
    ++r.generation;
    if (complete && r.onComplete) r.onComplete();
    if (r.onKill) r.onKill();
}

// Clearing the closures and the target keeps a pooled record from holding on to what they
// captured.
void TweenSystem::Release(Record& r) {
    r.inUse = false;
    r.dead = false;
    r.get = nullptr;
    r.set = nullptr;
    r.customEase = nullptr;
    r.target.reset();
    r.onStart = r.onUpdate = r.onComplete = r.onKill = nullptr;
    free_.push_back(r.slot);
}

int TweenSystem::KillTweensOf(const Object& target, bool complete) {
    const Lifetime* life = target.lifetime().get();
    int killed = 0;
    // By index: callbacks may create tweens (appended) while this runs.
    for (size_t i = 0; i < active_.size(); ++i) {
        Record& r = *records_[active_[i]];
        // Killed records stay in active_ until RunPhase removes them, so the dead test prevents
        // counting one twice.
        if (!r.dead && r.target.get() == life) {
            Finish(r, complete, false);
            ++killed;
        }
    }
    return killed;
}

int TweenSystem::CountTweensOf(const Object& target) const {
    const Lifetime* life = target.lifetime().get();
    int n = 0;
    for (uint32_t slot : active_) {
        const Record& r = *records_[slot];
        if (!r.dead && r.target.get() == life) ++n;
    }
    return n;
}

int TweenSystem::KillAll(bool complete) {
    int killed = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        Record& r = *records_[active_[i]];
        if (!r.dead) {
            Finish(r, complete, false);
            ++killed;
        }
    }
    return killed;
}

int TweenSystem::activeCount() const {
    int n = 0;
    for (uint32_t slot : active_) n += records_[slot]->dead ? 0 : 1;
    return n;
}

// Only the number of live tweens enters the hash, not their values or progress.
void TweenSystem::AppendStateHash(StateHasher& hasher) const {
    hasher.Add(static_cast<uint64_t>(activeCount()));
}

}  // namespace engine::tween
