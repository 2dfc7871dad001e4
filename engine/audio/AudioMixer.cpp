/*
 * Converts between decibels and linear gain, and keeps one decibel value per group. SetFloat
 * validates and stores a value, then has the owning AudioSystem recompute the gains of playing
 * voices.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine::audio {

float DecibelsToGain(float decibels) {
    if (!(decibels > kSilentDecibels)) return 0.0f;  // also NaN
    // 0 dB gives 1, -20 dB gives 0.1, and anything above 20 dB is held at a gain of 10.
    return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

float GainToDecibels(float gain) {
    if (!(gain > 0.0f)) return kSilentDecibels;
    return std::clamp(20.0f * std::log10(gain), kSilentDecibels, kMaxDecibels);
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    float* target = parameter == "MusicVolume" ? &musicDb_ : parameter == "EffectVolume" ? &effectDb_ : nullptr;
    if (!target) {
        Log::Warn("AudioMixer: no exposed parameter '{}'; use \"MusicVolume\" or \"EffectVolume\"", parameter);
        return false;
    }
    // Checked before the clamp, which would let NaN through into the stored volume.
    if (std::isnan(decibels)) {
        Log::Warn("AudioMixer: {} set to NaN; ignored (decibels, -80 silent to 0 full)", parameter);
        return false;
    }
    *target = std::clamp(decibels, kSilentDecibels, kMaxDecibels);
    if (owner_) owner_->RefreshGains();
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    if (parameter == "MusicVolume") decibels = musicDb_;
    else if (parameter == "EffectVolume") decibels = effectDb_;
    else return false;
    return true;
}

}  // namespace engine::audio
