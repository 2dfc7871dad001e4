// The toast: drawn over every screen, fading in, staying for the short duration, fading out.
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/ui/ui.h"
#include "ui/ToastMessage.h"

namespace {

// Shows toasts through the static ToastMessage calls and inspects the ToastView they leave in the
// world. Show takes no world, so each test makes its own world current first. The run times are
// picked to land inside or just past the fade and hold phases.
TEST(Toast, ShowsTheMessageThenFadesOutAndHides) {
    TestWorld t;
    t.world.MakeCurrent();
    ToastMessage::Show("Rewarded video is not ready");
    ToastView* toast = ToastView::Find(t.world);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->label->text, "Rewarded video is not ready");
    EXPECT_EQ(ToastMessage::lastMessage(), "Rewarded video is not ready");
    EXPECT_TRUE(toast->isShowing());
    EXPECT_FALSE(toast->group->blocksRaycasts) << "the toast never catches the pointer";

    t.RunFor(ToastMessage::kFadeInSeconds + 0.05);
    EXPECT_FLOAT_EQ(toast->alpha(), 1.0f);
    // Ends about 0.05 seconds before the hold is over, so the next 0.25 seconds land inside the
    // fade-out.
    t.RunFor(ToastMessage::kShortDurationSeconds - 0.1);
    EXPECT_FLOAT_EQ(toast->alpha(), 1.0f) << "still fully shown";
    t.RunFor(0.25);
    EXPECT_GT(toast->alpha(), 0.0f);
    EXPECT_LT(toast->alpha(), 1.0f) << "fading out";
    t.RunFor(0.25);
    EXPECT_FALSE(toast->isShowing());
}

TEST(Toast, ANewMessageReplacesTheOneOnScreenAndStartsItsTimeAgain) {
    TestWorld t;
    t.world.MakeCurrent();
    ToastMessage::Show("first");
    t.RunFor(2.0);
    ToastMessage::Show("second");
    ToastView* toast = ToastView::Find(t.world);
    // The search includes inactive objects, so a leftover hidden toast would be counted too.
    EXPECT_EQ(t.world.FindObjectsOfType<ToastView>(true).size(), 1u);
    EXPECT_EQ(toast->label->text, "second");
    t.RunFor(2.0);
    EXPECT_TRUE(toast->isShowing()) << "the second message keeps its own time";
    EXPECT_FLOAT_EQ(toast->alpha(), 1.0f);
    t.RunFor(0.6);
    EXPECT_FALSE(toast->isShowing());
}

TEST(Toast, RunsOnRealTimeWhileTheGameIsPaused) {
    TestWorld t;
    t.world.MakeCurrent();
    // A scale of 0 stops scaled game time, so the toast can only finish on unscaled time.
    t.world.time().timeScale = 0.0f;
    ToastMessage::Show("paused");
    t.RunFor(3.0);
    EXPECT_FALSE(ToastView::Find(t.world)->isShowing());
}

}  // namespace
