// The second loop on the phone-service stand-ins it shares with the primary loop: the
// advertising manager and the analytics back end.
#include <gtest/gtest.h>

#include "Loop2Services.h"
#include "loop2/states/GameMenuState.h"
#include "services/AdManager.h"

// The path goes from the menu through a hide match and its end screen to the restart button. The
// interstitial opens between that button and the next menu, so the event is read only after the
// second menu.
TEST(Loop2Analytics, TheEndScreensInterstitialIsReportedAsARestartAd) {
    Loop2Fixture f(GameContent(), {}, ServicesThatShowEveryInterstitial);
    ASSERT_TRUE(f.built);
    auto& services = engine::platform::Services::Of(f.t.world);
    AdManager& ads = AdManager::Instance();
    ASSERT_TRUE(f.RunUntilState<Game::States::GameMenuState>());
    // The advertisement must be loaded before the match starts, because the end screen comes up
    // within moments.
    ASSERT_TRUE(f.t.RunUntil([&] { return services.adSimulator().IsInterstitialReady(ads.InterstitialAdUnitId); }, 5.0));
    f.View().MenuHud->BtnHide->onClick.Invoke();
    // Setting the flag ends the match by time-out without playing it through.
    f.Model().IsTimeOut = true;
    ASSERT_TRUE(f.t.RunUntil([&] { return f.View().EndGameHud->IsShown(); }, 1.5));
    f.View().EndGameHud->BtnRestart->onClick.Invoke();
    ASSERT_TRUE(f.RunUntilState<Game::States::GameMenuState>(5.0)) << "the advertisement closed and the next level loaded";

    const auto* e = services.localAnalytics().LastEvent("ad_status");
    ASSERT_NE(e, nullptr) << "the interstitial was reported";
    std::vector<std::pair<std::string, std::string>> parameters;
    // std::get throws if a parameter holds something other than a string, so this also checks the
    // types.
    for (const auto& p : e->parameters) parameters.emplace_back(p.name, std::get<std::string>(p.value));
    const std::vector<std::pair<std::string, std::string>> expected = {{"action_name", "_force_ads"},
                                                                        {"status_Ad_position", "restart"},
                                                                        {"status_result", "_succeed"},
                                                                        {"status_internet", "_yes"}};
    // Comparing vectors pins the order and the number of the parameters as well as their values.
    EXPECT_EQ(parameters, expected);
}
