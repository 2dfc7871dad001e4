// The lose screen: mode texts, the booster offer drawn per mode, next or skip, and the
// rewarded buttons with their actions, events and toast.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "../services/ServicesFixture.h"
#include "ui/LoseView.h"
#include "ui/ToastMessage.h"

namespace {

// Builds on the services fixture because the lose screen's buttons go through advertisements and
// analytics.
class LoseViewTest : public ServicesTest {
public:
    LoseView* lose = nullptr;
    // The base SetUp runs before the screen is created, so the services are ready by then.
    void SetUp() override {
        ServicesTest::SetUp();
        lose = &LoseView::Create(t.world);
        t.Step();
    }
    // Counts active buttons instead of asking for the offered one, so a button left on from an
    // earlier draw is noticed.
    int ShownBoosters() const {
        int n = 0;
        for (auto& b : lose->boosterButtons) n += b->activeSelf() ? 1 : 0;
        return n;
    }
};

struct ModeCase {
    GameMode mode;
    bool canNext;
};

class LoseModes : public LoseViewTest, public ::testing::WithParamInterface<ModeCase> {};

// Draws the offer again and again on one screen, which also shows that SetMode switches the
// previous booster off.
TEST_P(LoseModes, ShowTheModePictureOneBoosterAndNextOrSkip) {
    const ModeCase c = GetParam();
    std::set<int> offered;
    // The draw is random. With three boosters drawn evenly, the chance that 60 draws miss one is
    // about 3 * (2/3)^60, below one in a billion.
    for (int i = 0; i < 60; ++i) {
        lose->SetMode(c.mode, c.canNext);
        EXPECT_EQ(ShownBoosters(), 1);
        ASSERT_TRUE(lose->boosterButtons[lose->offeredBooster()]->activeSelf());
        offered.insert(lose->offeredBooster());
    }
    EXPECT_EQ(lose->objectModeHide->activeSelf(), c.mode == GameMode::Hide);
    EXPECT_EQ(lose->objectModeSeek->activeSelf(), c.mode == GameMode::Seek);
    EXPECT_EQ(lose->nextButton->activeSelf(), c.canNext);
    EXPECT_EQ(lose->skipButton->activeSelf(), !c.canNext);
    // Invisibility (index 2) is never offered to a seeker.
    const std::set<int> expected = c.mode == GameMode::Hide ? std::set<int>{0, 1, 2} : std::set<int>{0, 1};
    // Equal sets check both ways: no booster outside the mode's list, and none of the list
    // missing.
    EXPECT_EQ(offered, expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, LoseModes,
                         ::testing::Values(ModeCase{GameMode::Hide, false}, ModeCase{GameMode::Hide, true},
                                           ModeCase{GameMode::Seek, false}, ModeCase{GameMode::Seek, true}));

struct RewardedCase {
    // Expected as the event's position parameter, and used as the test's name too.
    const char* position;
    // A plain function rather than a member function pointer: GCC's alignment check misreads
    // calls through those (a false report on the fixture under UBSan).
    void (*click)(LoseView&);
    // Picks the callback of LoseView that belongs to the button, so one test body can serve all
    // four.
    std::function<void()> LoseView::*action;
};

class RewardedButtons : public LoseViewTest, public ::testing::WithParamInterface<RewardedCase> {};

// Clicks the same button twice, first without an advertisement and then with one; the action must
// run for the second click alone.
TEST_P(RewardedButtons, RunTheirActionAndCloseOnlyAfterTheReward) {
    const RewardedCase& c = GetParam();
    AddTracker();
    int runs = 0;
    lose->*c.action = [&] { ++runs; };
    lose->SetMode(GameMode::Hide, false);
    lose->Open();

    // Nothing loaded yet: the failure event and the toast; the screen stays.
    const int toasts = ToastMessage::count();
    c.click(*lose);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(lose->isOpen());
    // The toast counter is static and may hold toasts from earlier tests, so the change is
    // checked, not the total.
    EXPECT_EQ(ToastMessage::count(), toasts + 1);
    EXPECT_EQ(ToastMessage::lastMessage(), "Rewarded video is not ready");
    auto* e = analytics().LastEvent("ad_status");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Parameter("status_Ad_position"), c.position);
    EXPECT_EQ(e->Parameter("status_result"), "_fail");

    // With an advertisement watched to its end.
    StartAds();
    c.click(*lose);
    // The click itself must not grant anything; the action follows later, once the advertisement
    // has run in world time.
    EXPECT_EQ(runs, 0);
    ASSERT_TRUE(t.RunUntil([&] { return runs == 1; }, 6.0));
    EXPECT_FALSE(lose->isOpen());
    // Fetched again, as the pointer from before stands for the failure event.
    e = analytics().LastEvent("ad_status");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Parameter("status_Ad_position"), c.position);
    EXPECT_EQ(e->Parameter("status_result"), "_succeed");
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, RewardedButtons,
    ::testing::Values(RewardedCase{"skip", [](LoseView& v) { v.SkipButtonClicked(); }, &LoseView::OnSkip},
                      RewardedCase{"speed_up", [](LoseView& v) { v.SpeedUpButtonClicked(); }, &LoseView::OnSpeedUp},
                      RewardedCase{"ignore_wall", [](LoseView& v) { v.IgnoreWallButtonClicked(); }, &LoseView::OnIgnoreWall},
                      RewardedCase{"invisible", [](LoseView& v) { v.InvisibleButtonClicked(); }, &LoseView::OnInvisible}),
    [](const auto& test) { return std::string(test.param.position); });

// StartAds() is not called and no frame is stepped, so both callbacks must run inside the click
// itself. The screen is opened again in between because the replay click closes it.
TEST_F(LoseViewTest, ReplayAndNextRunAtOnceInsideTheInterstitialInterval) {
    int replays = 0, nexts = 0;
    lose->OnReplay = [&] { ++replays; };
    lose->OnNext = [&] { ++nexts; };
    lose->Open();
    lose->ReplayButtonClicked();
    EXPECT_EQ(replays, 1);
    EXPECT_FALSE(lose->isOpen());
    lose->Open();
    lose->NextButtonClicked();
    EXPECT_EQ(nexts, 1);
    EXPECT_FALSE(lose->isOpen());
}

}  // namespace
