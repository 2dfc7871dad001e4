// The primary loop's music, rendered by the mixdown back end: a loop of its own for the menus
// and for each mode, silenced by the settings' music switch, below full scale together with
// the effects, and never made when nobody can hear it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "GameFlowFixture.h"
#include "bot/AutoplayBot.h"
#include "engine/audio/WavFile.h"
#include "engine/audio/audio.h"
#include "game/GameMusic.h"
#include "ui/SettingView.h"

namespace {

namespace audio = engine::audio;

// Root mean square of the last `seconds` of the mixdown.
float RecentLoudness(engine::World& world, float seconds) {
    const std::vector<float>& mix = *audio::AudioSystem::Of(world).mixdown();
    const size_t n = std::min(mix.size(), static_cast<size_t>(seconds * audio::kMixdownRate));
    double sum = 0.0;
    for (size_t i = mix.size() - n; i < mix.size(); ++i) sum += mix[i] * mix[i];
    return n ? static_cast<float>(std::sqrt(sum / n)) : 0.0f;
}

class MusicTest : public GameFlowTest {
protected:
    void SetUp() override { audio::AudioSystem::defaultBackend = audio::AudioBackendKind::Mixdown; }
    void TearDown() override { audio::AudioSystem::defaultBackend = audio::AudioBackendKind::Auto; }
    GameMusic& Music() { return *t.world.FindObjectOfType<GameMusic>(true); }
    bool Playing(MusicTrack expected) {
        MusicTrack track;
        return Music().playing(track) && track == expected;
    }
};

TEST_F(MusicTest, EachScreenHasItsLoopAndTheMusicSwitchSilencesIt) {
    BuildAndLoad();
    t.RunFor(1.0);
    EXPECT_TRUE(Playing(MusicTrack::Menu));
    EXPECT_GT(RecentLoudness(t.world, 1.0f), 0.02f) << "music on the start screen";

    StartMatch(GameMode::Hide);
    t.RunFor(1.0);
    EXPECT_TRUE(Playing(MusicTrack::Hide));
    flow->gameEnd = true;  // decided: the result screens have the menu loop
    t.Step();
    EXPECT_TRUE(Playing(MusicTrack::Menu));
    flow->isPlaying = false;
    flow->OnPlayModeSeek();
    t.RunFor(1.0);
    EXPECT_TRUE(Playing(MusicTrack::Seek));
    EXPECT_GT(RecentLoudness(t.world, 1.0f), 0.02f);

    SettingView* settings = t.world.FindObjectOfType<SettingView>(true);
    ASSERT_NE(settings, nullptr);
    settings->ButtonMusicClicked();
    t.RunFor(1.0);
    EXPECT_LT(RecentLoudness(t.world, 0.5f), 1e-4f) << "the music switch silences the music";
    EXPECT_TRUE(Playing(MusicTrack::Seek)) << "it keeps its place, only unheard";
}

// A whole match of the game as the command line plays it, the bot hiding.
TEST_F(MusicTest, AMatchKeepsMusicBetweenTheEffectsAndStaysBelowFullScale) {
    const char* env = std::getenv("HIDESEEK_CONTENT");
    UserData::Load(true);
    GameSceneOptions options;
    options.contentDir = env ? env : "content";
    options.autoStartMode = GameMode::Hide;
    std::vector<std::string> errors;
    flow = BuildGameScene(t.world, options, &errors);
    ASSERT_NE(flow, nullptr) << (errors.empty() ? "" : errors.front());
    AttachAutoplayBot(*flow);
    bool ended = false;
    flow->OnMatchEnd.Attach([&](const MatchResult&) { ended = true; });
    ASSERT_TRUE(t.RunUntil([&] { return ended; }, 90.0));
    t.RunFor(2.0);

    const std::vector<float>& mix = *audio::AudioSystem::Of(t.world).mixdown();
    float peak = 0.0f;
    for (float s : mix) peak = std::max(peak, std::fabs(s));
    EXPECT_LT(peak, 0.99f) << "nothing clips";
    EXPECT_GT(peak, 0.1f) << "the effects are heard";
    int quiet = 0, windows = 0;  // half seconds with next to nothing in them
    for (size_t at = 0; at + audio::kMixdownRate / 2 <= mix.size(); at += audio::kMixdownRate / 2, ++windows) {
        double sum = 0.0;
        for (size_t i = at; i < at + audio::kMixdownRate / 2; ++i) sum += mix[i] * mix[i];
        quiet += std::sqrt(sum / (audio::kMixdownRate / 2)) < 0.01;
    }
    EXPECT_GT(windows, 40);
    EXPECT_EQ(quiet, 0) << "music plays all along, menus and match";
}

// No device and no mixdown: nobody hears the music, so none is synthesised or played.
TEST_F(GameFlowTest, WithTheNullBackEndNoMusicIsMadeOrPlayed) {
    audio::AudioSystem::defaultBackend = audio::AudioBackendKind::Null;
    const int before = MusicTracksSynthesised();
    BuildAndLoad();
    StartMatch(GameMode::Seek);
    t.RunFor(1.0);
    audio::AudioSystem::defaultBackend = audio::AudioBackendKind::Auto;
    EXPECT_EQ(MusicTracksSynthesised(), before);
    for (const auto& play : audio::AudioSystem::Of(t.world).playLog()) EXPECT_NE(play.group, audio::MixerGroup::Music) << play.clip;
}

}  // namespace
