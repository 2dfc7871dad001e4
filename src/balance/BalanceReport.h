#pragma once
// BalanceReport: plays bot matches on every level of a range, in both modes and with the
// chosen bot skills, and sums them up per level, mode and skill: win rate with a 90 %
// interval, catches, rescues, time to the first catch and match length. Matches run in
// worker processes (the game keeps one profile per process); each match's seed depends
// only on the run's seed, its level, mode and index, so the same seed gives the same table
// with any number of workers.
//
//   BalanceOptions o{.levels = &levels, .skins = &skins, .firstLevel = 1, .lastLevel = 20};
//   BalanceReport r = RunBalance(o);
//   std::fputs(FormatBalanceTable(r).c_str(), stdout);
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "balance/BalanceMatch.h"

struct BalanceOptions {
    const LevelLibrary* levels = nullptr;
    const SkinLibrary* skins = nullptr;
    int firstLevel = 1, lastLevel = 20;
    int matches = 40;  // per level, mode and skill
    std::vector<BotSkill> skills{BotSkill::Casual, BotSkill::Expert};
    uint64_t seed = 1;
    int workers = 1;   // processes; 1 plays in this process
    // Called after every finished match with the count done and the total.
    std::function<void(int done, int total)> progress;
};

struct BalanceRow {
    int level = 1;
    GameMode mode = GameMode::Hide;
    BotSkill skill = BotSkill::Expert;
    int matches = 0, wins = 0, undecided = 0;
    double winRate = 0.0, winLow = 0.0, winHigh = 0.0;  // the interval holds 90 %
    double meanCaught = 0.0, meanRescued = 0.0;
    int matchesWithCatch = 0;
    double meanFirstCatch = 0.0;  // over the matches with a catch
    double meanLength = 0.0;      // seconds of the match clock
};

struct BalanceReport {
    uint64_t seed = 1;
    int firstLevel = 1, lastLevel = 20, matches = 0, workers = 1;
    std::vector<BotSkill> skills;
    std::vector<BalanceRow> rows;  // level, then mode, then skill
    double seconds = 0.0;          // wall time of the run
    std::string error;             // set when a worker failed; rows are then empty
};

BalanceReport RunBalance(const BalanceOptions& options);

// Wilson score interval of wins out of n at the normal quantile z (1.645 for 90 %).
void WinInterval(int wins, int n, double z, double& low, double& high);

std::vector<BalanceRow> SummariseBalance(const std::vector<BalanceJob>& jobs, const std::vector<BalanceOutcome>& outcomes);
std::string FormatBalanceTable(const BalanceReport& report);
nlohmann::json BalanceJson(const BalanceReport& report);
