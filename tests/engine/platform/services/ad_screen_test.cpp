// The ad screen drawn with the screen toolkit: taps on its controls reach the simulator.
// Kept out of the build (".pending") until engine_platform links engine_ui: the test folders
// under tests/engine/platform link engine_platform alone. Rename it to AdScreen_test.cpp then.
#include "engine/platform/services/AdScreen.h"

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/input/Input.h"
#include "engine/platform/services/Services.h"
#include "engine/ui/ui.h"

using namespace engine;
using namespace engine::platform;

namespace {

const std::string kUnit = "0123456789abcdef";

// The input and ui references are looked up in t.world while the fixture is being constructed, so
// t has to stay declared before them. The journal records the simulator's notifications in order
// of arrival, which lets a test compare a whole sequence at once.
struct AdScreenTest : ::testing::Test {
    TestWorld t;
    input::Input& input = input::Input::Of(t.world);
    ui::UiSystem& ui = ui::UiSystem::Of(t.world);
    AdSimulator* sim = nullptr;
    AdScreen* screen = nullptr;
    std::vector<std::string> journal;

    void SetUp() override {
        // Both systems get the same size, so a point that the layout converts to screen space can
        // be passed to the pointer input unchanged.
        ui.SetScreenSize({1080, 1920});
        input.SetScreenSize({1080, 1920});
        Services::Of(t.world).Configure({.settings = Settings{}, .contentDirectory = "/nonexistent"});
        sim = &Services::Of(t.world).adSimulator();
        sim->SetScripted(true);
        sim->def().rewardedSeconds = 10.0;
        sim->def().interstitialSeconds = 5.0;
        // The screen is installed after Configure, and before the SDK starts, so it is in place
        // for the first advertisement.
        screen = &AdScreen::Install(t.world);
        sim->onRewardedReceivedReward.Add([this](auto&&...) { journal.push_back("reward"); });
        sim->onRewardedHidden.Add([this](auto&&...) { journal.push_back("rewarded hidden"); });
        sim->onInterstitialHidden.Add([this](auto&&...) { journal.push_back("inter hidden"); });
        sim->onInterstitialClicked.Add([this](auto&&...) { journal.push_back("inter clicked"); });
        sim->SetSdkKey(std::string(86, 'k'));
        sim->InitializeSdk();
        ASSERT_TRUE(t.RunUntil([&] { return sim->IsInitialized(); }, 2.0));
    }

    // Press and release get a frame each, so the toolkit sees the pointer down before it sees it
    // up. The last step leaves time for the simulator's notification, which arrives a frame after
    // the call that causes it.
    void Tap(Vec2 p) {
        input.PointerDown(p);
        t.Step();
        input.PointerUp(p);
        t.Step();
        t.Step();
    }
    // The centre is worked out from the current layout at the moment of the tap, so the tests hold
    // no fixed position for the control.
    Vec2 CloseAt() const {
        const ui::RectTransform& r = ui::RectOf(screen->closeButton()->gameObject());
        return r.LocalToScreen(r.rect().center());
    }
    bool CloseShown() const { return screen->closeButton()->gameObject().activeInHierarchy(); }
};

TEST_F(AdScreenTest, TheCloseControlEndsARewardedAdvertisementEarlyWithoutAReward) {
    sim->LoadRewardedAd(kUnit);
    ASSERT_TRUE(t.RunUntil([&] { return sim->IsRewardedAdReady(kUnit); }, 5.0));
    sim->ShowRewardedAd(kUnit);
    t.RunFor(2.0);
    ASSERT_TRUE(screen->adVisible());
    // Of the 10 seconds set in SetUp, 2 have passed, which leaves 8.
    EXPECT_EQ(screen->countdownText()->text, "Reward in 8");
    EXPECT_NE(screen->networkText()->text.find("Sim Network A"), std::string::npos);
    ASSERT_TRUE(CloseShown()) << "a rewarded advertisement can be closed at any time";
    Tap(CloseAt());
    EXPECT_FALSE(screen->adVisible());
    // The single entry also proves that no reward was paid.
    EXPECT_EQ(journal, std::vector<std::string>{"rewarded hidden"});
}

TEST_F(AdScreenTest, AnInterstitialShowsItsCloseControlWhenTheCountdownEndsAndCountsTaps) {
    sim->def().headlessCloseDelaySeconds = 30.0;  // the null renderer would close it by itself
    sim->LoadInterstitial(kUnit);
    ASSERT_TRUE(t.RunUntil([&] { return sim->IsInterstitialReady(kUnit); }, 5.0));
    sim->ShowInterstitial(kUnit);
    t.RunFor(1.0);
    EXPECT_FALSE(CloseShown());
    // 5 seconds less the 1 that has run leaves 4.
    EXPECT_EQ(screen->countdownText()->text, "Close in 4");
    Tap({540, 600});  // the advertisement itself
    // With the first second and the frames used by Tap, more than 5.5 seconds have now passed,
    // beyond the 5 second countdown.
    t.RunFor(4.5);
    ASSERT_TRUE(CloseShown());
    Tap(CloseAt());
    // The click comes first and on its own: a tap on the advertisement is counted but does not
    // close it.
    EXPECT_EQ(journal, (std::vector<std::string>{"inter clicked", "inter hidden"}));
    EXPECT_FALSE(screen->adVisible());
}

TEST_F(AdScreenTest, TheBannerIsAStripAlongTheBottomInItsBackgroundColour) {
    sim->CreateBanner("b", BannerPosition::BottomCenter);
    sim->SetBannerBackgroundColor("b", {0, 0, 0, 1});
    sim->ShowBanner("b");
    t.RunFor(1.0);
    ASSERT_TRUE(screen->bannerVisible());
    // The text sits inside the strip, so the strip's own rectangle is that of the text's parent.
    // Its corners are local and need converting to screen units.
    const auto& strip = ui::RectOf(screen->bannerText()->gameObject().transform().parent()->gameObject());
    const Vec2 bottomLeft = strip.LocalToScreen(strip.rect().min), topRight = strip.LocalToScreen(strip.rect().max());
    EXPECT_NEAR(bottomLeft.x, 0.0f, 0.5f);
    // Screen y grows upwards from the bottom edge, so a strip at the bottom runs from 0 to
    // kBannerHeight.
    EXPECT_NEAR(bottomLeft.y, 0.0f, 0.5f);
    EXPECT_NEAR(topRight.x, 1080.0f, 0.5f);
    EXPECT_NEAR(topRight.y, AdScreen::kBannerHeight, 0.5f) << "1080 x 1920 is the reference, one unit a pixel";
    EXPECT_EQ(screen->bannerText()->text, "Ad - Sim Network A");
    sim->HideBanner("b");
    EXPECT_FALSE(screen->bannerVisible());
}

TEST_F(AdScreenTest, OnTheNullRendererAShownAdvertisementClosesItself) {
    sim->LoadRewardedAd(kUnit);
    ASSERT_TRUE(t.RunUntil([&] { return sim->IsRewardedAdReady(kUnit); }, 5.0));
    EXPECT_FALSE(screen->interactive());
    sim->ShowRewardedAd(kUnit);
    // The wait ends with the first journal entry, so the reward and the hidden notification have
    // to arrive in the same frame. The 12 seconds cover the 10 second countdown plus a short delay
    // before closing.
    ASSERT_TRUE(t.RunUntil([&] { return !journal.empty(); }, 12.0));
    EXPECT_EQ(journal, (std::vector<std::string>{"reward", "rewarded hidden"}));
}

}  // namespace
