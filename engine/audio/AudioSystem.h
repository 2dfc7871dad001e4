#pragma once
// AudioSystem: the world's sound output: the mixer, the clip library, the back end and the
// voices playing. Back ends: SDL2_mixer (the audio device) and null (no device; voices end
// after their clip's length of real time). Every play is recorded in playLog() on either back
// end so tests and bots can see what was heard.
// Chosen when the system is made: AudioSystem::defaultBackend (Auto tries the device and
// falls back to null with a log line; Null never opens it; Mixdown renders the mix into
// memory, mixdown(), for tests and WAV files). SelectBackend switches later.
// Music is ducked under effects: while an effect plays, the Music group's sounds get
// musicDucking of their gain (reached within about 0.1 s, released over about 0.4 s).
// Each frame (EndOfFrame phase) finished voices are dropped and gains refreshed.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine::audio {

class AudioSource;
class AudioBackend;

enum class AudioBackendKind : uint8_t { Auto, Null, Mixdown };

struct PlayRecord {
    std::string clip;
    MixerGroup group = MixerGroup::Effects;
    float gain = 0.0f;  // heard gain at the start (source volume x scale x group gain)
    bool loop = false;
    bool oneShot = false;
    std::string source;       // the source's object name, empty for PlaySound
    uint64_t frame = 0;       // frame number when it started
};

class AudioSystem : public engine::WorldSystem {
public:
    // The back end new systems pick (Auto by default; headless runs and tests set Null).
    static inline AudioBackendKind defaultBackend = AudioBackendKind::Auto;

    explicit AudioSystem(World& world);
    ~AudioSystem() override;
    static AudioSystem& Of(World& world) { return world.GetSystem<AudioSystem>(); }

    AudioMixer& mixer() { return mixer_; }
    AudioClipLibrary& clips() { return clips_; }
    // True when sounds go to the audio device.
    bool isDevice() const;
    // The mixdown back end's sound so far (mono float, kMixdownRate of WavFile.h), nullptr
    // with another back end.
    const std::vector<float>* mixdown() const;
    // Gain factor of music while an effect plays (1: no ducking).
    float musicDucking = 0.5f;
    // Stops every voice and switches back end (Auto opens the device, or falls back to null).
    void SelectBackend(AudioBackendKind kind);

    // Plays a clip on a group without a source (menus, ad pauses). Returns the voice, 0 if not
    // played. gain is multiplied by the group's gain.
    uint64_t PlaySound(const std::shared_ptr<const AudioClip>& clip, MixerGroup group, float gain = 1.0f,
                       bool loop = false);
    void StopVoice(uint64_t voice);
    bool IsVoicePlaying(uint64_t voice) const;
    int activeVoiceCount() const { return static_cast<int>(voices_.size()); }

    // The most recent plays (up to 512, oldest first) and how often each clip was played.
    const std::vector<PlayRecord>& playLog() const { return log_; }
    int PlayCount(std::string_view clip) const;
    void ClearPlayLog();

    void RunPhase(FramePhase phase, World& world) override;

private:
    friend class AudioSource;
    friend class AudioMixer;

    struct Voice {
        uint64_t id;
        Ref<AudioSource> source;  // empty for PlaySound
        bool hasSource;
        MixerGroup group;
        float scale;              // volumeScale or PlaySound gain
        float appliedGain;
    };

    uint64_t Start(AudioSource* source, const std::shared_ptr<const AudioClip>& clip, MixerGroup group, float scale,
                   bool loop, bool oneShot);
    void StopSourceVoices(const AudioSource& source);
    float GainOf(const Voice& v) const;
    void RefreshGains();
    void StopAll();

    World& world_;
    AudioMixer mixer_;
    AudioClipLibrary clips_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Voice> voices_;
    std::vector<PlayRecord> log_;
    std::map<std::string, int, std::less<>> playCounts_;
    float duck_ = 1.0f;  // the music's ducking factor now
};

}  // namespace engine::audio
