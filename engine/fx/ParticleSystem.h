#pragma once
// ParticleSystem: a component that emits, moves and ages small particles (puffs, drops,
// sparks, marks on the floor). Particles are drawn as camera-facing quads (Billboard) or as
// flat quads turned by their own 3D rotation (Decal: with rotation (90, 0, a) they lie on the
// floor, turned a degrees).
//
// Each frame (Animation phase, game time) a playing system emits rateOverTime particles per
// second and its bursts, for `duration` seconds (repeating when looping); every particle
// falls by gravityModifier x 9.81 units/s², shrinks or grows to endSize x its start size and
// is tinted toward endColor over its life, then dies. Local systems keep particles in the
// object's space (they move with it); World systems leave them where they were emitted.
// Randomness comes from a generator seeded once from the world's Random when the component
// is created (or from randomSeed), so runs with one seed are identical.
// On the GL renderer each system is one dynamic mesh (one draw); on the null back end nothing
// is drawn and the simulation still runs.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"

namespace engine::render {
class Mesh;
class Material;
}  // namespace engine::render

namespace engine::fx {

using Color = Vec4;

struct Range {
    float min = 1.0f;
    float max = 1.0f;
};

struct Burst {
    float time = 0.0f;  // seconds into the cycle
    int count = 10;
    int cycles = 1;     // times it fires
    float interval = 0.01f;  // seconds between cycles
};

enum class SimulationSpace : uint8_t { Local, World };
enum class EmitShape : uint8_t { Point, Sphere, Hemisphere, Cone, Circle };  // Cone/Hemisphere open along +Y
enum class ParticleRenderMode : uint8_t { Billboard, Decal };
enum class ParticleSprite : uint8_t { SoftDisc, Ring, Star, Square, Footprint, Drop };
enum class StopBehavior : uint8_t { StopEmitting, StopEmittingAndClear };

struct Particle {
    Vec3 position{0.0f};     // in the simulation space
    Vec3 velocity{0.0f};     // units per second, simulation space
    Vec3 rotation3D{0.0f};   // Euler degrees (Decal mode; z turns a billboard in the view plane)
    float angularVelocity = 0.0f;  // degrees per second about the quad's normal
    float startSize = 0.2f;
    float size = 0.2f;
    Color startColor{1.0f};
    Color color{1.0f};
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;
};

// Overrides for Emit; unset fields come from the system's own settings.
struct EmitParams {
    std::optional<Vec3> position{};    // simulation space (world for World systems)
    std::optional<Vec3> rotation3D{};  // Euler degrees
    std::optional<float> startLifetime{};
    std::optional<Color> startColor{};
    std::optional<float> startSize{};
    std::optional<Vec3> velocity{};
};

class ParticleSystem : public Component {
public:
    // Main.
    float duration = 1.0f;  // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;
    Range startLifetime{1.0f, 1.0f};  // seconds
    Range startSpeed{1.0f, 1.0f};     // units per second along the shape's direction
    Range startSize{0.2f, 0.2f};      // world units
    Color startColor{1.0f};
    Color startColor2{1.0f};          // each particle takes a random blend of the two
    Range startRotation{0.0f, 0.0f};  // degrees about the quad's normal
    Range startAngularVelocity{0.0f, 0.0f};
    Vec3 decalRotation{90.0f, 0.0f, 0.0f};  // default rotation3D for Decal particles (flat)
    float gravityModifier = 0.0f;
    float drag = 0.0f;  // fraction of the velocity lost per second (0..)
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 100;
    // Emission.
    float rateOverTime = 10.0f;  // particles per second
    std::vector<Burst> bursts;
    // Shape.
    EmitShape shape = EmitShape::Sphere;
    float shapeRadius = 0.0f;
    float coneAngle = 25.0f;  // degrees from +Y
    // Over lifetime.
    float endSize = 1.0f;      // size at death as a factor of the start size
    Color endColor{1.0f};      // tint at death (multiplies; alpha 0 fades out)
    // Rendering.
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    ParticleSprite sprite = ParticleSprite::SoftDisc;
    bool additive = false;
    // Seed of this system's generator; 0 draws one from the world's Random when created.
    uint64_t randomSeed = 0;

    // Starts emitting from the start of a cycle (a playing system continues). withChildren also
    // plays the systems on child objects.
    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lives, or vanish with StopEmittingAndClear.
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits count particles now from the shape (whether playing or not).
    void Emit(int count);
    // Emits count particles with the given overrides.
    void Emit(const EmitParams& params, int count = 1);
    // Playing (emitting or not yet stopped) or any particle still alive (children included).
    bool IsAlive(bool withChildren = true) const;
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> particles() const { return particles_; }
    // Seconds into the current cycle.
    float time() const { return time_; }

    // Advances by dt seconds (the system calls this every frame).
    void Simulate(float dt);

    void OnCreate() override;
    // Enabling plays (with playOnAwake); disabling stops and clears, so a hidden system
    // shows nothing when it comes back.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void AppendStateHash(StateHasher& hasher) const override;

    // Drawing state kept by the particle system manager (not for game code).
    std::shared_ptr<render::Mesh> drawMesh;
    std::shared_ptr<render::Material> drawMaterial;

private:
    void EmitOne(const EmitParams* params);
    void Kill(size_t index);

    std::vector<Particle> particles_;
    Random random_;
    float time_ = 0.0f;
    float emitCarry_ = 0.0f;
    std::vector<int> burstFired_;  // cycles fired per burst in this cycle
    bool playing_ = false;
    bool emitting_ = false;
    bool registered_ = false;
};

}  // namespace engine::fx
