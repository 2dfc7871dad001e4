// The balance report's sums: the win-rate interval and the per-level means.
#include <gtest/gtest.h>

#include "balance/BalanceReport.h"

namespace {

// Checks the two calculations behind the balance report on small hand-made inputs, without playing
// a match. WinInterval turns wins out of n into a low and a high bound, and SummariseBalance folds
// a list of jobs and a parallel list of outcomes into one row per level, mode and skill.
TEST(BalanceStats, WinIntervalHoldsNinetyPercentAndStaysWithinZeroAndOne) {
    struct Case {
        int wins, n;
        double low, high;
    };
    // The values fit the Wilson score interval: for 10 of 10 the low bound is 1 / (1 + 1.6448536²
    // / 10) = 0.787.
    const Case cases[] = {
        {5, 10, 0.2693, 0.7307},
        {10, 10, 0.7870, 1.0},
        {0, 10, 0.0, 0.2130},
        {0, 0, 0.0, 1.0},  // nothing played: nothing known
    };
    for (const Case& c : cases) {
        // Starting outside 0 to 1 exposes a bound left unset.
        double low = -1, high = -1;
        WinInterval(c.wins, c.n, 1.6448536, low, high);
        EXPECT_NEAR(low, c.low, 5e-4) << c.wins << "/" << c.n;
        EXPECT_NEAR(high, c.high, 5e-4) << c.wins << "/" << c.n;
    }
}

TEST(BalanceStats, RowsGroupByLevelModeAndSkillAndTheFirstCatchCountsOnlyMatchesWithOne) {
    const std::vector<BalanceJob> jobs = {
        {1, GameMode::Hide, BotSkill::Casual, 0}, {1, GameMode::Hide, BotSkill::Casual, 1},
        {1, GameMode::Seek, BotSkill::Casual, 0}, {2, GameMode::Hide, BotSkill::Casual, 0},
    };
    // Outcome i belongs to job i. A first catch of -1.0 means none happened.
    const std::vector<BalanceOutcome> outcomes = {
        {true, true, 2, 1, 6.0, 30.25}, {true, false, 1, 0, -1.0, 10.0},
        {true, true, 6, 0, 3.0, 20.0},  {false, false, 0, 0, -1.0, 0.0},
    };
    const std::vector<BalanceRow> rows = SummariseBalance(jobs, outcomes);
    ASSERT_EQ(rows.size(), 3u);
    const BalanceRow& hide1 = rows[0];
    EXPECT_EQ(hide1.level, 1);
    EXPECT_EQ(hide1.mode, GameMode::Hide);
    EXPECT_EQ(hide1.matches, 2);
    EXPECT_EQ(hide1.wins, 1);
    EXPECT_DOUBLE_EQ(hide1.winRate, 0.5);
    EXPECT_DOUBLE_EQ(hide1.meanCaught, 1.5);
    EXPECT_DOUBLE_EQ(hide1.meanRescued, 0.5);
    EXPECT_EQ(hide1.matchesWithCatch, 1);
    EXPECT_DOUBLE_EQ(hide1.meanFirstCatch, 6.0);  // not averaged with the match without a catch
    // (30.25 + 10.0) / 2.
    EXPECT_DOUBLE_EQ(hide1.meanLength, 20.125);
    EXPECT_EQ(rows[1].mode, GameMode::Seek);
    EXPECT_EQ(rows[2].level, 2);
    EXPECT_EQ(rows[2].undecided, 1);
    EXPECT_EQ(rows[2].matchesWithCatch, 0);
}

}  // namespace
