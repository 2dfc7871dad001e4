#pragma once
// AudioClip: a sound held in memory as mono float samples, and the library of named clips.
// The game needs no sound files: the built-in clips are synthesised from small tone and
// noise generators, each the first time it is fetched (once per process).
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

// Names of the built-in clips.
namespace clips {
inline constexpr const char* kCoin = "coin";
inline constexpr const char* kCatch = "catch";
inline constexpr const char* kRescue = "rescue";
inline constexpr const char* kCountdownTick = "countdown_tick";
inline constexpr const char* kTenSeconds = "ten_seconds";
inline constexpr const char* kWin = "win";
inline constexpr const char* kLose = "lose";
inline constexpr const char* kButtonClick = "button_click";
inline constexpr const char* kFootstep = "footstep";
inline constexpr const char* kMusic = "music";  // a short cheerful loop (8 s, seamless)
inline constexpr const char* kCountdownGo = "countdown_go";
inline constexpr const char* kHuntStart = "hunt_start";
inline constexpr const char* kRewardCatch = "reward_catch";
inline constexpr const char* kRewardRescue = "reward_rescue";
inline constexpr const char* kConfetti = "confetti";
inline constexpr const char* kUnlock = "unlock";
}  // namespace clips

// Named clips: the built-in ones plus any registered. Lookups are by exact name.
class AudioClipLibrary {
public:
    AudioClipLibrary();  // holds the built-in clips
    // The clip, or nullptr (logged once per name, with the names it knows).
    std::shared_ptr<const AudioClip> Get(std::string_view name) const;
    bool Has(std::string_view name) const;
    // Adds or replaces a clip under its name.
    void Register(std::shared_ptr<const AudioClip> clip);
    std::vector<std::string> names() const;

private:
    struct Entry {
        std::string name;
        mutable std::shared_ptr<const AudioClip> clip;  // null until a built-in is first fetched
        int builtin = -1;                                // its recipe, for built-ins
    };
    std::vector<Entry> clips_;
    mutable std::vector<std::string> warned_;
};

// Every built-in clip (all synthesised now if not yet), made once per process and shared.
const std::vector<std::shared_ptr<const AudioClip>>& BuiltinClips();

// Small generators the built-in clips are made of (exposed for custom clips).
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
