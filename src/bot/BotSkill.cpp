/*
 * Turns a skill into the bot's tuning numbers, and into its name and back. Expert is simply the
 * profile's default values, so only the casual branch writes any.
 */
#include "bot/BotSkill.h"

BotSkillProfile BotSkillProfile::For(BotSkill skill) {
    BotSkillProfile p;
    p.skill = skill;
    if (skill == BotSkill::Casual) {
        p.reactionTime = 0.3f;
        p.steerNoiseDegrees = 22.0f;
        p.steerNoiseRate = 1.5f;
        // One lapse in seven seconds on average.
        p.lapsesPerSecond = 1.0f / 7.0f;
        p.lapseMinSeconds = 0.5f;
        p.lapseMaxSeconds = 1.5f;
        p.screenOnly = true;
    }
    return p;
}

const char* BotSkillName(BotSkill skill) { return skill == BotSkill::Casual ? "casual" : "expert"; }

std::optional<BotSkill> ParseBotSkill(std::string_view name) {
    if (name == "casual") return BotSkill::Casual;
    if (name == "expert") return BotSkill::Expert;
    return std::nullopt;
}
