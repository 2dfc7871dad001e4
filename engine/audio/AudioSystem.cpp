/*
 * Keeps the list of playing voices and drives one back end with it. Plays from sources and from
 * PlaySound meet in Start, which works out the gain, hands the clip to the back end and records
 * the play. At the end of a frame RunPhase moves the back end on, drops ended voices, eases the
 * music ducking and pushes changed gains. A voice id of 0 means no voice. The constructor leaves a
 * back end in place, which is why playing code uses it unchecked.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"

namespace engine::audio {

namespace {
constexpr size_t kLogLimit = 512;
}

AudioSystem::AudioSystem(World& world) : world_(world), mixer_(this) {
    world.Subscribe(FramePhase::EndOfFrame, *this);
    SelectBackend(defaultBackend);
}

AudioSystem::~AudioSystem() { StopAll(); }

bool AudioSystem::isDevice() const { return backend_ && backend_->isDevice(); }

const std::vector<float>* AudioSystem::mixdown() const { return backend_ ? backend_->mixdown() : nullptr; }

void AudioSystem::SelectBackend(AudioBackendKind kind) {
    // Voices must end while the back end that issued their ids still exists.
    StopAll();
    backend_.reset();
    if (kind == AudioBackendKind::Mixdown) backend_ = MakeMixdownBackend();
    if (kind == AudioBackendKind::Auto) {
        backend_ = MakeSdlBackend();
        if (!backend_) Log::Info("Audio: no audio device; sounds are recorded but not heard");
    }
    // Reached for Null, and whenever the chosen back end could not be made.
    if (!backend_) backend_ = MakeNullBackend();
}

void AudioSystem::StopAll() {
    if (backend_)
        for (const Voice& v : voices_) backend_->Stop(v.id);
    voices_.clear();
}

float AudioSystem::GainOf(const Voice& v) const {
    float g = v.scale * mixer_.GroupGain(v.group);
    if (v.group == MixerGroup::Music) g *= duck_;
    if (AudioSource* s = v.source.get()) g *= s->mute ? 0.0f : std::clamp(s->volume, 0.0f, 1.0f);
    return g;
}

uint64_t AudioSystem::Start(AudioSource* source, const std::shared_ptr<const AudioClip>& clip, MixerGroup group,
                            float scale, bool loop, bool oneShot) {
    if (!clip) return 0;
    Voice v{0, Ref<AudioSource>(source), source != nullptr, group, std::max(scale, 0.0f), 0.0f};
    v.appliedGain = GainOf(v);
    v.id = backend_->Start(clip, v.appliedGain, loop);

    // Drops the older half in one go: at 512 records 256 are removed and the new one makes 257.
    // playCounts_ is not cut, so a count can exceed what the log shows.
    if (log_.size() >= kLogLimit) log_.erase(log_.begin(), log_.begin() + kLogLimit / 2);
    log_.push_back({clip->name, group, v.appliedGain, loop, oneShot, source ? source->gameObject().name() : "",
                    world_.time().frameCount});
    auto it = playCounts_.find(clip->name);
    if (it == playCounts_.end()) playCounts_.emplace(clip->name, 1);
    else ++it->second;

    // A play the back end gave no id is logged and counted above but holds no voice.
    if (v.id != 0) voices_.push_back(v);
    return v.id;
}

uint64_t AudioSystem::PlaySound(const std::shared_ptr<const AudioClip>& clip, MixerGroup group, float gain,
                                bool loop) {
    if (!clip) {
        Log::Warn("Audio: PlaySound without a clip; ignored");
        return 0;
    }
    return Start(nullptr, clip, group, gain, loop, false);
}

void AudioSystem::StopVoice(uint64_t voice) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
    if (it == voices_.end()) return;
    backend_->Stop(voice);
    voices_.erase(it);
}

bool AudioSystem::IsVoicePlaying(uint64_t voice) const {
    if (voice == 0) return false;
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
    return it != voices_.end() && backend_->IsPlaying(voice);
}

void AudioSystem::StopSourceVoices(const AudioSource& source) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->source.get() == &source) {
            backend_->Stop(it->id);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

void AudioSystem::RefreshGains() {
    for (Voice& v : voices_) {
        float g = GainOf(v);
        if (g != v.appliedGain) {
            v.appliedGain = g;
            backend_->SetGain(v.id, g);
        }
    }
}

int AudioSystem::PlayCount(std::string_view clip) const {
    auto it = playCounts_.find(clip);
    return it == playCounts_.end() ? 0 : it->second;
}

void AudioSystem::ClearPlayLog() {
    log_.clear();
    playCounts_.clear();
}

void AudioSystem::RunPhase(FramePhase phase, World& world) {
    if (phase != FramePhase::EndOfFrame) return;
    // Done first, so that voices ending in this step are dropped below.
    backend_->Advance(world.time().unscaledDeltaTime);
    // Drop finished voices and voices whose source went away without stopping them.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&](const Voice& v) {
                                     // hasSource tells a lost source from a PlaySound voice, which
                                     // never had one.
                                     bool orphan = v.hasSource && !v.source;
                                     if (!backend_->IsPlaying(v.id) || orphan) {
                                         backend_->Stop(v.id);
                                         return true;
                                     }
                                     return false;
                                 }),
                  voices_.end());
    // Duck the music while an effect plays: quickly down, slowly back up.
    const bool effect = std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.group == MixerGroup::Effects; });
    // Ended effects have already left the list, so they no longer hold the music down. Only the
    // group counts: a muted effect still ducks.
    const float target = effect ? std::clamp(musicDucking, 0.0f, 1.0f) : 1.0f;
    const float rate = target < duck_ ? 10.0f : 2.5f;  // per second
    duck_ += (target - duck_) * math::ClampedFactor(rate, world.time().unscaledDeltaTime);
    // Comes last so the new duck_ reaches the back end in this frame.
    RefreshGains();
}

}  // namespace engine::audio
