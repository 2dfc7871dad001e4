#pragma once
// Internal: one pooled tween, shared by the handle and the system.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/TweenSystem.h"

namespace engine::tween {

struct TweenSystem::Record {
    uint32_t slot = 0;
    uint32_t generation = 1;
    bool inUse = false;
    bool dead = false;       // finished or killed; slot freed at the end of the phase
    bool started = false;    // delay over, start value read
    bool paused = false;
    bool unscaled = false;
    bool relative = false;
    ValueKind kind = ValueKind::Float;
    LoopType loopType = LoopType::Restart;
    int loops = 1;           // -1 endless
    float duration = 0.0f;
    float delayLeft = 0.0f;
    double elapsed = 0.0;    // seconds since the start (after the delay)
    Ease ease = kDefaultEase;
    std::function<float(float)> customEase;
    Vec4 start{0.0f}, end{0.0f}, change{0.0f};
    Getter get;
    Setter set;
    std::shared_ptr<Lifetime> target;
    std::function<void()> onStart, onUpdate, onComplete, onKill;
    // Shakes: offsets at evenly spaced times, the last one zero.
    Vec3 shakeStrength{0.0f};
    int vibrato = 10;
    float randomness = 90.0f;
    bool fadeOut = true;
    std::vector<Vec3> waypoints;  // capacity kept across reuse of the record

    float Progress(float t) const { return customEase ? customEase(t) : Evaluate(ease, t); }
};

}  // namespace engine::tween
