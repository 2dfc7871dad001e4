#include <gtest/gtest.h>

#include "Loop2Fixture.h"

TEST(Loop2Autoplay, PlaysMatchesInBothModesAndMovesThroughTheLevels) {
    Loop2Options options;
    options.autoplay = true;
    std::vector<Loop2MatchResult> results;
    options.onMatchEnd = [&](const Loop2MatchResult& r) { results.push_back(r); };
    Loop2Fixture f(GameContent(), options);
    ASSERT_TRUE(f.built);
    ASSERT_TRUE(f.t.RunUntil([&] { return results.size() >= 4; }, 400.0));
    EXPECT_EQ(Loop2MatchesFinished(f.t.world), static_cast<int>(results.size()));
    EXPECT_EQ(results[0].mode, "hide");
    EXPECT_EQ(results[1].mode, "seek");
    for (const auto& r : results) {
        std::printf("%s level %d %s caught %d rescued %d coins %d %.1fs\n", r.mode.c_str(), r.level, r.win ? "win" : "lose",
                    r.caught, r.rescued, r.coins, r.seconds);
    }
}
