/*
 * Compares the track wanted this frame with the loop now playing and restarts playback when they
 * differ or the voice has ended.
 */
#include "game/GameMusic.h"

#include "engine/audio/AudioSystem.h"
#include "game/GameFlow.h"

namespace audio = engine::audio;

bool GameMusic::playing(MusicTrack& track) const {
    if (!hasTrack_) return false;
    track = track_;
    return true;
}

void GameMusic::Update() {
    audio::AudioSystem& sound = audio::AudioSystem::Of(world());
    if (!sound.isDevice() && !sound.mixdown()) return;
    MusicTrack wanted = MusicTrack::Menu;
    if (GameFlow* f = flow.get(); f && f->isPlaying && !f->gameEnd)
        wanted = f->mode == GameMode::Seek ? MusicTrack::Seek : MusicTrack::Hide;
    if (hasTrack_ && wanted == track_ && sound.IsVoicePlaying(voice_)) return;
    Stop();
    voice_ = sound.PlaySound(MusicTrackClip(wanted), audio::MixerGroup::Music, volume, true);
    // A zero voice means nothing started, so hasTrack_ stays false and the next Update tries
    // again.
    hasTrack_ = voice_ != 0;
    track_ = wanted;
}

void GameMusic::OnDisable() { Stop(); }

void GameMusic::Stop() {
    if (voice_ != 0) audio::AudioSystem::Of(world()).StopVoice(voice_);
    voice_ = 0;
    hasTrack_ = false;
}
