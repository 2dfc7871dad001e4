#pragma once
// AudioClip: a sound held in memory as mono float samples, the library of named clips, and
// small tone and noise generators (synth) that make clips without sound files.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::audio {

struct AudioClip {
    std::string name;
    int sampleRate = 22050;      // samples per second
    std::vector<float> samples;  // mono, -1..1
    // Seconds of sound.
    float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

// Named clips, as registered (each world's AudioSystem has one, empty at first; a game
// registers the clips it wants found by name). Lookups are by exact name.
class AudioClipLibrary {
public:
    // The clip, or nullptr (logged once per name, with the names it knows).
    std::shared_ptr<const AudioClip> Get(std::string_view name) const;
    bool Has(std::string_view name) const;
    // Adds or replaces a clip under its name.
    void Register(std::shared_ptr<const AudioClip> clip);
    std::vector<std::string> names() const;

private:
    struct Entry {
        std::string name;
        std::shared_ptr<const AudioClip> clip;
    };
    std::vector<Entry> clips_;
    mutable std::vector<std::string> warned_;
};

// Small tone and noise generators to make clips from.
namespace synth {
enum class Wave : uint8_t { Sine, Square, Triangle, Saw, Noise };
struct Note {
    float startSeconds = 0.0f;
    float seconds = 0.1f;
    float frequency = 440.0f;     // Hz at the start
    float endFrequency = 0.0f;    // Hz at the end (0: no sweep)
    Wave wave = Wave::Sine;
    float volume = 0.5f;          // peak, 0..1
    float attack = 0.005f;        // seconds of fade-in
    float release = 0.05f;        // seconds of fade-out at the end
    float vibratoHz = 0.0f;       // 0: none
};
// Mixes the notes into a clip of the given length (0: up to the last note's end), clipped
// softly to -1..1. Noise is deterministic (a fixed-seed generator per clip).
std::shared_ptr<AudioClip> Render(std::string name, const std::vector<Note>& notes, float seconds = 0.0f,
                                  int sampleRate = 22050);
// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float Midi(int note);
}  // namespace synth

}  // namespace engine::audio
