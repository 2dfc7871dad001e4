/*
 * Renders short sounds from lists of notes and keeps clips in a library by name. Render adds every
 * note into one float buffer and then soft-clips the sum. The library holds one clip per name, and
 * a lookup that fails is logged once for that name.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"

namespace engine::audio {

namespace synth {

// Equal temperament around note 69 at 440 Hz: 12 notes up doubles the frequency, so 81 gives 880
// and 57 gives 220.
float Midi(int note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

std::shared_ptr<AudioClip> Render(std::string name, const std::vector<Note>& notes, float seconds, int sampleRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    // Zero or negative seconds means the clip lasts until the latest note end; a positive value
    // cuts off whatever runs past it.
    if (seconds <= 0.0f)
        for (const Note& n : notes) seconds = std::max(seconds, n.startSeconds + n.seconds);
    clip->samples.assign(static_cast<size_t>(std::ceil(seconds * sampleRate)), 0.0f);
    uint32_t noise = 0x9e3779b9u;  // fixed seed: the same clip every run
    const float dt = 1.0f / sampleRate;
    for (const Note& n : notes) {
        size_t first = static_cast<size_t>(n.startSeconds * sampleRate);
        size_t count = static_cast<size_t>(n.seconds * sampleRate);
        float phase = 0.0f;
        for (size_t i = 0; i < count && first + i < clip->samples.size(); ++i) {
            float t = i * dt;
            float u = n.seconds > 0 ? t / n.seconds : 0.0f;
            float f = n.endFrequency > 0.0f ? n.frequency + (n.endFrequency - n.frequency) * u : n.frequency;
            // Vibrato sways the pitch by 2 percent either way, so 440 Hz moves between 431.2 and
            // 448.8.
            if (n.vibratoHz > 0.0f) f *= 1.0f + 0.02f * std::sin(math::kTwoPi * n.vibratoHz * t);
            // Phase is accumulated per sample and wrapped to 0..1, so a glide or vibrato changes
            // pitch without a jump in the wave.
            phase += f * dt;
            phase -= std::floor(phase);
            float v = 0.0f;
            switch (n.wave) {
                case Wave::Sine: v = std::sin(math::kTwoPi * phase); break;
                case Wave::Square: v = phase < 0.5f ? 0.6f : -0.6f; break;
                case Wave::Triangle: v = 4.0f * std::fabs(phase - 0.5f) - 1.0f; break;
                case Wave::Saw: v = 2.0f * phase - 1.0f; break;
                case Wave::Noise:
                    // A xorshift step. Its state must not be zero, or it would stay zero, and it
                    // carries over between notes so that they do not repeat the same noise.
                    noise ^= noise << 13;
                    noise ^= noise >> 17;
                    noise ^= noise << 5;
                    v = static_cast<float>(noise) / 2147483648.0f - 1.0f;
                    break;
            }
            float env = 1.0f;
            if (n.attack > 0.0f && t < n.attack) env = t / n.attack;
            float left = n.seconds - t;
            // Taking the smaller ramp handles overlap: a 0.1 s note with attack and release of
            // 0.08 s peaks at 0.625 halfway through.
            if (n.release > 0.0f && left < n.release) env = std::min(env, left / n.release);
            clip->samples[first + i] += v * env * n.volume;
        }
    }
    // Overlapping notes can sum past full scale; tanh bends a sum of 2 down to about 0.96.
    for (float& s : clip->samples) s = std::tanh(s);  // soft clip
    return clip;
}

}  // namespace synth

std::shared_ptr<const AudioClip> AudioClipLibrary::Get(std::string_view name) const {
    for (auto& c : clips_)
        if (c.name == name) return c.clip;
    std::string n(name);
    // Remembering the name keeps a lookup repeated every frame from flooding the log.
    if (std::find(warned_.begin(), warned_.end(), n) == warned_.end()) {
        warned_.push_back(n);
        std::string known;
        for (const auto& c : clips_) known += (known.empty() ? "" : ", ") + c.name;
        Log::Warn("Audio: no clip named '{}'; known clips: {}", n, known);
    }
    return nullptr;
}

bool AudioClipLibrary::Has(std::string_view name) const {
    return std::any_of(clips_.begin(), clips_.end(), [&](const Entry& c) { return c.name == name; });
}

void AudioClipLibrary::Register(std::shared_ptr<const AudioClip> clip) {
    if (!clip || clip->name.empty()) {
        Log::Warn("Audio: Register needs a clip with a name; ignored");
        return;
    }
    // A clip of the same name is replaced in place; whoever already holds the old shared pointer
    // keeps the old clip.
    for (auto& c : clips_)
        if (c.name == clip->name) {
            c.clip = std::move(clip);
            return;
        }
    std::string name = clip->name;
    clips_.push_back({std::move(name), std::move(clip)});
}

std::vector<std::string> AudioClipLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& c : clips_) out.push_back(c.name);
    return out;
}

}  // namespace engine::audio
