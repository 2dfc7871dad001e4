// The start screen: level and coin texts, one booster offer per opening, the coin pulse, the
// count-up and the free-coins button.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../services/ServicesFixture.h"
#include "engine/ui/ui.h"
#include "ui/StartView.h"
#include "ui/ToastMessage.h"

namespace {

// Checks the start screen through its public calls, reading the result from its texts, active
// flags and scale. The profile's balance and the label are separate: a reward changes the profile
// at once, while the label follows through a count-up or a pulse.
class StartViewTest : public ServicesTest {
public:
    StartView* start = nullptr;
    void SetUp() override {
        ServicesTest::SetUp();
        start = &StartView::Create(t.world);
        t.Step();
    }
    std::string coinText() const { return start->textCoin->text; }
    // Horizontal scale of the coin text's parent, 1 at rest.
    float pulseScale() const { return start->parentTextCoin->transform().localScale().x; }
};

TEST_F(StartViewTest, LevelAndCoinTexts) {
    start->SetLevel(7);
    EXPECT_EQ(start->textLevel->text, "LEVEL 7");
    start->SetCoin(1250);
    EXPECT_EQ(coinText(), "1250");
}

TEST_F(StartViewTest, EachOpeningShowsExactlyOneBoosterOffer) {
    // Asserted first because the loop below indexes three buttons.
    ASSERT_EQ(start->boosterButtons.size(), 3u);
    std::set<int> offered;
    for (int i = 0; i < 60; ++i) {
        // Opens again without closing, so each opening must also hide the offer made before it.
        start->Open();
        int shown = 0;
        for (size_t b = 0; b < 3; ++b)
            if (start->boosterButtons[b]->activeSelf()) {
                ++shown;
                EXPECT_EQ(static_cast<int>(b), start->offeredBooster());
            }
        EXPECT_EQ(shown, 1);
        offered.insert(start->offeredBooster());
    }
    EXPECT_EQ(offered, (std::set<int>{0, 1, 2}));
    EXPECT_TRUE(start->isOpen());
    start->Close();
    EXPECT_FALSE(start->isOpen());
    EXPECT_TRUE(start->parentTextCoin->activeInHierarchy()) << "the balance stays up during matches";
}

// Samples one pulse at 0.18, 0.33 and 0.43 s: at its peak, shrinking but still above 1, and
// finished. Only the last shows 15.
TEST_F(StartViewTest, TheCoinPulseChangesTheBalanceOnlyAtItsEnd) {
    start->SetCoin(10);
    start->SetCoint_EffectScale(15);
    t.RunFor(0.18);
    EXPECT_NEAR(pulseScale(), StartView::scaleValue, 0.02f);
    EXPECT_EQ(coinText(), "10");
    t.RunFor(0.15);
    EXPECT_GT(pulseScale(), 1.0f);
    EXPECT_EQ(coinText(), "10");
    t.RunFor(0.1);
    EXPECT_NEAR(pulseScale(), 1.0f, 1e-5);
    EXPECT_EQ(coinText(), "15");
}

TEST_F(StartViewTest, FreeCoinsCountUpAfterAWatchedAd) {
    AddTracker();
    UserData::current->coin = 30;
    start->SetCoin(30);
    // Nothing loaded yet: the toast, the balance unchanged.
    const int toasts = ToastMessage::count();
    start->BtnRewardCoinClicked();
    EXPECT_EQ(ToastMessage::count(), toasts + 1);
    EXPECT_EQ(UserData::current->coin, 30);
    auto* e = analytics().LastEvent("ad_status");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Parameter("status_Ad_position"), "reward_coin_btn");
    EXPECT_EQ(e->Parameter("status_result"), "_fail");

    StartAds();
    start->BtnRewardCoinClicked();
    ASSERT_TRUE(t.RunUntil([&] { return UserData::current->coin == 130; }, 6.0));
    EXPECT_TRUE(start->effectCoin->activeSelf());
    // Fetched again, since the earlier pointer refers to the failed attempt.
    e = analytics().LastEvent("ad_status");
    EXPECT_EQ(e->Parameter("status_result"), "_succeed");
    // The reward of 100 is already in the profile; the label is midway here and arrives within 2.1
    // s.
    t.RunFor(1.0);
    const int mid = std::stoi(coinText());
    EXPECT_GT(mid, 30);
    EXPECT_LT(mid, 130);
    t.RunFor(1.1);
    EXPECT_EQ(coinText(), "130");
    EXPECT_FALSE(start->effectCoin->activeSelf());
}

}  // namespace
