// Whole matches on the shipped content, headless, with the autoplay bot playing the player's
// role through the player controllers' stick, as `hideseek --autoplay` does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "bot/AutoplayBot.h"
#include "characters/CharacterManager.h"
#include "characters/Hider.h"
#include "characters/Seeker.h"
#include "control/HiderPlayerController.h"
#include "control/SeekerPlayerControler.h"
#include "engine/platform/services/Services.h"
#include "profile/UserData.h"
#include "scene/GameScene.h"
#include "services/RemoteConfigControl.h"

namespace {

const char* ModeName(GameMode mode) { return mode == GameMode::Hide ? "Hide" : "Seek"; }

// A game scene on the shipped content that starts every match in `mode`, with the bot.
class BotMatch {
public:
    BotMatch(GameMode mode, uint64_t seed, int level) : t(seed) {
        UserData::Load(true);
        UserData::current->level = level;
        // No rating dialog between matches: the content's remote values stay out of the way.
        RemoteConfigControl::ResetSharedValues();
        engine::platform::Services::Of(t.world).localRemoteConfig().ScriptNextFetch(engine::platform::FetchOutcome::Failure);
        GameSceneOptions options;
        options.contentDir = std::getenv("HIDESEEK_CONTENT");
        options.autoStartMode = mode;
        std::vector<std::string> errors;
        flow = BuildGameScene(t.world, options, &errors);
        if (!flow) {
            ADD_FAILURE() << (errors.empty() ? "no game scene" : errors[0]);
            return;
        }
        bot = &AttachAutoplayBot(*flow);
        flow->OnMatchEnd.Attach([this](const MatchResult& r) { results.push_back(r); });
    }
    // Frames until `count` matches are decided (false on the time limit).
    bool PlayUntilDecided(size_t count, double seconds = 90.0) {
        return t.RunUntil([&] {
            CheckStick();
            return results.size() >= count;
        }, seconds);
    }
    // The bot gives what a thumb on the joystick can give.
    void CheckStick() {
        const StickReading r = bot->ReadStick();
        const float m = std::hypot(r.horizontal, r.vertical);
        if (m > maxMagnitude) maxMagnitude = m;
        if (r.touched) ++touchedFrames;
    }
    Character* player() const { return flow->playerCharacter(); }
    StickSource* PlayerStick() const {
        engine::SceneObject& o = player()->gameObject();
        if (auto* c = o.GetComponent<HiderPlayerController>()) return c->stickSource.get();
        if (auto* c = o.GetComponent<SeekerPlayerControler>()) return c->stickSource.get();
        return nullptr;
    }

    TestWorld t;
    GameFlow* flow = nullptr;
    AutoplayBot* bot = nullptr;
    std::vector<MatchResult> results;
    float maxMagnitude = 0.0f;
    int touchedFrames = 0;
};

// --- Both roles, many seeds: matches end, and both results occur --------------------------

class BotAcrossSeeds : public ::testing::TestWithParam<GameMode> {};

// Both skill profiles: the expert wins most matches, the casual one loses a fair share.
TEST_P(BotAcrossSeeds, WholeMatchesEndAndBothResultsOccurAcrossSeeds) {
    const GameMode mode = GetParam();
    int wins = 0, losses = 0, rescues = 0, catches = 0;
    for (int run = 0; run < 20; ++run) {
        const BotSkill skill = run < 10 ? BotSkill::Expert : BotSkill::Casual;
        const uint64_t seed = 1 + static_cast<uint64_t>(run % 10);
        const int level = 1 + static_cast<int>((seed * 7) % 20);  // a spread of the shipped levels
        BotMatch m(mode, seed, level);
        ASSERT_TRUE(m.flow);
        m.bot->skill = BotSkillProfile::For(skill);
        ASSERT_TRUE(m.PlayUntilDecided(1)) << BotSkillName(skill) << " seed " << seed << " level " << level;
        const MatchResult& r = m.results[0];
        EXPECT_EQ(r.mode, mode);
        EXPECT_EQ(r.level, level);
        (r.won ? wins : losses) += 1;
        rescues += r.rescued;
        catches += r.caught;
        // It played through the stick, within the joystick's scale.
        EXPECT_EQ(m.PlayerStick(), m.bot) << "seed " << seed;
        EXPECT_GT(m.touchedFrames, 60) << "seed " << seed;
        EXPECT_LE(m.maxMagnitude, 3.5f + 1e-4f) << "seed " << seed;
        if (mode == GameMode::Seek) {
            EXPECT_GT(r.caught, 0) << "the seeker bot caught nobody, seed " << seed;
        }
    }
    EXPECT_GT(wins, 0) << ModeName(mode);
    EXPECT_GT(losses, 0) << ModeName(mode);
    if (mode == GameMode::Hide) {
        EXPECT_GT(rescues, 0) << "the hider bot never freed a caged hider";
    }
}

INSTANTIATE_TEST_SUITE_P(BothRoles, BotAcrossSeeds, ::testing::Values(GameMode::Hide, GameMode::Seek),
                         [](const auto& test) { return std::string(ModeName(test.param)); });

// --- It follows the player from match to match -------------------------------------------

TEST(Bot, DrivesTheNewPlayersCharacterOfEveryFollowingMatch) {
    BotMatch m(GameMode::Seek, 3, 1);
    ASSERT_TRUE(m.flow);
    for (size_t match = 1; match <= 3; ++match) {
        ASSERT_TRUE(m.PlayUntilDecided(match)) << "match " << match;
        EXPECT_EQ(m.PlayerStick(), m.bot) << "match " << match;
        // As the match runner does: look at the result, then the next level or a replay.
        m.t.RunFor(3.5);
        if (m.results.back().won) m.flow->OnNext();
        else m.flow->OnReplay();
    }
    EXPECT_EQ(m.results.size(), 3u);
}

TEST(Bot, TheSameSeedPlaysTheSameMatch) {
    auto play = [](uint64_t seed) {
        BotMatch m(GameMode::Hide, seed, 5);
        EXPECT_TRUE(m.PlayUntilDecided(1));
        return std::make_pair(m.results.empty() ? -1.0 : m.results[0].seconds, m.t.world.StateHash());
    };
    EXPECT_EQ(play(4), play(4));
}

}  // namespace
