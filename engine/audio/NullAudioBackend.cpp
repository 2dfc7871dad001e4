#include <algorithm>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine::audio {

namespace {

// Keeps voices by id and ends each after its clip's length of real time.
class NullBackend : public AudioBackend {
public:
    bool isDevice() const override { return false; }
    uint64_t Start(const std::shared_ptr<const AudioClip>& clip, float, bool loop) override {
        voices_.push_back({++lastId_, clip->length(), loop});
        return lastId_;
    }
    void SetGain(uint64_t, float) override {}
    void Stop(uint64_t voice) override {
        voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const V& v) { return v.id == voice; }),
                      voices_.end());
    }
    bool IsPlaying(uint64_t voice) const override {
        return std::any_of(voices_.begin(), voices_.end(), [&](const V& v) { return v.id == voice; });
    }
    void Advance(float seconds) override {
        for (V& v : voices_)
            if (!v.loop) v.remaining -= seconds;
        voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const V& v) { return v.remaining <= 0.0f; }),
                      voices_.end());
    }

private:
    struct V {
        uint64_t id;
        float remaining;  // seconds left (never counted down when looping)
        bool loop;
    };
    std::vector<V> voices_;
    uint64_t lastId_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeNullBackend() { return std::make_unique<NullBackend>(); }

}  // namespace engine::audio
