#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Loop2Fixture.h"
#include "core/RunReport.h"

TEST(Loop2Autoplay, PlaysMatchesInBothModesAndMovesThroughTheLevels) {
    Loop2Options options;
    options.autoplay = true;
    std::vector<Loop2MatchResult> results;
    options.onMatchEnd = [&](const Loop2MatchResult& r) { results.push_back(r); };
    const std::string report = (std::filesystem::temp_directory_path() / "loop2_report.jsonl").string();
    ASSERT_TRUE(RunReport::Open(report, nullptr));
    Loop2Fixture f(GameContent(), options);
    ASSERT_TRUE(f.built);
    ASSERT_TRUE(f.t.RunUntil([&] { return results.size() >= 4; }, 400.0));
    EXPECT_EQ(Loop2MatchesFinished(f.t.world), static_cast<int>(results.size()));
    EXPECT_EQ(results[0].mode, "hide");
    EXPECT_EQ(results[1].mode, "seek");
    RunReport::Close();
    std::stringstream text;
    text << std::ifstream(report).rdbuf();
    for (const char* event : {"\"level_loaded\"", "\"match_start\"", "\"caught\"", "\"match_end\"", "\"loop2_menu\"",
                              "\"loop2_end\""})
        EXPECT_NE(text.str().find(event), std::string::npos) << event;
    int wins = 0;
    for (const auto& r : results) wins += r.win;
    EXPECT_GT(wins, 0) << "the bot wins some matches";
    for (const auto& r : results) {
        std::printf("%s level %d %s caught %d rescued %d coins %d %.1fs\n", r.mode.c_str(), r.level, r.win ? "win" : "lose",
                    r.caught, r.rescued, r.coins, r.seconds);
    }
}
