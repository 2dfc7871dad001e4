// The loading screen: its three eased fill steps with their waits, the banner and OnClose.
#include <gtest/gtest.h>

#include "../services/ServicesFixture.h"
#include "engine/ui/ui.h"
#include "ui/LoadingView.h"

namespace {

class LoadingViewTest : public ServicesTest {};

TEST_F(LoadingViewTest, FillsInThreeStepsThenClosesOnce) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        TestWorld w(seed);
        LoadingView& loading = LoadingView::Create(w.world);
        int closes = 0;
        double closedAt = -1;
        loading.OnClose = [&] {
            ++closes;
            closedAt = w.world.time().time;
        };
        loading.Open();
        EXPECT_TRUE(loading.isOpen());
        EXPECT_NEAR(loading.imageFilled->fillAmount, 0.0f, 0.05f);
        w.RunFor(1.2);  // the first step (0.9 - 1.1 s) is over, its 0.3 s wait running
        const float first = loading.imageFilled->fillAmount;
        EXPECT_GE(first, 0.4f) << seed;
        EXPECT_LE(first, 0.6f) << seed;
        ASSERT_TRUE(w.RunUntil([&] { return closes > 0; }, 4.0)) << seed;
        // 0.9..1.1 + 0.3 + 0.6..0.7 + 0.4 + 0.35 + 0.5 seconds, give or take frames.
        EXPECT_GE(closedAt, 3.05 - 0.05) << seed;
        EXPECT_LE(closedAt, 3.35 + 0.1) << seed;
        EXPECT_NEAR(loading.imageFilled->fillAmount, 1.0f, 1e-6);
        EXPECT_FALSE(loading.isOpen());
        w.RunFor(1.0);
        EXPECT_EQ(closes, 1);
    }
}

}  // namespace
