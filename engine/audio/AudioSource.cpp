/*
 * Turns a component's clip and settings into voices of the world's AudioSystem, which does the
 * playing. Only the main clip's voice id is kept here; one-shots are started and forgotten, and
 * Stop finds them again through their source. The enable, disable and destroy hooks lead into the
 * same Play and Stop that callers use.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine::audio {

void AudioSource::SetClip(std::string_view name) { clip = AudioSystem::Of(world()).clips().Get(name); }

AudioSource& AudioSource::AddWithClip(SceneObject& object, std::shared_ptr<const AudioClip> clip) {
    // With the flag left on, OnEnable would play the clip each time the source is enabled again.
    auto& source = object.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
    source.clip = std::move(clip);
    return source;
}

AudioSource& AudioSource::AddWithClip(SceneObject& object, std::string_view name) {
    auto& source = object.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
    source.SetClip(name);
    return source;
}

void AudioSource::Play() {
    if (!clip) {
        Log::Warn("AudioSource on '{}': Play without a clip; set clip (or SetClip) first", gameObject().name());
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warn("AudioSource on '{}': Play on a disabled or inactive source; ignored", gameObject().name());
        return;
    }
    AudioSystem& system = AudioSystem::Of(world());
    if (voice_) system.StopVoice(voice_);
    // The loop flag and group are fixed in the voice here; later changes to them wait for the next
    // Play, unlike volume and mute.
    voice_ = system.Start(this, clip, outputAudioMixerGroup, 1.0f, loop, false);
}

void AudioSource::Stop() {
    voice_ = 0;
    if (auto* system = world().FindSystem<AudioSystem>()) system->StopSourceVoices(*this);
}

bool AudioSource::isPlaying() const {
    if (!voice_) return false;
    auto* system = world().FindSystem<AudioSystem>();
    return system && system->IsVoicePlaying(voice_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warn("AudioSource on '{}': PlayOneShot without a clip; ignored", gameObject().name());
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warn("AudioSource on '{}': PlayOneShot on a disabled or inactive source; ignored", gameObject().name());
        return;
    }
    AudioSystem::Of(world()).Start(this, oneShot, outputAudioMixerGroup, volumeScale, false, true);
}

void AudioSource::PlayOneShot(std::string_view clipName, float volumeScale) {
    // Get has already logged an unknown name, so nothing more is reported here.
    if (auto c = AudioSystem::Of(world()).clips().Get(clipName)) PlayOneShot(c, volumeScale);
}

// Leaves out the ducking of music, so a Music source can be heard below this value while an effect
// plays. Volume 0.8, scale 0.5 and a group at 0 dB give 0.4.
float AudioSource::outputGain(float volumeScale) const {
    float group = 1.0f;
    if (auto* system = world().FindSystem<AudioSystem>()) group = system->mixer().GroupGain(outputAudioMixerGroup);
    return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * volumeScale * group;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine::audio
