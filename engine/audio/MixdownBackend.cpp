// The mixdown back end: no device; every voice is mixed into one mono buffer as real time
// passes (Advance), so a run's sound can be written to a WAV file and measured.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/WavFile.h"

namespace engine::audio {

namespace {

class MixdownBackend : public AudioBackend {
public:
    bool isDevice() const override { return false; }
    uint64_t Start(const std::shared_ptr<const AudioClip>& clip, float gain, bool loop) override {
        // An empty clip gets no voice: 0 means not started, and real ids begin at 1. A looping
        // voice with no samples would make Advance read past the end of the clip.
        if (clip->samples.empty()) return 0;
        voices_.list.push_back({++lastId_, clip, 0.0, gain, loop});
        return lastId_;
    }
    void SetGain(uint64_t voice, float gain) override {
        for (V& v : voices_.list)
            if (v.id == voice) v.gain = gain;
    }
    void Stop(uint64_t voice) override { voices_.Remove(voice); }
    bool IsPlaying(uint64_t voice) const override { return voices_.Has(voice); }
    void Advance(float seconds) override {
        // Whole samples are mixed now and the fraction is kept, so rounding does not shorten the
        // sound over many frames. With 0.01 s a frame, 220.5 samples are due: 220 are mixed and
        // 0.5 stays, so the next frame has 221 due.
        due_ += seconds * kMixdownRate;
        const auto count = static_cast<size_t>(due_);
        due_ -= static_cast<double>(count);
        const size_t first = mix_.size();
        mix_.resize(first + count, 0.0f);
        auto& list = voices_.list;
        for (V& v : list) {
            const auto& s = v.clip->samples;
            // Clip samples per mix sample: a 44100 Hz clip steps by 2 and skips every other
            // sample, an 11025 Hz one steps by 0.5 and uses each sample twice. There is no
            // interpolation.
            const double step = static_cast<double>(v.clip->sampleRate) / kMixdownRate;
            for (size_t i = 0; i < count; ++i) {
                auto at = static_cast<size_t>(v.position);
                if (at >= s.size()) {
                    if (!v.loop) break;
                    // The overshoot is kept instead of going back to 0, so a loop whose step is
                    // not a whole number stays in time.
                    v.position -= static_cast<double>(s.size());
                    at = static_cast<size_t>(v.position);
                }
                mix_[first + i] += s[at] * v.gain * kMixHeadroom;
                v.position += step;
            }
        }
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](const V& v) { return !v.loop && v.position >= v.clip->samples.size(); }),
                   list.end());
    }
    const std::vector<float>* mixdown() const override { return &mix_; }

private:
    struct V {
        uint64_t id;
        std::shared_ptr<const AudioClip> clip;
        double position;  // in the clip's samples
        float gain;
        bool loop;
    };
    VoicesById<V> voices_;
    std::vector<float> mix_;
    double due_ = 0.0;  // samples owed to the mix (fractions carried over)
    uint64_t lastId_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeMixdownBackend() { return std::make_unique<MixdownBackend>(); }

bool WriteWavFile(const std::string& path, const std::vector<float>& samples, int sampleRate, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    // Bytes are written low first, as WAV needs, whatever the byte order of the machine.
    auto u32 = [&](uint32_t v) {
        const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [&](uint16_t v) {
        const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size counts all that follows this field: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36, plus the samples.
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(sampleRate));
    u32(static_cast<uint32_t>(sampleRate) * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    // The mix is a plain sum of voices and can pass 1, so samples are clamped before the cast to
    // 16 bits: 1.5 is written as 32767 and -1.0 as -32767.
    for (float s : samples) u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    const bool ok = std::fclose(f) == 0;
    if (!ok && error) *error = "cannot write " + path;
    return ok;
}

}  // namespace engine::audio
