// Sound: decibels, mixer groups applied to sources, the play record, source lifetimes, the
// clip library and the device back end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <cstdlib>
#include <string>

#include "TempFolder.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/WavFile.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"

using namespace engine;
using namespace engine::audio;

namespace {

TEST(DecibelsTest, ConvertToLinearGainWithMinusEightySilent) {
    struct Case {
        float db, gain;
    };
    // Gain is 10^(dB / 20): -20 gives 0.1 and 20 gives 10. The last rows test the limits: 40 is
    // held at 20, and from -80 down the result is 0, where the formula would still give 0.0001.
    const Case cases[] = {{0.0f, 1.0f}, {-6.0f, 0.501187f}, {-20.0f, 0.1f}, {20.0f, 10.0f}, {-79.9f, 1.0116e-4f},
                          {-80.0f, 0.0f}, {-200.0f, 0.0f}, {40.0f, 10.0f}};
    for (const Case& c : cases) EXPECT_NEAR(DecibelsToGain(c.db), c.gain, 1e-5f) << c.db << " dB";
    // Compared exactly, because the tolerance above would let a tiny leftover gain pass.
    EXPECT_EQ(DecibelsToGain(-80.0f), 0.0f) << "exactly silent, not merely small";
    // NaN fails every ordinary comparison, so a range check alone need not catch it; it has to end
    // as silence.
    EXPECT_EQ(DecibelsToGain(NAN), 0.0f);
    EXPECT_FLOAT_EQ(GainToDecibels(1.0f), 0.0f);
    // The logarithm of 0 is minus infinity; the floor of -80 dB stands in for it.
    EXPECT_FLOAT_EQ(GainToDecibels(0.0f), -80.0f);
}

// A short test sound: a tone of the given length.
std::shared_ptr<const AudioClip> Tone(const char* name, float seconds) {
    return synth::Render(name, {{.seconds = seconds, .frequency = 660.0f}});
}

// Runs the sources on the null back end, where a play is recorded and timed but no device is
// opened. Tests read the result from the play log, the voice count and the sources' own gain.
class AudioTest : public ::testing::Test {
protected:
    // The world's library holds a few sounds, as a game registers its own.
    void SetUp() override {
        // Must come before the first use of audio() in the loop below: the back end is chosen by
        // this static when the world's audio system is set up.
        AudioSystem::defaultBackend = AudioBackendKind::Null;
        for (auto [name, seconds] : {std::pair{"blip", 0.2f}, {"tick", 0.06f}, {"step", 0.06f}, {"fanfare", 1.0f}, {"loop", 8.0f}})
            audio().clips().Register(Tone(name, seconds));
    }
    // The setting is static and outlives the world, so without this a later test in the same
    // process would inherit the null back end.
    void TearDown() override { AudioSystem::defaultBackend = AudioBackendKind::Auto; }

    AudioSource& Source(const char* name, const char* clip, MixerGroup group = MixerGroup::Effects) {
        // The callback fills in the source before it is enabled. Setting playOnAwake afterwards
        // would be too late to keep the clip from starting and adding a record to the play log.
        return world.CreateObject(name).AddComponentWith<AudioSource>([&](AudioSource& s) {
            s.playOnAwake = false;
            s.outputAudioMixerGroup = group;
            s.clip = AudioSystem::Of(world).clips().Get(clip);
        });
    }
    AudioSystem& audio() { return AudioSystem::Of(world); }
    AudioMixer& mixer() { return audio().mixer(); }

    World world;
};

TEST_F(AudioTest, MixerExposesTheTwoVolumesAndRejectsOtherNames) {
    // Starts at a value other than 0, so that reading 0 proves GetFloat wrote it.
    float db = 1.0f;
    EXPECT_TRUE(mixer().GetFloat("MusicVolume", db));
    EXPECT_EQ(db, 0.0f);
    // An exposed name returns true even when the value is out of range; the value is clamped, not
    // refused.
    EXPECT_TRUE(mixer().SetFloat("EffectVolume", -120.0f));
    EXPECT_TRUE(mixer().GetFloat("EffectVolume", db));
    EXPECT_EQ(db, -80.0f) << "kept within -80..20";
    LogCapture log;
    EXPECT_FALSE(mixer().SetFloat("SfxVolume", 0.0f));
    EXPECT_FALSE(mixer().GetFloat("SfxVolume", db));
    EXPECT_TRUE(log.Contains("SfxVolume"));
}

TEST_F(AudioTest, GroupVolumesApplyToTheSourcesRoutedToThem) {
    AudioSource& coin = Source("Coin", "blip");
    AudioSource& music = Source("Music", "loop", MixerGroup::Music);
    coin.volume = 0.5f;
    mixer().SetFloat("EffectVolume", -6.0f);
    coin.Play();
    music.Play();
    ASSERT_EQ(audio().playLog().size(), 2u);
    // The log holds the gain at the moment of playing: source volume 0.5 times -6 dB (0.501187),
    // about 0.2506.
    EXPECT_NEAR(audio().playLog()[0].gain, 0.5f * 0.501187f, 1e-5f);
    EXPECT_EQ(audio().playLog()[0].group, MixerGroup::Effects);
    EXPECT_NEAR(audio().playLog()[1].gain, 1.0f, 1e-6f) << "the music group is untouched";

    // Changed after Play: outputGain is worked out from the mixer's present value, so a voice
    // already playing follows it.
    mixer().SetFloat("MusicVolume", -80.0f);
    EXPECT_EQ(music.outputGain(), 0.0f);
    // The argument is a further factor on volume and group gain, 2 * 0.5 * 0.501187; mute then
    // overrides them all.
    EXPECT_NEAR(coin.outputGain(2.0f), 2.0f * 0.5f * 0.501187f, 1e-5f);
    coin.mute = true;
    EXPECT_EQ(coin.outputGain(), 0.0f);
    EXPECT_TRUE(music.isPlaying()) << "a silenced source keeps playing";
}

TEST_F(AudioTest, NullBackEndRecordsEveryPlayAndEndsItAfterTheClipLength) {
    AudioSource& tick = Source("Timer", "tick");
    tick.Play();
    // A one-shot gets a voice of its own beside the main clip, hence two active voices from one
    // source.
    tick.PlayOneShot("blip", 0.5f);
    EXPECT_TRUE(tick.isPlaying());
    ASSERT_EQ(audio().playLog().size(), 2u);
    const PlayRecord& shot = audio().playLog()[1];
    EXPECT_EQ(shot.clip, "blip");
    EXPECT_TRUE(shot.oneShot);
    EXPECT_EQ(shot.source, "Timer");
    EXPECT_NEAR(shot.gain, 0.5f, 1e-6f);
    EXPECT_EQ(audio().PlayCount("tick"), 1);
    EXPECT_EQ(audio().activeVoiceCount(), 2);

    float length = tick.clip->length();
    // For a length of 0.06 s this is ceil(3.6) + 1 = 5 frames, enough to end "tick" while the 0.2
    // s one-shot still sounds. So isPlaying speaks for the main clip only.
    world.RunFrames(static_cast<int>(std::ceil(length * 60)) + 1, 1.0f / 60);
    EXPECT_FALSE(tick.isPlaying());
    world.RunFrames(30, 1.0f / 60);
    EXPECT_EQ(audio().activeVoiceCount(), 0) << "the one-shot ended too";
}

TEST_F(AudioTest, LoopingSourcesPlayUntilStoppedDisabledOrDestroyed) {
    AudioSource& a = Source("A", "loop", MixerGroup::Music);
    AudioSource& b = Source("B", "step");
    AudioSource& c = Source("C", "step");
    for (AudioSource* s : {&a, &b, &c}) {
        s->loop = true;
        s->Play();
    }
    // Ten seconds outlast even the 8 s clip, so each source has wrapped at least once.
    world.RunFrames(60 * 10, 1.0f / 60);
    EXPECT_TRUE(a.isPlaying() && b.isPlaying() && c.isPlaying());
    a.Stop();
    b.gameObject().SetActive(false);
    Destroy(c.gameObject());
    // Runs a frame so that all three ways of ending have taken effect. The destroyed source is not
    // asked again; the voice count of 0 speaks for it.
    world.Tick(1.0f / 60);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_FALSE(b.isPlaying());
    EXPECT_EQ(audio().activeVoiceCount(), 0);
}

TEST_F(AudioTest, PlayOnAwakeStartsTheClipWheneverTheSourceIsEnabled) {
    // The clip is set in the callback, before the source is enabled, and playOnAwake keeps its
    // default, so no call to Play is needed.
    auto& s = world.CreateObject("Ambience").AddComponentWith<AudioSource>([&](AudioSource& src) {
        src.clip = AudioSystem::Of(world).clips().Get("loop");
        src.loop = true;
    });
    EXPECT_TRUE(s.isPlaying());
    s.SetEnabled(false);
    // Enabling counts as a new start: the log has one play from creation and one from here.
    s.SetEnabled(true);
    EXPECT_EQ(audio().PlayCount("loop"), 2);
}

TEST_F(AudioTest, PlayingAgainRestartsTheMainClipInsteadOfLayeringIt) {
    AudioSource& s = Source("Win", "fanfare");
    s.Play();
    s.Play();
    // The second Play replaces the voice of the first, yet both are counted as plays.
    EXPECT_EQ(audio().activeVoiceCount(), 1);
    EXPECT_EQ(audio().PlayCount("fanfare"), 2);
}

TEST_F(AudioTest, MistakesAreLoggedAndPlayNothing) {
    LogCapture log;
    // Looking up an unknown clip gives null and logs the name. The later PlayOneShot asks for the
    // same name, so it adds no second line.
    AudioSource& s = Source("Empty", "no_such_clip");
    EXPECT_EQ(s.clip, nullptr);
    s.Play();
    s.PlayOneShot("no_such_clip");
    EXPECT_EQ(audio().playLog().size(), 0u);
    EXPECT_EQ(log.Count("no clip named 'no_such_clip'"), 1) << "an unknown name is logged once";
    EXPECT_TRUE(log.Contains("Play without a clip"));
}

// A library starts empty; a registered clip takes the place of one of the same name, whether
// or not that was fetched before; a new name joins the list; libraries do not share clips.
TEST(ClipLibraryTest, RegisteredClipsReplaceThoseOfTheSameNameAndJoinTheNames) {
    AudioClipLibrary library;
    EXPECT_TRUE(library.names().empty());
    // Makes a new object each time, so two clips of one name can be told apart by pointer.
    auto own = [](const char* name) {
        auto c = std::make_shared<AudioClip>();
        c->name = name;
        c->samples.assign(100, 0.5f);
        return c;
    };
    auto blip = own("blip"), fanfare = own("fanfare"), fanfare2 = own("fanfare"), extra = own("extra");
    library.Register(blip);
    library.Register(fanfare);
    // Fetches the first clip before it is replaced, so a library that held on to earlier lookups
    // would be found out.
    library.Get("fanfare");
    library.Register(fanfare2);
    library.Register(extra);
    // A null clip is ignored; the list of names below shows that it left no entry.
    library.Register(nullptr);
    EXPECT_EQ(library.Get("blip"), blip);
    EXPECT_EQ(library.Get("fanfare"), fanfare2) << "fetched before, replaced";
    EXPECT_EQ(library.Get("extra"), extra);
    EXPECT_TRUE(library.Has("extra"));
    // Names stand in the order of first registration; the replaced "fanfare" keeps its place and
    // is not listed twice.
    EXPECT_EQ(library.names(), (std::vector<std::string>{"blip", "fanfare", "extra"}));
    EXPECT_FALSE(AudioClipLibrary().Has("blip")) << "another library holds its own clips";
}

TEST(AudioDeviceTest, AutoPlaysOnTheDeviceWhenOneOpens) {
    // Has to run before the audio system is set up. The last argument, 0, leaves a driver already
    // chosen in the environment in place.
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // a device that needs no sound card, unless one is chosen
    World world;
    AudioSystem& audio = AudioSystem::Of(world);
    if (!audio.isDevice()) GTEST_SKIP() << "no audio device here (SDL_AUDIODRIVER=dummy gives one)";
    auto& s = world.CreateObject("Music").AddComponent<AudioSource>();
    s.clip = Tone("loop", 8.0f);
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(audio.PlayCount("loop"), 1) << "the record is kept on the device too";
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioDeviceTest, AutoFallsBackToTheNullBackEndWithALogLine) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied, because a later setenv may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    LogCapture log;
    {
        // Lives in a block of its own, so that the world and its audio are gone before the
        // environment is put back.
        World world;
        AudioSystem& audio = AudioSystem::Of(world);
        EXPECT_FALSE(audio.isDevice());
        EXPECT_TRUE(log.Contains("no audio device"));
        audio.clips().Register(Tone("blip", 0.2f));
        auto& s = world.CreateObject("Blip").AddComponent<AudioSource>();
        // Even after the fallback, plays are accepted and recorded, so a game need not care that
        // there is no device.
        s.PlayOneShot("blip");
        EXPECT_EQ(audio.PlayCount("blip"), 1);
    }
    // A variable that was not set before must be removed again, since an empty value is not the
    // same as none.
    if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

}  // namespace

namespace {

// A clip holding one value for the given seconds.
std::shared_ptr<const AudioClip> Level(const char* name, float value, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    // Constant samples make every expected mix plain arithmetic, whatever moment is read.
    clip->samples.assign(static_cast<size_t>(seconds * clip->sampleRate), value);
    return clip;
}

// Uses the back end that mixes all voices into a buffer in memory, so tests can read the sound at
// a given time. As in AudioTest, the static choice is made before the audio system is first used
// and undone afterwards.
struct MixdownTest : ::testing::Test {
    void SetUp() override { AudioSystem::defaultBackend = AudioBackendKind::Mixdown; }
    void TearDown() override { AudioSystem::defaultBackend = AudioBackendKind::Auto; }
    // One frame of `seconds` (the mixdown follows real time).
    void Run(float seconds) {
        // Goes in steps of 1/60 s, so 2.5 s is 150 ticks. Rounding keeps a product just below a
        // whole number from losing a frame.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0f)); ++i) world.Tick(1.0f / 60.0f);
    }
    // The time counts from the start of the mixdown and must lie within what Run has already
    // mixed.
    float At(float seconds) { return (*AudioSystem::Of(world).mixdown())[static_cast<size_t>(seconds * kMixdownRate)]; }
    World world;
};

TEST_F(MixdownTest, MixesEveryVoiceAtItsGainForItsLength) {
    AudioSystem& audio = AudioSystem::Of(world);
    ASSERT_NE(audio.mixdown(), nullptr);
    // A factor of 1 switches ducking off in effect, so the sum below is only the two levels at
    // their gains.
    audio.musicDucking = 1.0f;
    audio.mixer().SetFloat("MusicVolume", -6.0f);
    audio.PlaySound(Level("short", 0.2f, 0.5f), MixerGroup::Effects);
    audio.PlaySound(Level("loop", 0.1f, 0.3f), MixerGroup::Music, 1.0f, true);
    Run(1.0f);
    // About one second of samples; the slack of 2 allows for rounding in the frames.
    EXPECT_NEAR(audio.mixdown()->size(), kMixdownRate, 2.0);
    EXPECT_NEAR(At(0.25f), (0.2f + 0.1f * 0.501187f) * kMixHeadroom, 1e-4f) << "both voices, the music at -6 dB";
    // At 0.75 s the 0.5 s effect is over, while the 0.3 s loop is in its third pass, from 0.6 to
    // 0.9 s.
    EXPECT_NEAR(At(0.75f), 0.1f * 0.501187f * kMixHeadroom, 1e-4f) << "the effect has ended; the loop goes on past its length";
    EXPECT_EQ(audio.activeVoiceCount(), 1);
}

TEST_F(MixdownTest, MusicIsDuckedWhileAnEffectPlaysAndComesBackAfterIt) {
    AudioSystem& audio = AudioSystem::Of(world);
    audio.musicDucking = 0.5f;
    audio.PlaySound(Level("music", 0.4f, 1.0f), MixerGroup::Music, 1.0f, true);
    Run(0.5f);
    // A silent effect adds nothing to the mix, so the samples read below are the music alone. It
    // ducks the music all the same: what counts is that it plays, not how loud it is.
    audio.PlaySound(Level("effect", 0.0f, 1.0f), MixerGroup::Effects);
    Run(2.5f);
    EXPECT_NEAR(At(0.4f), 0.4f * kMixHeadroom, 1e-4f) << "full before the effect";
    // The effect lasts from 0.5 to 1.5 s. Reading at 1.3 and 2.9 s, well after each change, with a
    // wider tolerance leaves room for a gradual one; 0.4 * 0.5 gives 0.2.
    EXPECT_NEAR(At(1.3f), 0.2f * kMixHeadroom, 0.01f) << "ducked while it plays";
    EXPECT_NEAR(At(2.9f), 0.4f * kMixHeadroom, 0.01f) << "back after it";
}

TEST(WavFileTest, WritesMono16BitPcmWithTheSamplesClamped) {
    TempFolder temp;
    const std::string path = temp.File("mixdown.wav");
    ASSERT_TRUE(WriteWavFile(path, {0.0f, 0.5f, -2.0f}, 22050, nullptr));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // Room for exactly the 44 bytes of header and three samples of 2 bytes.
    unsigned char b[50] = {};
    const size_t n = std::fread(b, 1, sizeof b, f);
    std::fclose(f);
    ASSERT_EQ(n, 44u + 6u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b), 4), "RIFF");
    EXPECT_EQ(b[22], 1) << "mono";
    // WAV numbers are little-endian, so the low byte comes first.
    EXPECT_EQ(b[24] | b[25] << 8, 22050);
    EXPECT_EQ(b[34], 16) << "bits per sample";
    EXPECT_EQ(b[40], 6) << "data bytes";
    // The second sample, after the first at byte 44: 0.5 * 32767 = 16383.5, rounded to 16384.
    EXPECT_EQ(static_cast<int16_t>(b[46] | b[47] << 8), 16384);
    EXPECT_EQ(static_cast<int16_t>(b[48] | b[49] << 8), -32767) << "clamped to full scale";
    // A file that cannot be opened is reported by the return value, here with no place given for
    // an error text.
    EXPECT_FALSE(WriteWavFile("/nonexistent-folder/x.wav", {0.0f}, 22050, nullptr));
}

}  // namespace
