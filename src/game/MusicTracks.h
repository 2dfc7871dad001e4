#pragma once
// The primary loop's music: one seamless loop for the menus and one for each mode, played on
// the mixer's Music group (GameMusic). Synthesised from tones like the effects, each on its
// first use and then kept for the process (a few milliseconds each), so a run that never
// plays music never pays for it.
#include <memory>

namespace engine::audio {
struct AudioClip;
}

enum class MusicTrack { Menu, Hide, Seek };

const std::shared_ptr<const engine::audio::AudioClip>& MusicTrackClip(MusicTrack track);
// How many tracks have been synthesised so far in this process.
int MusicTracksSynthesised();
