// The rating dialog: the stars, what a submitted score does, and the close action.
#include <gtest/gtest.h>

#include <string>

#include "TestWorld.h"
#include "engine/platform/Application.h"
#include "engine/ui/ui.h"
#include "profile/UserData.h"
#include "ui/RateView.h"

namespace {

// Drives a RateView in a fresh test world and reads back what it changes: the rated flag of the
// profile, the addresses handed to the URL opener, and the star objects. SetUp makes the world
// current and loads the profile before the view is created, and the opener records each address
// instead of leaving the process. The tests open the dialog, pick a score, submit or close, then
// run simulated time to let the fade end.
class RateTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.world.MakeCurrent();
        UserData::Load(true);
        auto& app = engine::platform::Application::Of(t.world);
        engine::platform::Settings settings;
        settings.Set("applicationIdentifier", "com.example.hideseek");
        app.SetSettings(settings);
        app.SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        view = &RateView::Create(t.world);
        t.RunFor(0.1);
    }
    // "G" for a gold star, "-" for a gray one (each star shows exactly one of the two).
    std::string stars() {
        std::string s;
        for (int i = 0; i < RateView::kStarCount; ++i) {
            const bool gold = view->imagesStarGold[i]->gameObject().activeSelf();
            const bool gray = view->imagesStarGray[i]->gameObject().activeSelf();
            // A star whose gold and gray objects are both on or both off gives '?', so a broken
            // pair fails the comparison instead of passing as one colour.
            s += gold == gray ? '?' : gold ? 'G' : '-';
        }
        return s;
    }

    TestWorld t;
    RateView* view = nullptr;
    std::vector<std::string> opened;
};

TEST_F(RateTest, SubmittingRatesOnlyFromFourStarsAndAlwaysCloses) {
    struct Case {
        int stars;
        bool rated;
    };
    for (Case c : {Case{1, false}, Case{3, false}, Case{4, true}, Case{5, true}}) {
        SCOPED_TRACE(c.stars);
        // The view and profile are shared by the four cases, so the flag and the recorded
        // addresses are reset. Otherwise the 4-star result would carry over into the 5-star case.
        UserData::current->rated = false;
        opened.clear();
        int closes = 0;
        view->Open();
        view->CloseAction = [&] { ++closes; };
        t.RunFor(0.6);
        view->SelectStar(c.stars);
        view->Submit();
        EXPECT_EQ(UserData::current->rated, c.rated);
        EXPECT_EQ(opened, c.rated ? std::vector<std::string>{"market://details?id=com.example.hideseek"} : std::vector<std::string>{});
        EXPECT_EQ(closes, 1);
        t.RunFor(0.45);
        EXPECT_FALSE(view->isOpen());
    }
}

TEST_F(RateTest, TheDialogAlwaysOpensWithFiveGoldStarsAndShowsTheSelectedCount) {
    view->Open();
    EXPECT_EQ(stars(), "GGGGG");
    view->SelectStar(2);
    EXPECT_EQ(view->score(), 2);
    EXPECT_EQ(stars(), "GG---");
    view->Close();
    t.RunFor(0.5);
    view->Open();
    EXPECT_EQ(stars(), "GGGGG");
}

TEST_F(RateTest, AStarButtonSelectsItsNumber) {
    view->Open();
    t.RunFor(0.6);
    // The Button sits on the parent of the star images, so it is reached through the gold image of
    // index 2, which stands for score 3.
    engine::ui::Button* third = view->imagesStarGold[2]->gameObject().transform().parent()->gameObject().GetComponent<engine::ui::Button>();
    ASSERT_NE(third, nullptr);
    third->onClick.Invoke();
    EXPECT_EQ(stars(), "GGG--");
}

TEST_F(RateTest, ASecondCloseDuringTheFadeDoesNotRunTheCloseActionAgain) {
    int closes = 0;
    view->Open();
    view->CloseAction = [&] { ++closes; };
    t.RunFor(0.6);
    view->Close();
    t.RunFor(0.1);
    view->Close();
    EXPECT_EQ(closes, 1);
}

}  // namespace
