#pragma once
// BotSkill: how well the autoplay bot plays. `Expert` is the bot at its sharpest (it reads the
// seeker's plans and reacts at once); `Casual` plays like someone new to the game: it reacts
// a moment late, its thumb wanders on the stick, its attention lapses now and then, and it
// knows only what the screen shows.
//
//   bot.skill = BotSkillProfile::For(BotSkill::Casual);
//   std::optional<BotSkill> s = ParseBotSkill("casual");   // nullopt for an unknown name
#include <cstdint>
#include <optional>
#include <string_view>

enum class BotSkill : uint8_t { Casual, Expert };

struct BotSkillProfile {
    BotSkill skill = BotSkill::Expert;
    // Seconds something new (a seeker in sight, a hider in the cone) must have been there
    // before the bot acts on it.
    float reactionTime = 0.0f;
    // The stick's direction wanders around the intended one: standard deviation in degrees
    // and how many times a second the wander changes its mind.
    float steerNoiseDegrees = 0.0f;
    float steerNoiseRate = 0.0f;
    // Lapses of attention: how many a second on average, and their length in seconds. During
    // one the thumb stays as it was and nothing new is noticed.
    float lapsesPerSecond = 0.0f;
    float lapseMinSeconds = 0.0f;
    float lapseMaxSeconds = 0.0f;
    // True: characters off the screen are known only where they were last seen, and the
    // computer seeker's intentions (where it walks, whom it heard) are not known at all.
    bool screenOnly = false;

    static BotSkillProfile For(BotSkill skill);
};

const char* BotSkillName(BotSkill skill);
std::optional<BotSkill> ParseBotSkill(std::string_view name);
