/*
 * Makes the game's sounds from lists of notes instead of audio files. The recipes are built once;
 * a clip is synthesised when first asked for and then kept for the rest of the process. Clip finds
 * a recipe by name and AllClips walks through all of them, and both go through MadeClip, so they
 * hand out the same objects. The index of a recipe is also the index of its finished clip, so the
 * recipe list must not change once built.
 */
#include "look/GameClips.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace look {

namespace {

using engine::audio::AudioClip;
using engine::audio::synth::Midi;
using engine::audio::synth::Note;
using engine::audio::synth::Wave;
namespace synth = engine::audio::synth;

// What a clip of the game is made of; synthesised when first asked for.
struct Recipe {
    // Only the pointer is kept, so the text must live as long as the recipe table, as a string
    // constant does.
    const char* name;
    std::vector<Note> notes;
    float seconds;
};

// Each note starts with its start time and length in seconds, followed by its pitch. Notes of one
// clip may overlap: layers start together, melodies use staggered start times.
std::vector<Recipe> MakeRecipes() {
    std::vector<Recipe> out;
    auto add = [&](const char* name, const std::vector<Note>& notes, float seconds = 0.0f) {
        out.push_back({name, notes, seconds});
    };
    // A bright two-note chime.
    add(clips::kCoin, {{0.0f, 0.07f, Midi(83), 0, Wave::Square, 0.35f, 0.002f, 0.02f},
                       {0.06f, 0.22f, Midi(88), 0, Wave::Square, 0.35f, 0.002f, 0.18f}});
    // A falling zap with a noise hit.
    add(clips::kCatch, {{0.0f, 0.32f, 700.0f, 180.0f, Wave::Saw, 0.35f, 0.003f, 0.12f},
                        {0.0f, 0.08f, 0, 0, Wave::Noise, 0.25f, 0.001f, 0.07f}});
    // A rising arpeggio.
    add(clips::kRescue, {{0.00f, 0.10f, Midi(72), 0, Wave::Triangle, 0.45f},
                         {0.08f, 0.10f, Midi(76), 0, Wave::Triangle, 0.45f},
                         {0.16f, 0.10f, Midi(79), 0, Wave::Triangle, 0.45f},
                         {0.24f, 0.25f, Midi(84), 0, Wave::Triangle, 0.45f, 0.005f, 0.2f}});
    // A single short note at 1200 Hz; the closing kCountdownGo answers it at 1760 Hz and lasts
    // more than three times as long.
    add(clips::kCountdownTick, {{0.0f, 0.06f, 1200.0f, 0, Wave::Sine, 0.5f, 0.001f, 0.05f}});
    // Two urgent beeps.
    add(clips::kTenSeconds, {{0.0f, 0.12f, 880.0f, 0, Wave::Square, 0.3f, 0.002f, 0.03f},
                             {0.2f, 0.12f, 880.0f, 0, Wave::Square, 0.3f, 0.002f, 0.03f}});
    // Fanfare.
    add(clips::kWin, {{0.00f, 0.14f, Midi(72), 0, Wave::Triangle, 0.4f},
                      {0.14f, 0.14f, Midi(76), 0, Wave::Triangle, 0.4f},
                      {0.28f, 0.14f, Midi(79), 0, Wave::Triangle, 0.4f},
                      {0.42f, 0.60f, Midi(84), 0, Wave::Triangle, 0.45f, 0.005f, 0.4f, 5.0f},
                      {0.42f, 0.60f, Midi(76), 0, Wave::Sine, 0.25f, 0.005f, 0.4f}});
    // A sad slide down.
    add(clips::kLose, {{0.00f, 0.25f, Midi(67), 0, Wave::Triangle, 0.4f},
                       {0.25f, 0.25f, Midi(66), 0, Wave::Triangle, 0.4f},
                       {0.50f, 0.25f, Midi(65), 0, Wave::Triangle, 0.4f},
                       {0.75f, 0.70f, Midi(64), Midi(62), Wave::Triangle, 0.4f, 0.005f, 0.5f, 4.0f}});
    // Two layers starting together: a 25 ms noise burst for the snap and a sine falling from 1800
    // to 900 Hz for the body of the click.
    add(clips::kButtonClick, {{0.0f, 0.025f, 0, 0, Wave::Noise, 0.2f, 0.0005f, 0.02f},
                              {0.0f, 0.04f, 1800.0f, 900.0f, Wave::Sine, 0.35f, 0.001f, 0.03f}});
    // The same layering as the click but much lower, 110 down to 70 Hz, with quieter noise, so
    // that it reads as a dull step.
    add(clips::kFootstep, {{0.0f, 0.06f, 0, 0, Wave::Noise, 0.12f, 0.002f, 0.05f},
                           {0.0f, 0.06f, 110.0f, 70.0f, Wave::Sine, 0.3f, 0.002f, 0.05f}});
    // The countdown's last step: a higher, longer tick with a thump under it.
    add(clips::kCountdownGo, {{0.0f, 0.22f, 1760.0f, 0, Wave::Sine, 0.5f, 0.001f, 0.18f},
                              {0.0f, 0.12f, 160.0f, 60.0f, Wave::Sine, 0.5f, 0.001f, 0.1f}});
    // The hunt starts: a rising whistle.
    add(clips::kHuntStart, {{0.0f, 0.35f, 900.0f, 1900.0f, Wave::Triangle, 0.35f, 0.01f, 0.12f, 9.0f}});
    // A catch paid: a short sparkle of two high square notes over a thud.
    add(clips::kRewardCatch, {{0.0f, 0.08f, 140.0f, 70.0f, Wave::Sine, 0.45f, 0.001f, 0.07f},
                              {0.03f, 0.07f, Midi(91), 0, Wave::Square, 0.22f, 0.002f, 0.05f},
                              {0.09f, 0.16f, Midi(96), 0, Wave::Square, 0.22f, 0.002f, 0.14f}});
    // A rescue paid: a soft bell pair, rising a fifth.
    add(clips::kRewardRescue, {{0.0f, 0.18f, Midi(84), 0, Wave::Sine, 0.4f, 0.002f, 0.16f},
                               {0.1f, 0.3f, Midi(91), 0, Wave::Sine, 0.35f, 0.002f, 0.26f}});
    // Confetti popping at a win.
    add(clips::kConfetti, {{0.0f, 0.05f, 0, 0, Wave::Noise, 0.35f, 0.0005f, 0.045f},
                           {0.05f, 0.04f, 0, 0, Wave::Noise, 0.25f, 0.0005f, 0.035f},
                           {0.11f, 0.05f, 0, 0, Wave::Noise, 0.3f, 0.0005f, 0.045f}});
    // A skin unlocked: a quick rising sparkle over a soft swell.
    add(clips::kUnlock, {{0.0f, 0.45f, Midi(60), Midi(72), Wave::Triangle, 0.25f, 0.02f, 0.3f},
                         {0.0f, 0.09f, Midi(84), 0, Wave::Square, 0.18f, 0.002f, 0.06f},
                         {0.07f, 0.09f, Midi(88), 0, Wave::Square, 0.18f, 0.002f, 0.06f},
                         {0.14f, 0.09f, Midi(91), 0, Wave::Square, 0.18f, 0.002f, 0.06f},
                         {0.21f, 0.35f, Midi(96), 0, Wave::Sine, 0.35f, 0.002f, 0.3f, 6.0f}});

    // Music: 120 beats per minute, four bars of C - G - Am - F, bass, arpeggio and a tune.
    std::vector<Note> music;
    // MIDI note numbers, one row per bar. The root must come first in each row because the bass is
    // taken from c[0]: 60 - 24 = 36 in the first bar, two octaves down.
    const int chords[4][3] = {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}};
    // One tune note per beat, four per bar, so its length has to stay at bars times beats. Bar 2,
    // beat 1 (both from 0) reads tune[9] = 72 and sounds at 9 * 0.5 = 4.5 s.
    const int tune[16] = {76, 79, 77, 76, 74, 74, 79, 77, 76, 72, 76, 79, 77, 76, 74, 72};
    const float beat = 0.5f;
    for (int bar = 0; bar < 4; ++bar) {
        const int* c = chords[bar];
        for (int b = 0; b < 4; ++b) {
            float t = (bar * 4 + b) * beat;
            music.push_back({t, beat * 0.9f, Midi(c[0] - 24), 0, Wave::Triangle, 0.3f, 0.005f, 0.1f});
            // The arpeggio plays two notes per beat, an octave above the chord. The remainder by 3
            // wraps around the three chord notes: in the first bar the beats give 72 76, 76 79, 79
            // 72 and 72 76.
            music.push_back({t, beat * 0.45f, Midi(c[b % 3] + 12), 0, Wave::Square, 0.07f, 0.003f, 0.08f});
            music.push_back({t + beat * 0.5f, beat * 0.45f, Midi(c[(b + 1) % 3] + 12), 0, Wave::Square, 0.07f, 0.003f,
                             0.08f});
            music.push_back({t, beat * 0.85f, Midi(tune[bar * 4 + b]), 0, Wave::Sine, 0.2f, 0.01f, 0.15f, 5.0f});
        }
    }
    // The length is given explicitly as 16 * 0.5 = 8 s, exactly four bars, instead of depending on
    // where the last note ends.
    add(clips::kMusic, music, 16 * beat);
    return out;
}

const std::vector<Recipe>& Recipes() {
    static const auto recipes = MakeRecipes();
    return recipes;
}

// The clip made from recipe i, synthesised once per process on first use.
std::shared_ptr<const AudioClip> MadeClip(size_t i) {
    // The lock is held while rendering as well, so two threads asking for the same new clip cannot
    // both synthesise it; the second waits and gets the finished one. The price is that a request
    // for another clip waits too.
    static std::mutex mutex;
    static std::vector<std::shared_ptr<const AudioClip>> made(Recipes().size());
    std::lock_guard lock(mutex);
    if (!made[i]) made[i] = synth::Render(Recipes()[i].name, Recipes()[i].notes, Recipes()[i].seconds);
    return made[i];
}

}  // namespace

// Returns null for an unknown name, so callers must check the result. The comparison is exact,
// including upper and lower case.
std::shared_ptr<const AudioClip> Clip(std::string_view name) {
    const std::vector<Recipe>& recipes = Recipes();
    for (size_t i = 0; i < recipes.size(); ++i)
        if (name == recipes[i].name) return MadeClip(i);
    static std::mutex mutex;
    static std::vector<std::string> warned;
    std::lock_guard lock(mutex);
    std::string n(name);
    // Each unknown name is reported once per process, so a sound requested again and again does
    // not flood the log. The list of names already reported is shared between callers, hence the
    // lock above.
    if (std::find(warned.begin(), warned.end(), n) == warned.end()) {
        warned.push_back(n);
        std::string known;
        for (const Recipe& r : recipes) known += (known.empty() ? "" : ", ") + std::string(r.name);
        engine::Log::Warn("Audio: the game has no clip named '{}'; its clips: {}", n, known);
    }
    return nullptr;
}

// The first call synthesises every clip not yet made, so it can be used to pay that cost up front.
// The clips come in recipe order, and later calls return the same list.
const std::vector<std::shared_ptr<const AudioClip>>& AllClips() {
    static const auto clips = [] {
        std::vector<std::shared_ptr<const AudioClip>> out;
        for (size_t i = 0; i < Recipes().size(); ++i) out.push_back(MadeClip(i));
        return out;
    }();
    return clips;
}

}  // namespace look
