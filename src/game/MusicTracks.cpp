#include "game/MusicTracks.h"

#include <atomic>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace {

using engine::audio::synth::Midi;
using engine::audio::synth::Note;
using engine::audio::synth::Wave;

std::atomic<int> synthesised{0};

// A chord progression of four bars, four beats each, played as bass, an arpeggio and a tune
// (one note per beat; 0 rests). The notes end before the loop does, so it repeats without a
// seam.
struct Score {
    const char* name;
    float beatsPerMinute;
    int chords[4][3];
    int tune[16];
    Wave bassWave, arpWave, tuneWave;
    bool drivingBass;  // eighth notes instead of one per beat
};

std::shared_ptr<const engine::audio::AudioClip> Compose(const Score& s) {
    std::vector<Note> notes;
    const float beat = 60.0f / s.beatsPerMinute;
    for (int pass = 0; pass < 2; ++pass) {  // the tune an octave lower on the second pass
        for (int bar = 0; bar < 4; ++bar) {
            const int* c = s.chords[bar];
            for (int b = 0; b < 4; ++b) {
                const float t = ((pass * 4 + bar) * 4 + b) * beat;
                if (s.drivingBass) {
                    notes.push_back({t, beat * 0.4f, Midi(c[0] - 24), 0, s.bassWave, 0.22f, 0.004f, 0.06f});
                    notes.push_back({t + beat * 0.5f, beat * 0.4f, Midi(c[0] - 12), 0, s.bassWave, 0.16f, 0.004f, 0.06f});
                } else {
                    notes.push_back({t, beat * 0.85f, Midi(c[0] - 24), 0, s.bassWave, 0.28f, 0.006f, 0.12f});
                }
                notes.push_back({t, beat * 0.4f, Midi(c[b % 3] + 12), 0, s.arpWave, 0.06f, 0.003f, 0.08f});
                notes.push_back({t + beat * 0.5f, beat * 0.4f, Midi(c[(b + 1) % 3] + 12), 0, s.arpWave, 0.06f, 0.003f, 0.08f});
                if (const int n = s.tune[bar * 4 + b]; n > 0)
                    notes.push_back({t, beat * 0.8f, Midi(n - pass * 12), 0, s.tuneWave, 0.16f, 0.01f, 0.12f, 5.0f});
            }
        }
    }
    ++synthesised;
    return engine::audio::synth::Render(s.name, notes, 32 * beat);
}

const Score kMenu{"music_menu", 100.0f,
                  {{55, 59, 62}, {52, 55, 59}, {48, 52, 55}, {50, 54, 57}},  // G - Em - C - D
                  {71, 74, 79, 78, 76, 0, 74, 71, 72, 76, 74, 72, 74, 0, 78, 0},
                  Wave::Triangle, Wave::Sine, Wave::Triangle, false};
const Score kHide{"music_hide", 112.0f,
                  {{57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 56, 59}},  // Am - F - G - E
                  {69, 0, 72, 71, 69, 0, 65, 0, 67, 71, 74, 0, 71, 0, 68, 0},
                  Wave::Triangle, Wave::Square, Wave::Sine, false};
const Score kSeek{"music_seek", 138.0f,
                  {{50, 53, 57}, {46, 50, 53}, {48, 52, 55}, {45, 49, 52}},  // Dm - Bb - C - A
                  {74, 77, 81, 77, 74, 77, 82, 81, 79, 76, 72, 76, 73, 76, 81, 0},
                  Wave::Saw, Wave::Square, Wave::Square, true};

}  // namespace

const std::shared_ptr<const engine::audio::AudioClip>& MusicTrackClip(MusicTrack track) {
    switch (track) {
        case MusicTrack::Hide: {
            static const auto clip = Compose(kHide);
            return clip;
        }
        case MusicTrack::Seek: {
            static const auto clip = Compose(kSeek);
            return clip;
        }
        case MusicTrack::Menu:
        default: {
            static const auto clip = Compose(kMenu);
            return clip;
        }
    }
}

int MusicTracksSynthesised() { return synthesised; }
