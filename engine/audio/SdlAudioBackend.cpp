// The SDL2_mixer back end. The device is process-wide: it is opened by the first back end and
// closed with the last, so several worlds (tests) can share it. Clips are converted to the
// device's format once and cached until the device closes.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"

namespace engine::audio {

namespace {

constexpr int kChannels = 32;

struct CachedChunk {
    std::shared_ptr<const AudioClip> clip;  // keeps the key alive
    Mix_Chunk* chunk = nullptr;
    // Owned here, not by the chunk: Mix_QuickLoad_RAW only points at it, so Close frees it as well
    // as the chunk.
    Uint8* buffer = nullptr;
};

struct Device {
    int users = 0;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // Keyed by the clip's address. If an entry did not hold its clip, a new clip could get the
    // same address and be played with the old one's sound.
    std::map<const AudioClip*, CachedChunk> chunks;
    uint32_t generation[kChannels]{};  // bumped at every start on a channel

    bool Open() {
        if (users > 0) {
            ++users;
            return true;
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Info("Audio: SDL audio could not start: {}", SDL_GetError());
            return false;
        }
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            Log::Info("Audio: Mix_OpenAudio failed: {}", Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        // The device may have opened with other settings than asked for; ChunkFor converts to what
        // is read back here.
        Mix_QuerySpec(&frequency, &format, &channels);
        Mix_AllocateChannels(kChannels);
        users = 1;
        return true;
    }

    void Close() {
        if (users == 0 || --users > 0) return;
        // Playback is stopped before the chunks are freed, as the mixer could otherwise still be
        // reading their buffers.
        Mix_HaltChannel(-1);
        for (auto& [key, c] : chunks) {
            Mix_FreeChunk(c.chunk);
            SDL_free(c.buffer);
        }
        chunks.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
        auto it = chunks.find(clip.get());
        if (it != chunks.end()) return it->second.chunk;
        if (clip->samples.empty()) return nullptr;
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip->sampleRate, format, static_cast<Uint8>(channels),
                              frequency) < 0) {
            Log::Warn("Audio: cannot convert clip '{}': {}", clip->name, SDL_GetError());
            return nullptr;
        }
        cvt.len = static_cast<int>(clip->samples.size() * sizeof(float));
        // The conversion works in place and may grow the data, so the buffer has room for len_mult
        // times the input.
        cvt.buf = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(cvt.len) * cvt.len_mult));
        SDL_memcpy(cvt.buf, clip->samples.data(), static_cast<size_t>(cvt.len));
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
            Log::Warn("Audio: cannot convert clip '{}': {}", clip->name, SDL_GetError());
            SDL_free(cvt.buf);
            return nullptr;
        }
        // len_cvt holds the size only after a conversion; when none was needed the data is still
        // cvt.len bytes long.
        Mix_Chunk* chunk = Mix_QuickLoad_RAW(cvt.buf, static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len));
        if (!chunk) {
            SDL_free(cvt.buf);
            return nullptr;
        }
        chunks[clip.get()] = {clip, chunk, cvt.buf};
        return chunk;
    }
};

Device& TheDevice() {
    static Device device;
    return device;
}

// Voice id: generation in the high bits, channel + 1 in the low 8.
uint64_t MakeId(int channel, uint32_t generation) { return (static_cast<uint64_t>(generation) << 8) | (channel + 1); }
// Undoes MakeId: channel 3 at generation 5 gives id 5 * 256 + 4 = 1284, whose low byte 4 leads
// back to channel 3. An id of 0 gives channel -1.
int ChannelOf(uint64_t id) { return static_cast<int>(id & 0xff) - 1; }
uint32_t GenerationOf(uint64_t id) { return static_cast<uint32_t>(id >> 8); }

class SdlBackend : public AudioBackend {
public:
    ~SdlBackend() override { TheDevice().Close(); }
    bool isDevice() const override { return true; }

    uint64_t Start(const std::shared_ptr<const AudioClip>& clip, float gain, bool loop) override {
        Device& d = TheDevice();
        Mix_Chunk* chunk = d.ChunkFor(clip);
        if (!chunk) return 0;
        // -1 as channel takes the first free one; a loop count of -1 repeats without end and 0
        // plays once.
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 || channel >= kChannels) {
            Log::Debug("Audio: no free channel for '{}'", clip->name);
            return 0;
        }
        Mix_Volume(channel, ToMix(gain));
        // Raising the generation here makes ids of earlier sounds on this channel stale, so they
        // no longer pass Owns.
        return MakeId(channel, ++d.generation[channel]);
    }
    void SetGain(uint64_t voice, float gain) override {
        if (Owns(voice)) Mix_Volume(ChannelOf(voice), ToMix(gain));
    }
    void Stop(uint64_t voice) override {
        if (Owns(voice)) Mix_HaltChannel(ChannelOf(voice));
    }
    bool IsPlaying(uint64_t voice) const override { return Owns(voice) && Mix_Playing(ChannelOf(voice)) != 0; }

private:
    // Channels are reused, so a voice is accepted only while its channel has not been started
    // again. Without this, stopping a finished sound could cut off the one now playing there.
    static bool Owns(uint64_t voice) {
        int c = ChannelOf(voice);
        return voice != 0 && c >= 0 && c < kChannels && TheDevice().generation[c] == GenerationOf(voice);
    }
    static int ToMix(float gain) {
        return std::clamp(static_cast<int>(std::lround(gain * kMixHeadroom * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
    }
};

}  // namespace

// Open adds the user that the back end's destructor takes off again, so no object is made when it
// fails; otherwise Close would run without a matching Open.
std::unique_ptr<AudioBackend> MakeSdlBackend() {
    if (!TheDevice().Open()) return nullptr;
    return std::make_unique<SdlBackend>();
}

}  // namespace engine::audio
