// The usage example in engine/audio/audio.h's top comment, as code that runs: a looping music
// source played, then the music group silenced through the mixer. The example plays the
// built-in music clip; here the clip is one the test registers, so the check does not hang on
// which clips the game ships.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/World.h"

using namespace engine;

TEST(AudioHeaderExamples, LoopingMusicThenSilenced) {
    World world;
    auto clip = std::make_shared<audio::AudioClip>();
    clip->name = "theme";
    clip->samples.assign(22050, 0.1f);
    audio::AudioSystem::Of(world).clips().Register(clip);

    auto& music = world.CreateObject("Music").AddComponentWith<audio::AudioSource>(
        [](audio::AudioSource& s) { s.outputAudioMixerGroup = audio::MixerGroup::Music; s.loop = true; });
    music.SetClip("theme");
    music.Play();
    audio::AudioSystem::Of(world).mixer().SetFloat("MusicVolume", -80.0f);   // music off
    world.Tick(1.0f / 60);

    const auto& log = audio::AudioSystem::Of(world).playLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].clip, "theme");
    EXPECT_EQ(log[0].group, audio::MixerGroup::Music);
    EXPECT_TRUE(log[0].loop);
    float db = 0;
    ASSERT_TRUE(audio::AudioSystem::Of(world).mixer().GetFloat("MusicVolume", db));
    EXPECT_EQ(db, -80.0f);
}
