/*
 * Spawns particles, moves and ages them, and drops the dead ones. A system seeds its generator and
 * joins the ParticleSystemManager when created; the manager then calls Simulate in the Animation
 * phase while the system is active and enabled. Play and Stop set flags and cycle counters that
 * Simulate reads, so live particles keep moving after a plain Stop. Timed emission, bursts and
 * direct Emit calls all end in EmitOne, whose order of random draws decides what a seeded run
 * produces.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StateHasher.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystemManager.h"

namespace engine::fx {

namespace {

constexpr float kGravity = 9.81f;

// Calls fn on this system and, with children, on every system below it in active objects.
template <class Fn>
void ForEach(ParticleSystem& self, bool withChildren, Fn&& fn) {
    // The system itself is visited even if its object is inactive; below it, an inactive object
    // cuts off its whole branch.
    fn(self);
    if (!withChildren) return;
    struct Walk {
        static void Children(Transform& t, Fn& fn) {
            for (Transform* child : t.children()) {
                SceneObject& o = child->gameObject();
                if (!o.activeInHierarchy()) continue;
                for (const auto& c : o.components())
                    if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) fn(*ps);
                Children(*child, fn);
            }
        }
    };
    Walk::Children(self.transform(), fn);
}

}  // namespace

void ParticleSystem::OnCreate() {
    random_.SetSeed(randomSeed != 0 ? randomSeed : world().random().NextU64());
    world().GetSystem<ParticleSystemManager>().Register(*this);
    registered_ = true;
}

void ParticleSystem::OnDestroy() {
    if (!registered_) return;
    if (auto* m = world().FindSystem<ParticleSystemManager>()) m->Unregister(*this);
    registered_ = false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    // A hidden system shows nothing when it comes back.
    playing_ = emitting_ = false;
    particles_.clear();
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(*this, withChildren, [](ParticleSystem& ps) {
        // A one-shot that has finished emitting but still has live particles is playing_ without
        // emitting_, so it passes this test and starts a new cycle.
        if (ps.playing_ && ps.emitting_) return;
        ps.playing_ = ps.emitting_ = true;
        ps.time_ = 0.0f;
        ps.emitCarry_ = 0.0f;
        ps.burstFired_.assign(ps.bursts.size(), 0);
    });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForEach(*this, withChildren, [behavior](ParticleSystem& ps) {
        ps.playing_ = ps.emitting_ = false;
        if (behavior == StopBehavior::StopEmittingAndClear) ps.particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(*this, withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    bool alive = false;
    ForEach(const_cast<ParticleSystem&>(*this), withChildren,
            [&alive](ParticleSystem& ps) { alive = alive || ps.playing_ || !ps.particles_.empty(); });
    return alive;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne(nullptr);
}

void ParticleSystem::Emit(const EmitParams& params, int count) {
    for (int i = 0; i < count; ++i) EmitOne(&params);
}

void ParticleSystem::EmitOne(const EmitParams* params) {
    // A full system returns before drawing random numbers, so maxParticles also affects the random
    // sequence.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    // Shape: a point and a direction in the object's space.
    Vec3 pos{0.0f}, dir{0.0f, 1.0f, 0.0f};
    switch (shape) {
        case EmitShape::Point: break;
        case EmitShape::Sphere:
        case EmitShape::Hemisphere: {
            Vec3 r = random_.InsideUnitSphere();
            if (shape == EmitShape::Hemisphere) r.y = std::fabs(r.y);
            float len = glm::length(r);
            // With r = (0, 0.5, 0) and shapeRadius 2 the particle starts at (0, 1, 0) heading
            // along +Y; radius 0 still gives varied directions.
            dir = len > 1e-5f ? r / len : Vec3(0, 1, 0);
            pos = r * shapeRadius;
            break;
        }
        case EmitShape::Cone: {
            float a = glm::radians(random_.Range(0.0f, std::clamp(coneAngle, 0.0f, 90.0f)));
            float turn = glm::radians(random_.Range(0.0f, 360.0f));
            dir = {std::sin(a) * std::cos(turn), std::cos(a), std::sin(a) * std::sin(turn)};
            Vec2 d = random_.InsideUnitCircle() * shapeRadius;
            pos = {d.x, 0.0f, d.y};
            break;
        }
        case EmitShape::Circle: {
            float turn = glm::radians(random_.Range(0.0f, 360.0f));
            dir = {std::cos(turn), 0.0f, std::sin(turn)};
            // The square root spreads points evenly over the area: a value of 0.25 lands at half
            // the radius, which encloses a quarter of the disc.
            pos = dir * shapeRadius * std::sqrt(random_.value());
            break;
        }
    }
    if (simulationSpace == SimulationSpace::World) {
        pos = transform().TransformPoint(pos);
        dir = transform().TransformDirection(dir);
    }
    float speed = random_.Range(startSpeed.min, startSpeed.max);
    // Overrides are used as given, without the transform above. Shape and speed are drawn even
    // when overridden, whereas an overridden lifetime, size, colour or rotation skips its draw.
    p.position = params && params->position ? *params->position : pos;
    p.velocity = params && params->velocity ? *params->velocity : dir * speed;
    p.startLifetime = params && params->startLifetime ? *params->startLifetime
                                                      : random_.Range(startLifetime.min, startLifetime.max);
    p.remainingLifetime = p.startLifetime;
    p.startSize = params && params->startSize ? *params->startSize : random_.Range(startSize.min, startSize.max);
    p.size = p.startSize;
    p.startColor = params && params->startColor ? *params->startColor
                                                : glm::mix(startColor, startColor2, random_.value());
    p.color = p.startColor;
    if (params && params->rotation3D) {
        p.rotation3D = *params->rotation3D;
    } else {
        p.rotation3D = renderMode == ParticleRenderMode::Decal ? decalRotation : Vec3(0.0f);
        p.rotation3D.z += random_.Range(startRotation.min, startRotation.max);
    }
    p.angularVelocity = random_.Range(startAngularVelocity.min, startAngularVelocity.max);
    // Written as a negation so that NaN is refused too; Simulate divides by startLifetime.
    if (!(p.startLifetime > 0.0f)) return;  // a particle with no life is never seen
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0.0f) return;
    // Nothing alive and nothing to emit (most systems wait for their next Play): done.
    if (particles_.empty() && !emitting_) {
        playing_ = false;
        return;
    }
    // Age and move what is alive.
    Vec3 gravity{0.0f, -kGravity * gravityModifier, 0.0f};
    // Gravity is a world direction, so a local system needs it in object space for particles of a
    // tilted object to fall straight down.
    if (simulationSpace == SimulationSpace::Local && gravityModifier != 0.0f)
        gravity = transform().InverseTransformDirection(gravity);
    // Drag 2 with dt 0.1 keeps 0.8 of the velocity; the floor at 0 stops a large step from
    // reversing it.
    float keep = std::max(0.0f, 1.0f - drag * dt);
    size_t alive = 0;
    // Survivors are packed to the front in their old order; alive never passes i, so no unread
    // particle is overwritten.
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0.0f) continue;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation3D.z += p.angularVelocity * dt;
        // Runs from 0 at birth toward 1 at death: lifetime 2 with 0.5 left gives 0.75, so endSize
        // 0 leaves a quarter of the size.
        float t = 1.0f - p.remainingLifetime / p.startLifetime;
        p.size = p.startSize * math::Lerp(1.0f, endSize, t);
        p.color = p.startColor * glm::mix(Color(1.0f), endColor, t);
        particles_[alive++] = p;
    }
    particles_.resize(alive);

    if (emitting_) {
        time_ += dt;
        // The fraction is carried over: rate 10 with dt 0.25 makes 2.5, so 2 are emitted now and 3
        // in the next such step.
        emitCarry_ += std::max(rateOverTime, 0.0f) * dt;
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= n;
        Emit(n);
        auto fireBursts = [this](float upTo) {
            if (burstFired_.size() != bursts.size()) burstFired_.resize(bursts.size(), 0);
            // One step can fire several cycles: with time 0.5, interval 0.1 and 3 cycles, reaching
            // 0.65 fires those due at 0.5 and 0.6.
            for (size_t b = 0; b < bursts.size(); ++b)
                while (burstFired_[b] < bursts[b].cycles &&
                       upTo >= bursts[b].time + burstFired_[b] * std::max(bursts[b].interval, 0.0f)) {
                    Emit(bursts[b].count);
                    ++burstFired_[b];
                }
        };
        // This must come before the wrap below, which resets the counters; bursts timed after
        // duration don't fire.
        fireBursts(std::min(time_, duration));
        if (time_ >= duration) {
            if (looping && duration > 0.0f) {
                // With duration 1, time 1.05 becomes 0.05, and the second fireBursts call covers
                // that start of the new cycle.
                time_ = std::fmod(time_, duration);
                std::fill(burstFired_.begin(), burstFired_.end(), 0);
                fireBursts(time_);
            } else {
                time_ = duration;
                emitting_ = false;
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::AppendStateHash(StateHasher& hasher) const {
    hasher.Add(static_cast<int>(particles_.size()));
    hasher.Add(time_);
    for (const Particle& p : particles_) {
        hasher.Add(p.position);
        hasher.Add(p.remainingLifetime);
    }
}

}  // namespace engine::fx
