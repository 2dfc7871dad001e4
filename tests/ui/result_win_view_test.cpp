// The win screen: the multiplier under the needle, the total text, the paid spin and its
// coins, and the replay / next buttons with their interstitial chance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../services/ServicesFixture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ui.h"
#include "ui/StartView.h"
#include "ui/ToastMessage.h"
#include "ui/WinView.h"

namespace {

// ---- Multiplier zones -------------------------------------------------------------------

struct ZoneCase {
    // Raw needle angle, allowed to lie past 180 or below zero; the table goes up to 378.
    float degrees;
    int multiplier;
};

class MultiplierZones : public ::testing::TestWithParam<ZoneCase> {};

// The angle is streamed into the failure message, since the two multipliers alone would not tell
// which row broke.
TEST_P(MultiplierZones, MapTheNeedleAngleToItsMultiplier) {
    EXPECT_EQ(WinView::MultiplierForAngle(GetParam().degrees), GetParam().multiplier) << GetParam().degrees;
}

// The rows sit on both sides of each border: 18 still gives x3 and 18.01 gives x2, -41 already
// gives x4, -78 already gives x5. Angles above 180 count as negative ones, so 319 is read as -41
// and pays x4, while 181 becomes -179 and lands in x5. 378 is a full turn past 18 and gives x3.
INSTANTIATE_TEST_SUITE_P(Table, MultiplierZones,
                         ::testing::Values(ZoneCase{18.0f, 3}, ZoneCase{18.01f, 2}, ZoneCase{90.0f, 2},
                                           ZoneCase{0.0f, 3}, ZoneCase{-40.99f, 3}, ZoneCase{-41.0f, 4},
                                           ZoneCase{-77.99f, 4}, ZoneCase{-78.0f, 5}, ZoneCase{-90.0f, 5},
                                           ZoneCase{180.0f, 2}, ZoneCase{181.0f, 5}, ZoneCase{342.0f, 3},
                                           ZoneCase{319.0f, 4}, ZoneCase{282.0f, 5}, ZoneCase{378.0f, 3}));

// ---- The screen -------------------------------------------------------------------------

class WinViewTest : public ServicesTest {
public:
    WinView* win = nullptr;
    StartView* start = nullptr;

    // The start screen is created first because the win screen is handed a pointer to it: a paid
    // spin counts up the balance shown there. The closing step gives both views one frame before a
    // test touches them.
    void SetUp() override {
        ServicesTest::SetUp();
        start = &StartView::Create(t.world);
        win = &WinView::Create(t.world);
        win->startView = start;
        t.Step();
    }
    // Stops the needle's swing and puts it at an angle (read at the next frame).
    void HoldNeedle(float degrees) {
        // The swing has to go first, or its next update would overwrite the angle set below.
        engine::tween::KillTweensOf(win->needle->gameObject());
        win->needle->SetRotation(degrees);
        t.Step();
    }
    std::string total() const { return win->textTotalReward->text; }
    std::string multiply() const { return win->textMultiply->text; }
    // Gives the latest ad event, or null when none was recorded, so tests assert on it before
    // reading parameters.
    const engine::platform::AnalyticsRecord* AdStatus() { return analytics().LastEvent("ad_status"); }
};

// The second argument is the reward per character: 3 x 5 shows as 15 and 4 x 5 as 20. The total is
// passed in ready made, 15 + 7 = 22 and 20 + 2 = 22.
TEST_F(WinViewTest, SummaryTextsByMode) {
    win->SetRewardHideMode(3, 5, 7, 22);
    EXPECT_EQ(win->textRescue->text, "Rescued 3");
    EXPECT_EQ(win->textRescueReward->text, "15");
    EXPECT_EQ(win->textCollectedReward->text, "7");
    EXPECT_EQ(total(), "22");
    win->SetRewardSeekMode(4, 5, 2, 22);
    EXPECT_EQ(win->textRescue->text, "Found 4");
    EXPECT_EQ(win->textRescueReward->text, "20");
    EXPECT_EQ(win->totalReward(), 22);
}

TEST_F(WinViewTest, NeedleSwingsAcrossAllZonesAndTheTotalFollowsEachZone) {
    win->SetRewardHideMode(2, 5, 0, 10);
    win->Open();
    EXPECT_TRUE(win->spinObject->activeSelf());
    EXPECT_TRUE(win->needleSwinging());
    // Indexed directly by multiplier, so slots 0 and 1 stay unused.
    bool seen[6] = {};
    float lo = 0, hi = 0;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        t.Step();
        const int m = win->spinMutiply();
        // These two are assertions, not expectations, because m is used as an index into the array
        // right after.
        ASSERT_GE(m, 2);
        ASSERT_LE(m, 5);
        seen[m] = true;
        lo = std::min(lo, win->NeedleAngle());
        hi = std::max(hi, win->NeedleAngle());
        // Both texts must match the multiplier in the same frame in which it changes; with a base
        // of 10 the total moves between 20 and 50.
        EXPECT_EQ(multiply(), "x" + std::to_string(m));
        EXPECT_EQ(total(), std::to_string(10 * m));
    }
    EXPECT_TRUE(seen[2] && seen[3] && seen[4] && seen[5]);
    // Frames sample the swing at intervals and may miss the exact turning point, hence the
    // tolerance of 1.5 degrees.
    EXPECT_NEAR(hi, 90.0f, 1.5f);
    EXPECT_NEAR(lo, -90.0f, 1.5f);
    win->Close();
    EXPECT_FALSE(win->isOpen());
    EXPECT_FALSE(win->needleSwinging());
}

// The texts are rewritten only when the multiplier differs from the last one applied, and that
// memory outlives closing. The second opening therefore shows the plain 20 while the needle stays
// in x3, and becomes 20 x 2 = 40 once it enters x2.
TEST_F(WinViewTest, ReopeningInTheSameZoneKeepsTheUnmultipliedTotal) {
    win->SetRewardHideMode(1, 5, 5, 10);
    win->Open();
    HoldNeedle(0.0f);  // x3
    EXPECT_EQ(total(), "30");
    win->Close();
    win->SetRewardHideMode(2, 5, 10, 20);
    win->Open();
    HoldNeedle(5.0f);  // x3 again: nothing is rewritten
    EXPECT_EQ(total(), "20");
    EXPECT_EQ(multiply(), "x3");
    HoldNeedle(40.0f);  // x2
    EXPECT_EQ(total(), "40");
    EXPECT_EQ(multiply(), "x2");
}

// The profile already holds the base reward when the screen opens, so a spin adds only the part
// above it: 12 x 2 is shown as 24, but 12 x (2 - 1) is credited, taking 50 to 62.
TEST_F(WinViewTest, APaidSpinStopsTheNeedleAndCreditsTheExtraCoins) {
    AddTracker();
    StartAds();
    UserData::current->coin = 50;  // the base reward of 12 is already in
    // The label must start from the same balance as the profile, since the count-up checked below
    // runs from 50 to 62.
    start->SetCoin(50);
    win->SetRewardSeekMode(2, 5, 2, 12);
    win->Open();
    HoldNeedle(40.0f);  // x2
    win->OnSpineClicked();
    // The spin object hiding is the sign that the reward came. The profile is credited by then,
    // while the label on the start screen is still counting.
    ASSERT_TRUE(t.RunUntil([&] { return !win->spinObject->activeSelf(); }, 6.0)) << "the reward should arrive";
    EXPECT_FALSE(win->needleSwinging());
    EXPECT_EQ(total(), "24");
    EXPECT_EQ(UserData::current->coin, 62);  // + totalReward x (2 - 1)
    ASSERT_NE(AdStatus(), nullptr);
    EXPECT_EQ(AdStatus()->Parameter("status_Ad_position"), "spin");
    EXPECT_EQ(AdStatus()->Parameter("status_result"), "_succeed");
    // The start screen's balance counts up to the profile's in 2 s, then the effect hides.
    EXPECT_TRUE(win->coinEffect->activeSelf());
    // About halfway through the count-up; only the open range is checked, so the test does not
    // depend on its easing.
    t.RunFor(1.0);
    const int mid = std::stoi(start->textCoin->text);
    EXPECT_GT(mid, 50);
    EXPECT_LT(mid, 62);
    t.RunFor(1.1);
    EXPECT_EQ(start->textCoin->text, "62");
    EXPECT_FALSE(win->coinEffect->activeSelf());
}

TEST_F(WinViewTest, ASpinPaysTheMultiplierTheNeedleShowedAtTheTap) {
    AddTracker();
    StartAds();
    UserData::current->coin = 100;
    win->SetRewardHideMode(0, 5, 10, 10);
    // The needle is not held by hand here, because the tap itself has to stop a live swing.
    win->Open();
    // The needle swings on its own; tap while it is over x5.
    ASSERT_TRUE(t.RunUntil([&] { return win->spinMutiply() == 5; }, 5.0));
    win->OnSpineClicked();
    EXPECT_EQ(multiply(), "x5");
    t.RunFor(1.0);  // the advertisement plays
    EXPECT_FALSE(win->needleSwinging()) << "the needle stays where it was tapped";
    EXPECT_EQ(multiply(), "x5");
    ASSERT_TRUE(t.RunUntil([&] { return !win->spinObject->activeSelf(); }, 6.0)) << "the reward should arrive";
    EXPECT_EQ(win->spinMutiply(), 5);
    EXPECT_EQ(total(), "50");
    EXPECT_EQ(UserData::current->coin, 140);  // + totalReward x (5 - 1)
}

// The tap halts the needle before the outcome is known, so an early close has to undo that: the
// swing resumes, the spin stays on offer and no coins move.
TEST_F(WinViewTest, AnAdvertisementClosedBeforeItsRewardLetsTheNeedleSwingAgain) {
    AddTracker();
    StartAds();
    UserData::current->coin = 100;
    win->SetRewardHideMode(0, 5, 10, 10);
    win->Open();
    t.RunFor(0.5);
    win->OnSpineClicked();
    t.RunFor(0.5);
    EXPECT_FALSE(win->needleSwinging());
    sim().CloseAd();  // the player leaves before the reward
    t.Step();
    EXPECT_TRUE(win->needleSwinging());
    EXPECT_TRUE(win->spinObject->activeSelf()) << "the spin can be tried again";
    EXPECT_EQ(UserData::current->coin, 100);
}

// Nothing of the win card hides what it must show: the total's coin sits beside the digits,
// and wherever the needle points it leaves the multiplier labels readable.
TEST_F(WinViewTest, TheCoinAndTheNeedleLeaveTheTotalAndTheLabelsClear) {
    using namespace engine::ui;
    // A three-digit total, 127 x 3 = 381 with the needle at 0, makes the text wide enough to test
    // the gap to the coin.
    win->SetRewardHideMode(3, 5, 12, 127);
    win->Open();
    HoldNeedle(0.0f);
    UiSystem& ui = UiSystem::Of(t.world);
    // Bounds are read straight from the rects, so the layout is brought up to date by hand first.
    ui.Layout();
    // Returns the first descendant with that name, or null; callers assert before using the
    // result.
    auto find = [&](RectTransform& under, const std::string& name) -> RectTransform* {
        for (RectTransform* rt : under.gameObject().GetComponentsInChildren<RectTransform>())
            if (rt->gameObject().name() == name) return rt;
        return nullptr;
    };
    RectTransform& card = *win->textTotalReward->rectTransform().parentRect();
    RectTransform* coin = find(card, "TotalCoin");
    ASSERT_NE(coin, nullptr);
    EXPECT_LE(coin->ScreenBounds().max().x, win->textTotalReward->rectTransform().ScreenBounds().min.x)
        << "the coin reaches into the total's digits";

    RectTransform& dial = *win->needle->parentRect();
    std::vector<RectTransform*> labels;
    for (int m = 2; m <= 5; ++m) labels.push_back(find(dial, "Label" + std::to_string(m)));
    // Goes through the whole swing in 37 positions, laying out again after each rotation.
    for (float angle = -90.0f; angle <= 90.0f; angle += 5.0f) {
        win->needle->SetRotation(angle);
        ui.Layout();
        const float length = win->needle->rect().size.y;
        // Samples points along the needle's own y axis, from its origin to its full length, and
        // maps each to the screen. This tests the centre line, not the needle's width.
        for (float along = 0.0f; along <= length; along += 5.0f) {
            const engine::Vec2 p = win->needle->LocalToScreen({0.0f, along});
            for (RectTransform* label : labels) {
                ASSERT_NE(label, nullptr);
                EXPECT_FALSE(label->ScreenBounds().Contains(p))
                    << "the needle at " << angle << " degrees covers " << label->gameObject().name();
            }
        }
    }
}

// Calls the payout directly, without any advertisement. -60 lies between -78 and -41, so x4
// applies: the text shows 28 and the profile gains 7 x 3 = 21.
TEST_F(WinViewTest, ASpinWithX4CreditsThreeTimesTheTotal) {
    UserData::current->coin = 0;
    win->SetRewardHideMode(0, 5, 7, 7);
    win->Open();
    HoldNeedle(-60.0f);
    win->SpinRewardPaid();
    EXPECT_EQ(total(), "28");
    EXPECT_EQ(UserData::current->coin, 21);
}

TEST_F(WinViewTest, NoRewardedAdReadyLeavesTheNeedleSwinging) {
    AddTracker();
    // The toast count is static, so the test compares the difference instead of an absolute
    // number.
    const int toasts = ToastMessage::count();
    UserData::current->coin = 40;
    win->SetRewardHideMode(0, 5, 4, 4);
    win->Open();
    win->OnSpineClicked();  // the ad service has not loaded anything yet
    EXPECT_EQ(ToastMessage::count(), toasts + 1);
    EXPECT_EQ(ToastMessage::lastMessage(), "Rewarded video is not ready");
    ASSERT_NE(AdStatus(), nullptr);
    EXPECT_EQ(AdStatus()->Parameter("status_Ad_position"), "spin");
    EXPECT_EQ(AdStatus()->Parameter("status_result"), "_fail");
    t.RunFor(0.5);
    EXPECT_TRUE(win->needleSwinging());
    EXPECT_TRUE(win->spinObject->activeSelf());
    EXPECT_EQ(UserData::current->coin, 40);
}

TEST_F(WinViewTest, NextAndReplayInsideTheInterstitialIntervalActAtOnceWithoutAnEvent) {
    AddTracker();
    StartAds();  // the gate stays closed for the first 30 s
    for (bool next : {false, true}) {
        int replays = 0, nexts = 0;
        win->OnReplay = [&] { ++replays; };
        win->OnNext = [&] { ++nexts; };
        win->Open();
        // Cleared after opening, so that a null ad event below speaks for the click alone.
        analytics().ClearRecords();
        if (next) win->NextButtonClicked();
        else win->ReplayButtonClicked();
        EXPECT_EQ(replays, next ? 0 : 1);
        EXPECT_EQ(nexts, next ? 1 : 0);
        EXPECT_FALSE(win->isOpen());
        EXPECT_EQ(AdStatus(), nullptr);
    }
}

// Once the interval has passed, the button starts the advertisement and the action is held back.
// Closing the screen and calling OnNext both wait until it ends, and the event is filed under
// "ClosePopup" rather than "spin".
TEST_F(WinViewTest, NextAfterTheIntervalShowsTheInterstitialFirst) {
    AddTracker();
    AdManager& ads = StartAds();
    // The limit of 35 s leaves room beyond the 30 s for which the gate stays closed.
    ASSERT_TRUE(t.RunUntil([&] { return ads.doneAdsInterval; }, 35.0));
    int nexts = 0;
    win->OnNext = [&] { ++nexts; };
    win->Open();
    win->NextButtonClicked();
    EXPECT_EQ(nexts, 0) << "the action waits for the advertisement to close";
    EXPECT_TRUE(win->isOpen());
    ASSERT_TRUE(t.RunUntil([&] { return nexts == 1; }, 5.0));
    EXPECT_FALSE(win->isOpen());
    ASSERT_NE(AdStatus(), nullptr);
    EXPECT_EQ(AdStatus()->Parameter("status_Ad_position"), "ClosePopup");
    EXPECT_EQ(AdStatus()->Parameter("status_result"), "_succeed");
}

}  // namespace
