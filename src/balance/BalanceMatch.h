#pragma once
// BalanceMatch: one headless match on the shipped content with the autoplay bot in the
// player's role, in a world of its own, from the loading screen to the decision. The
// balance report plays many of them.
//
//   BalanceJob job{.level = 3, .mode = GameMode::Seek, .skill = BotSkill::Casual, .match = 0};
//   BalanceOutcome o = PlayBalanceMatch(content, job, BalanceMatchSeed(1, job));
#include <cstdint>

#include "bot/BotSkill.h"
#include "core/GameMode.h"
#include "level/LevelLibrary.h"
#include "level/SkinDef.h"

struct BalanceJob {
    int level = 1;
    GameMode mode = GameMode::Hide;
    BotSkill skill = BotSkill::Expert;
    int match = 0;  // index among the matches of this level, mode and skill
};

struct BalanceOutcome {
    bool decided = false;       // false: the match ran out of its time limit undecided
    bool won = false;           // the player's (the bot's) result
    int caught = 0;             // hiders caged at the decision
    int rescued = 0;            // releases made by the player's hider
    double firstCatch = -1.0;   // seconds from the clock's start to the first catch; -1: none
    double length = 0.0;        // seconds from the clock's start to the decision
};

// The world seed of one match: from the run's seed, the level, the mode and the match index
// only, so a match plays the same whatever else the run contains or how it is split. Both
// skills meet the same match.
uint64_t BalanceMatchSeed(uint64_t seed, const BalanceJob& job);

// The content is loaded once by the caller. Uses the process-wide profile and default store
// (one match at a time per process).
BalanceOutcome PlayBalanceMatch(const LevelLibrary& levels, const SkinLibrary& skins, const BalanceJob& job,
                                uint64_t worldSeed);
