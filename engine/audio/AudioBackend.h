#pragma once
// Internal: the interface the AudioSystem drives, and the two back ends.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

// Every voice reaches the output at this share of its gain. Voices add up: two loud effects
// at once over the music would pass full scale and clip; the headroom keeps the loudest
// moments below it. Both back ends that make sound apply it.
inline constexpr float kMixHeadroom = 0.7f;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual bool isDevice() const = 0;
    // A voice id (never 0), or 0 when it could not play.
    virtual uint64_t Start(const std::shared_ptr<const AudioClip>& clip, float gain, bool loop) = 0;
    virtual void SetGain(uint64_t voice, float gain) = 0;
    virtual void Stop(uint64_t voice) = 0;
    virtual bool IsPlaying(uint64_t voice) const = 0;
    // Real seconds passed (the null back end ends voices by it).
    virtual void Advance(float /*seconds*/) {}
    // The mixdown back end's rendered sound (mono, kMixdownRate); nullptr for the others.
    virtual const std::vector<float>* mixdown() const { return nullptr; }
};

// The voices of a back end without a device, each a struct with an `id`.
template <class V>
struct VoicesById {
    std::vector<V> list;
    void Remove(uint64_t id) {
        list.erase(std::remove_if(list.begin(), list.end(), [&](const V& v) { return v.id == id; }), list.end());
    }
    bool Has(uint64_t id) const {
        return std::any_of(list.begin(), list.end(), [&](const V& v) { return v.id == id; });
    }
};

std::unique_ptr<AudioBackend> MakeNullBackend();
// No device: every voice is mixed into one buffer as real time passes.
std::unique_ptr<AudioBackend> MakeMixdownBackend();
// Opens the audio device; nullptr (with the reason logged) when there is none.
std::unique_ptr<AudioBackend> MakeSdlBackend();

}  // namespace engine::audio
