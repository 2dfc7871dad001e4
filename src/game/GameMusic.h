#pragma once
// GameMusic: the primary loop's music. Every frame it picks the track for what the player
// sees: the Hide or the Seek track while a match runs (from the start of play to the
// decision), the menu track on every other screen; a change of track starts the new loop
// from its beginning. The loops play on the mixer's Music group (the settings' music switch
// sets "MusicVolume"; the mixer ducks music under effects).
// Sound that nobody can hear is not made: with neither the audio device nor the mixdown back
// end the component plays and synthesises nothing.
//
//   auto& music = world.CreateObject("Music").AddComponent<GameMusic>();
//   music.flow = &flow;
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/MusicTracks.h"

class GameFlow;

class GameMusic : public engine::Component {
public:
    engine::Ref<GameFlow> flow;
    float volume = 0.45f;  // of the tracks, before the group's gain

    // The track playing, if any.
    bool playing(MusicTrack& track) const;

    void Update() override;
    void OnDisable() override;

private:
    void Stop();

    bool hasTrack_ = false;
    MusicTrack track_ = MusicTrack::Menu;
    uint64_t voice_ = 0;
};
