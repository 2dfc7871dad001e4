#pragma once
// engine/audio: sounds through a two-group mixer.
//
// What it does: AudioMixer with the exposed decibel parameters "MusicVolume" and
// "EffectVolume" (-80 silent, 0 full), AudioSource components routed to a group (clip,
// volume, loop, playOnAwake, mute, Play, Stop, isPlaying, PlayOneShot), AudioSystem with an
// SDL2_mixer back end, a null one and a mixdown one that renders the sound into memory
// (WriteWavFile in WavFile.h saves it), music ducked under effects, a record of every play,
// a library of named clips, and tone and noise generators (synth) to make clips from
// without sound files.
// What it does not: positional (3D) sound, pitch, streaming, effects on the groups.
// Cost: per frame, one pass over the voices playing; nothing allocated.
//
//   auto& music = world.CreateObject("Music").AddComponentWith<audio::AudioSource>(
//       [](audio::AudioSource& s) { s.outputAudioMixerGroup = audio::MixerGroup::Music; s.loop = true; });
//   music.clip = audio::synth::Render("hum", {{.seconds = 2.0f, .frequency = 220.0f}});
//   music.Play();
//   audio::AudioSystem::Of(world).mixer().SetFloat("MusicVolume", -80.0f);   // music off
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
