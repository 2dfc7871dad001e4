#pragma once
// AudioSource: a component that plays clips through one mixer group. Play() plays `clip`
// (restarting it when already playing), PlayOneShot overlays a clip without touching the
// main one, Stop() ends both. With playOnAwake the clip starts whenever the component becomes
// enabled and active; disabling or destroying it stops its sounds. Sounds are not
// positioned (every source is heard at its volume, wherever it is).
// Gain heard = volume (x volumeScale for one-shots) x the group's gain; changes to volume,
// mute and the mixer apply to playing sounds within the frame.
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine::audio {

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;  // 0..1
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    MixerGroup outputAudioMixerGroup = MixerGroup::Effects;

    // clip = the library's clip of that name (unknown names are logged; clip becomes empty).
    void SetClip(std::string_view name);
    // A source on `object` holding `clip` (or the library's clip `name`), silent until Play:
    // how screens and effects keep the sounds they play on events.
    static AudioSource& AddWithClip(SceneObject& object, std::shared_ptr<const AudioClip> clip);
    static AudioSource& AddWithClip(SceneObject& object, std::string_view name);
    void Play();
    void Stop();
    // The main clip is playing (one-shots do not count).
    bool isPlaying() const;
    void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1.0f);
    void PlayOneShot(std::string_view clipName, float volumeScale = 1.0f);
    // The gain a sound of this source gets now (volume x group gain, 0 when muted).
    float outputGain(float volumeScale = 1.0f) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    uint64_t voice_ = 0;  // the main clip's voice, 0 for none
};

}  // namespace engine::audio
