#pragma once
// AudioMixer: the two output groups every sound goes through, each with a volume parameter
// exposed in decibels: group Music has "MusicVolume", group Effects has "EffectVolume".
// 0 dB is full volume, -80 dB (or lower) silent; values are kept within -80..20 dB.
// One mixer per world, owned by the AudioSystem; a change applies at once to playing sounds.
#include <cstdint>
#include <string_view>

namespace engine::audio {

class AudioSystem;

enum class MixerGroup : uint8_t { Effects, Music };

inline constexpr float kSilentDecibels = -80.0f;
inline constexpr float kMaxDecibels = 20.0f;

// 10^(dB / 20), and exactly 0 at -80 dB or below.
float DecibelsToGain(float decibels);
// 20 log10(gain), -80 for a gain of 0 or less.
float GainToDecibels(float gain);

class AudioMixer {
public:
    // Sets an exposed parameter ("MusicVolume" or "EffectVolume") in decibels. False (and a log
    // line naming the parameters) for an unknown name or a value that is not a number.
    bool SetFloat(std::string_view parameter, float decibels);
    // Reads an exposed parameter; false for an unknown name (value untouched).
    bool GetFloat(std::string_view parameter, float& decibels) const;

    float decibels(MixerGroup group) const { return group == MixerGroup::Music ? musicDb_ : effectDb_; }
    // Linear gain of the group (0..10).
    float GroupGain(MixerGroup group) const { return DecibelsToGain(decibels(group)); }

private:
    friend class AudioSystem;
    explicit AudioMixer(AudioSystem* owner) : owner_(owner) {}
    AudioSystem* owner_;
    float musicDb_ = 0.0f;
    float effectDb_ = 0.0f;
};

}  // namespace engine::audio
