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
        voices_.list.push_back({++lastId_, clip->length(), loop});
        return lastId_;
    }
    void SetGain(uint64_t, float) override {}
    void Stop(uint64_t voice) override { voices_.Remove(voice); }
    bool IsPlaying(uint64_t voice) const override { return voices_.Has(voice); }
    void Advance(float seconds) override {
        auto& list = voices_.list;
        for (V& v : list)
            if (!v.loop) v.remaining -= seconds;
        list.erase(std::remove_if(list.begin(), list.end(), [](const V& v) { return v.remaining <= 0.0f; }), list.end());
    }

private:
    struct V {
        uint64_t id;
        float remaining;  // seconds left (never counted down when looping)
        bool loop;
    };
    VoicesById<V> voices_;
    uint64_t lastId_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeNullBackend() { return std::make_unique<NullBackend>(); }

}  // namespace engine::audio
