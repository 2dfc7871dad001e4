#pragma once
// The game's sounds. It needs no sound files: each clip is synthesised from the engine's tone
// and noise generators (engine::audio::synth) the first time it is fetched, once per
// process, and shared by every world; a run that never plays a sound does not pay for it.
//
//   auto& coinSound = engine::audio::AudioSource::AddWithClip(coin, look::Clip(look::clips::kCoin));
//   coinSound.Play();
//   audio.PlayCount(look::clips::kCoin);   // plays are recorded under the clip's name
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace look {

// Names of the game's clips.
namespace clips {
inline constexpr const char* kCoin = "coin";
inline constexpr const char* kCatch = "catch";
inline constexpr const char* kRescue = "rescue";
inline constexpr const char* kCountdownTick = "countdown_tick";
inline constexpr const char* kTenSeconds = "ten_seconds";
inline constexpr const char* kWin = "win";
inline constexpr const char* kLose = "lose";
inline constexpr const char* kButtonClick = "button_click";
inline constexpr const char* kFootstep = "footstep";
inline constexpr const char* kMusic = "music";  // a short cheerful loop (8 s, seamless)
inline constexpr const char* kCountdownGo = "countdown_go";
inline constexpr const char* kHuntStart = "hunt_start";
inline constexpr const char* kRewardCatch = "reward_catch";
inline constexpr const char* kRewardRescue = "reward_rescue";
inline constexpr const char* kConfetti = "confetti";
inline constexpr const char* kUnlock = "unlock";
}  // namespace clips

// The clip of that name, made on first use; nullptr for an unknown name (logged once per
// name, with the names there are).
std::shared_ptr<const engine::audio::AudioClip> Clip(std::string_view name);
// Every clip of the game (all synthesised now if not yet).
const std::vector<std::shared_ptr<const engine::audio::AudioClip>>& AllClips();

}  // namespace look
