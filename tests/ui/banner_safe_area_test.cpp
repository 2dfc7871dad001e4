// The advertising banner along the bottom edge: no screen puts a control or a text under it,
// on a short, a tall and a wide screen, and it stays hidden until the loading screen ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../game/GameFlowFixture.h"
#include "../services/ServicesFixture.h"
#include "engine/platform/services/AdScreen.h"
#include "engine/ui/ui.h"
#include "replay/ReplayView.h"
#include "ui/LoseView.h"
#include "ui/PlayView.h"
#include "ui/RateView.h"
#include "ui/SettingView.h"
#include "ui/ShopView.h"
#include "ui/StartView.h"
#include "ui/TutorialView.h"
#include "ui/WinView.h"

namespace {

using engine::platform::AdScreen;
using namespace engine::ui;

class BannerTest : public GameFlowTest {
public:
    void BuildWithBanner() {
        UseGameServices(t.world);
        screen = &AdScreen::Install(t.world);
        Build();
    }
    // Closes the loading screen and waits for the banner (its set-up follows the ad service's start).
    void LoadAndShowBanner() {
        ASSERT_TRUE(t.RunUntil([&] { return flow->loadingView && flow->loadingView->isOpen(); }, 1.0));
        t.RunFor(2.0);
        flow->loadingView->Close();
        ASSERT_TRUE(t.RunUntil([&] { return screen->bannerVisible() && !flow->isLevelChanging(); }, 3.0));
    }

    // Every control, and every text with something to read, that is drawn now and reaches
    // below the banner's top edge (screen pixels, origin bottom-left).
    std::vector<std::string> UnderBanner() {
        UiSystem& ui = UiSystem::Of(t.world);
        ui.Layout();
        std::vector<std::string> found;
        for (RectTransform* rt : t.world.FindObjectsOfType<RectTransform>()) {
            Canvas* canvas = rt->canvas();
            if (!rt->laidOut() || !canvas || !canvas->fitsSafeArea) continue;  // the ad screen itself
            const float bannerTop = AdScreen::kBannerHeight * canvas->scaleFactor();
            const bool control = rt->handler() && rt->handlerComponent() && rt->handlerComponent()->isActiveAndEnabled();
            const auto* text = dynamic_cast<const Text*>(rt->graphic());
            const bool reads = text && text->isActiveAndEnabled() && !text->text.empty() && rt->groupAlpha() > 0.0f;
            if ((control || reads) && rt->ScreenBounds().min.y < bannerTop - 0.5f)
                found.push_back(rt->gameObject().name() + (text ? " \"" + text->text + "\"" : std::string()));
        }
        return found;
    }

    AdScreen* screen = nullptr;
};

TEST_F(BannerTest, NoControlOrTextLiesUnderTheBannerOnAnyScreen) {
    struct Size {
        float width, height;
    };
    BuildWithBanner();
    LoadAndShowBanner();
    if (HasFatalFailure()) return;
    UiSystem& ui = UiSystem::Of(t.world);
    auto check = [&](const char* what) {
        for (Size s : {Size{540, 960}, Size{720, 1600}, Size{1080, 1440}}) {
            ui.SetScreenSize({s.width, s.height});
            for (const std::string& name : UnderBanner())
                ADD_FAILURE() << what << " at " << s.width << "x" << s.height << ": " << name << " is under the banner";
        }
    };

    check("start screen");
    flow->shopView->Open();
    check("shop, hider page");
    flow->shopView->NextPageClicked();
    check("shop, seeker page");
    flow->shopView->Close();
    SettingView* settings = t.world.FindObjectOfType<SettingView>();
    ASSERT_NE(settings, nullptr);
    settings->Open();
    t.RunFor(0.6);
    check("settings");
    settings->Close();
    t.RunFor(0.6);

    flow->OnPlayModeHide();
    t.RunFor(1.0);
    check("countdown and tutorial");
    ASSERT_TRUE(t.RunUntil([&] { return flow->isCountdownPlayingTime; }, 6.0));
    StopDrivers();
    check("match display");
    flow->time = 0.05f;
    ASSERT_TRUE(t.RunUntil([&] { return flow->winView->isOpen(); }, 5.0));
    check("win screen");
    flow->winView->Close();
    flow->loseView->SetMode(GameMode::Seek, false);
    flow->loseView->Open();
    check("lose screen");
    flow->loseView->Close();
    ASSERT_TRUE(flow->replayView && flow->replayView->Open());  // the match just decided
    t.Step();
    check("replay of the last seconds");
    flow->replayView->Close();
    flow->rateView->Open();
    t.RunFor(0.6);
    check("rating dialog");
}

TEST_F(BannerTest, TheBannerWaitsForTheEndOfTheLoadingScreen) {
    BuildWithBanner();
    ASSERT_TRUE(t.RunUntil([&] { return flow->loadingView && flow->loadingView->isOpen(); }, 1.0));
    t.RunFor(2.5);  // the ad service is up and its banner made by now
    ASSERT_TRUE(flow->loadingView->isOpen());
    EXPECT_FALSE(screen->bannerVisible()) << "the banner covers the loading screen";
    EXPECT_EQ(UiSystem::Of(t.world).bottomSafeInset(), 0.0f);
    ASSERT_TRUE(t.RunUntil([&] { return !flow->loadingView->isOpen(); }, 5.0));
    t.Step();
    EXPECT_TRUE(screen->bannerVisible());
    EXPECT_EQ(UiSystem::Of(t.world).bottomSafeInset(), AdScreen::kBannerHeight);
}

}  // namespace
