#pragma once
// CageEffect: the cage around a caught hider. Play shows the cage and the text effect, plays
// the smoke and the caught sound, and plays the text effect again 3 s later unless Stop comes
// first; Stop hides them and plays the freed effect and sound. Every reference may be empty.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"

namespace engine {
class SceneObject;
namespace fx { class ParticleSystem; }
namespace audio { class AudioSource; }
}  // namespace engine

class CageEffect : public engine::Component {
public:
    engine::Ref<engine::SceneObject> cageMeshObject;
    engine::Ref<engine::fx::ParticleSystem> particleSmoke;
    engine::Ref<engine::fx::ParticleSystem> particleText;
    engine::Ref<engine::fx::ParticleSystem> particleRecure;  // spelled so
    engine::Ref<engine::audio::AudioSource> audioSourceCaught;
    engine::Ref<engine::audio::AudioSource> audioSourceRescued;

    // Delay of the second play of the text effect after Play (seconds).
    static constexpr float kTextDelay = 3.0f;

    void Play();
    void Stop();
    // Timed sequence: waits `delay` seconds, then plays `particle`.
    engine::Sequence PlayParticleDelay(engine::Ref<engine::fx::ParticleSystem> particle, float delay);

private:
    engine::SequenceHandle textSequence_;
};
