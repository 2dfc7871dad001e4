#pragma once
// Footprint controllers: after a character leaves a paint puddle, they place a coloured
// footprint every 0.8 units it walks on land. Footprints keep their full colour at first,
// thin out with the cube of the elapsed fraction of stickDuration (alpha 1 - k^3, k =
// min(time / stickDuration, 1), 8 bits per channel rounded half to even) and are fully
// transparent from stickDuration on; each lives fadeDuration seconds. The timer runs from
// Show, also while the character stands still. The controller switches itself off (and
// hides the footprints still alive) when the character is not on land (water) or once
// stickDuration + fadeDuration + 0.25 s have passed.
//
// FootStepParticleController reads a hider, FootStepParticleControllerSeeker the seeker;
// both sit on the character's object and start disabled, their particle objects inactive.
//
//   controller.Show(puddle.color, puddle.stickDuration, puddle.fadeDuration);  // leaving paint
//   controller.StopSpawning();                                                  // inside paint
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine::fx { class ParticleSystem; }
class Hider;

// A colour in 8 bits per channel.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Color32&, const Color32&) = default;
    // Each channel clamped to [0, 1], times 255, rounded half to even; NaN reads as 0.
    static Color32 From(const engine::Vec4& color);
    engine::Vec4 ToVec4() const { return engine::Vec4(r, g, b, a) / 255.0f; }
};

class FootStepParticleControllerBase : public engine::Component {
public:
    // Distance between footprints (units, three-dimensional), shared by every controller.
    static inline float spawnFootStepDistanceThreshold = 0.8f;
    // Seconds the controller stays on after stickDuration + fadeDuration.
    static constexpr float kExtraSeconds = 0.25f;
    // Splats go with footprints while k is below this.
    static constexpr float kSplatUntil = 0.5f;

    // One particle per footprint (flat decals); one splash per early footprint.
    engine::Ref<engine::fx::ParticleSystem> particleSystemFootStep;
    engine::Ref<engine::fx::ParticleSystem> particleSystemFootSplat;
    // Where the last footprint was placed (world).
    engine::Vec3 previousPosition{0.0f};
    // From the puddle last left (seconds, colour).
    float stickDuration = 3.0f;
    float fadeDuration = 5.0f;
    engine::Vec4 color{1.0f};
    // Seconds since Show.
    float time = 0.0f;
    // stickDuration + fadeDuration + 0.25.
    float totalDuration = 0.0f;
    // Footprints are placed only while set.
    bool canSpawn = false;

    // Enables the controller, sets canSpawn, starts from the current position with time 0,
    // stores colour and durations, activates and plays both particle systems. Walking
    // through another puddle restarts everything with that puddle's values.
    void Show(const engine::Vec4& color, float stickDuration, float fadeDuration);
    // Clears canSpawn (the character is inside paint).
    void StopSpawning() { canSpawn = false; }

    // The footprint colour `time` seconds after Show; a stickDuration of 0 or less is
    // transparent at once.
    static Color32 FootprintColor(const engine::Vec4& color, float time, float stickDuration);

    void Update() override;

protected:
    // The character's on-land flag; false when the character is gone.
    virtual bool IsOnLand() const = 0;

private:
    // Disables the controller, stops both particle systems and deactivates their objects.
    void Hide();
};

class FootStepParticleController : public FootStepParticleControllerBase {
public:
    engine::Ref<Hider> hider;

protected:
    bool IsOnLand() const override;
};
