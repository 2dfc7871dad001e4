// The celebration of a won match: it plays over the wait before the win screen, which still
// opens three seconds after the win, and the next match starts from the playing camera.
#include <gtest/gtest.h>

#include <functional>

#include "GameFlowFixture.h"
#include "characters/CameraFollowPlayer.h"
#include "game/Celebration.h"
#include "engine/ui/ui.h"
#include "ui/StartView.h"
#include "ui/WinView.h"

namespace {

struct WinCase {
    const char* name;
    GameMode mode;
    bool earnedCoins;
    std::function<void(GameFlowTest&)> win;
};

class CelebrationTiming : public GameFlowTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(CelebrationTiming, PlaysUntilTheWinScreenOpensThreeSecondsAfterTheWin) {
    const WinCase& c = GetParam();
    BuildAndLoad();
    StartMatch(c.mode);
    RunToClock();
    auto* follow = flow->gameCamera->gameObject().GetComponent<CameraFollowPlayer>();
    ASSERT_NE(follow, nullptr);
    const engine::Vec3 playOffset = follow->offset;

    c.win(*this);
    ASSERT_TRUE(flow->gameEnd);
    const double wonAt = t.world.time().time;
    ASSERT_TRUE(flow->celebration);
    EXPECT_TRUE(flow->celebration->isPlaying());

    if (c.earnedCoins) {
        // Coins fly: the "+N" over them is shown on the screen, not off it.
        ASSERT_TRUE(t.RunUntil([&] { return flow->celebration->earnedLabel->gameObject().activeSelf(); }, 1.0));
        t.Step();
        const engine::ui::RectTransform& label = flow->celebration->earnedLabel->rectTransform();
        ASSERT_NE(label.canvas(), nullptr);
        EXPECT_TRUE(label.canvas()->rectTransform().ContainsScreenPoint(label.screenPosition()));
    }

    ASSERT_TRUE(t.RunUntil([&] { return flow->winView->isOpen(); }, 4.0));
    EXPECT_NEAR(t.world.time().time - wonAt, 3.0, 0.05);
    // The camera came closer while following.
    EXPECT_LT(glm::length(follow->offset), glm::length(playOffset) - 3.0f);
    EXPECT_TRUE(follow->enabled());

    // The next match frames the character from the playing distance again.
    flow->OnReplay();
    ASSERT_TRUE(t.RunUntil([&] { return flow->startView->isOpen() && !flow->isLevelChanging(); }, 6.0));
    EXPECT_FALSE(flow->celebration->isPlaying());
    StartMatch(c.mode);
    EXPECT_NEAR(glm::length(follow->offset - playOffset), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Wins, CelebrationTiming,
    ::testing::Values(WinCase{"hide_time_out", GameMode::Hide, false, [](GameFlowTest& g) { g.flow->time = 0.01f; g.t.Step(); g.t.Step(); }},
                      WinCase{"seek_all_caught", GameMode::Seek, true,
                              [](GameFlowTest& g) {
                                  for (int i = 0; i < 6; ++i) g.hider(i).GetCaught();
                              }}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
