#pragma once
// TweenSystem: the world system that owns and advances every tween of one world (Tweens
// frame phase). Most code uses the free functions of engine/tween/Tween.h; this header is
// for code that holds a World explicitly.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"

namespace engine {
class Object;
struct Lifetime;
}  // namespace engine

namespace engine::tween {

class Tween;

enum class LoopType : uint8_t {
    Restart,      // every loop runs start -> end
    Yoyo,         // loops alternate start -> end, end -> start
    Incremental,  // every loop continues from where the last ended (start + k * (end - start))
};

// What a tween animates; all kinds are carried as four floats (a quaternion as x, y, z, w).
enum class ValueKind : uint8_t { Float, Int, Vec2, Vec3, Vec4, Quat, ShakeVec3, ShakeEuler };

class TweenSystem : public WorldSystem {
public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;
    static TweenSystem& Of(World& world) { return world.GetSystem<TweenSystem>(); }

    void RunPhase(FramePhase phase, World& world) override;
    void AppendStateHash(StateHasher& hasher) const override;

    using Getter = std::function<Vec4()>;
    using Setter = std::function<void(const Vec4&)>;
    // Type-erased creation behind To(); end and the values of get/set are packed as Vec4.
    Tween Create(ValueKind kind, Getter get, Setter set, const Vec4& end, float duration);
    // A shake around the value read at its start: offsets of up to strength (per axis),
    // about vibrato changes of direction per second, each turning up to randomness degrees
    // from the opposite of the last, fading to zero when fadeOut.
    Tween CreateShake(ValueKind kind, Getter get, Setter set, float duration, const Vec3& strength, int vibrato,
                      float randomness, bool fadeOut);

    // Kills every tween whose target is the object; returns how many. With complete, each
    // jumps to its end value and fires OnComplete first.
    int KillTweensOf(const Object& target, bool complete = false);
    // Active tweens whose target is the object.
    int CountTweensOf(const Object& target) const;
    int KillAll(bool complete = false);
    // Tweens created and not yet finished or killed.
    int activeCount() const;
    // Records held by the pool (active and free), for tests and benchmarks.
    size_t poolSize() const { return records_.size(); }

private:
    friend class Tween;
    struct Record;

    Record* Find(const Tween& handle) const;
    Record& Acquire(ValueKind kind, Getter get, Setter set, float duration);
    Tween HandleOf(const Record& r) const;
    void Advance(Record& r, float dt);
    void Begin(Record& r);
    void Apply(Record& r, double position, bool finished);
    void Finish(Record& r, bool complete, bool targetGone);
    void BuildShake(Record& r);
    void Release(Record& r);

    World& world_;
    uint32_t serial_ = 0;
    Random random_;
    std::vector<std::unique_ptr<Record>> records_;  // stable addresses; slot = index
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;                  // slots in creation order
    bool advancing_ = false;
};

}  // namespace engine::tween
