#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Loop2Fixture.h"
#include "loop2/control/PlayerController.h"
#include "loop2/layers/LayerUtils.h"
#include "loop2/states/GamePlayHideState.h"
#include "loop2/views/CircleRadarView.h"
#include "loop2/views/RadarView.h"
#include "report/RunReport.h"

TEST(Loop2Autoplay, PlaysMatchesInBothModesAndMovesThroughTheLevels) {
    Loop2Options options;
    options.autoplay = true;
    std::vector<Loop2MatchResult> results;
    options.onMatchEnd = [&](const Loop2MatchResult& r) { results.push_back(r); };
    TempFolder temp;
    const std::string report = temp.File("report.jsonl");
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

// In a real level, with every unit walking in the crowd: once the seeker has caged an AI hider,
// the player's hider walks into the cage with the stick and frees it.
TEST(Loop2Rescues, ThePlayersHiderWalkingIntoACageFreesTheCagedHider) {
    Loop2Options options;
    options.autoStart = Loop2AutoStart::Hide;
    Game::UnitView* caged = nullptr;  // before the fixture: its listeners outlive neither
    int rescued = 0;
    Loop2Fixture f(GameContent(), options);
    ASSERT_TRUE(f.built);
    ASSERT_TRUE(f.RunUntilState<Game::States::GamePlayHideState>(5.0));
    Game::Player::PlayerController* player = f.Manager().Player();
    ASSERT_NE(player, nullptr);
    f.Manager().UNIT_KILLED += Utils::Action<Game::UnitView&>([&](Game::UnitView& u) {
        if (!caged) caged = &u;
    });
    f.Manager().UNIT_RESCUED += Utils::Action<Game::UnitView&>([&](Game::UnitView& u) { rescued += &u == caged; });
    // The idle player stays out of the seeker's sight (off the victims' layer) until it has caught
    // an AI hider; then the seeker goes blind and the player is a victim again.
    engine::SceneObject& playerObject = player->View().gameObject();
    playerObject.SetLayer(Game::Utilities::LayerUtils::GetVictimLayer(false));
    ASSERT_TRUE(f.t.RunUntil([&] { return caged != nullptr; }, 60.0));
    ASSERT_NE(caged, &player->View());
    Game::UnitView& seeker = *f.Level().Units[0];
    seeker.radar()->gameObject().SetActive(false);
    seeker.circleRadar()->gameObject().SetActive(false);
    playerObject.SetLayer(Game::Utilities::LayerUtils::GetVictimLayer(true));

    auto& nav = engine::nav::NavigationSystem::Of(f.t.world);
    engine::nav::NavPath path;
    float nearest = 1e9f;
    const bool freed = f.t.RunUntil([&] {
        const engine::Vec3 me = player->View().transform().position();
        const engine::Vec3 cage = caged->transform().position();
        nearest = std::min(nearest, glm::distance(engine::Vec2(me.x, me.z), engine::Vec2(cage.x, cage.z)));
        engine::Vec3 aim = cage;
        if (nav.CalculatePath(me, cage, path) && path.corners.size() >= 2) {
            aim = path.corners[1];
            if (glm::distance(engine::Vec2(aim.x, aim.z), engine::Vec2(me.x, me.z)) < 0.2f && path.corners.size() >= 3)
                aim = path.corners[2];
        }
        engine::Vec2 d(aim.x - me.x, aim.z - me.z);
        const float length = glm::length(d);
        f.View().Links().SetScripted(length > 1e-3f, length > 1e-3f ? d / length : engine::Vec2(0.0f));
        return rescued > 0 || player->IsDied();
    }, 30.0);
    ASSERT_TRUE(freed) << "the player came no nearer than " << nearest << " to the cage's centre";
    EXPECT_FALSE(player->IsDied());
    EXPECT_EQ(rescued, 1);
    EXPECT_FALSE(caged->IsDied());
}

// A player has a fair chance in both modes: over a run of matches the bot, which plays on what
// the screen shows, both wins and loses as a hider and as the seeker.
class Loop2Balance : public testing::TestWithParam<Loop2AutoStart> {};

TEST_P(Loop2Balance, TheBotWinsAndLosesMatchesInEachMode) {
    constexpr int kMatches = 16;
    Loop2Options options;
    options.autoplay = true;
    options.autoStart = GetParam();
    int wins = 0, played = 0;
    options.onMatchEnd = [&](const Loop2MatchResult& r) {
        ++played;
        wins += r.win;
    };
    Loop2Fixture f(GameContent(), options);
    ASSERT_TRUE(f.built);
    ASSERT_TRUE(f.t.RunUntil([&] { return played >= kMatches; }, kMatches * 60.0));
    EXPECT_GE(wins, kMatches / 4) << wins << " of " << played << " won";
    EXPECT_LE(wins, kMatches * 3 / 4) << wins << " of " << played << " won";
}

INSTANTIATE_TEST_SUITE_P(Modes, Loop2Balance, testing::Values(Loop2AutoStart::Hide, Loop2AutoStart::Seek),
                         [](const auto& test) { return std::string(test.param == Loop2AutoStart::Hide ? "Hide" : "Seek"); });
