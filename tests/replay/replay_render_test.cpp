// The replay of a lost match drawn on the offscreen driver over the shipped game scene with
// the ad banner, on a short and a tall phone: the lose screen with "SEE HOW", the replay at
// its start and at the catch (Hide), and at the end of the clock (Seek). The pictures go to
// $HIDESEEK_SCREENS_DIR (default: the working folder's screens/) for a look; the test
// checks that the playback moved the scene between its start and its end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "GlTestContext.h"
#include "ShippedServicesGl.h"
#include "TestWorld.h"
#include "bot/AutoplayBot.h"
#include "characters/CharacterManager.h"
#include "characters/Hider.h"
#include "engine/content/ContentFolder.h"
#include "engine/platform/services/AdScreen.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "profile/UserData.h"
#include "replay/ReplayView.h"
#include "scene/GameScene.h"
#include "ui/LoadingView.h"
#include "ui/LoseView.h"
#include "ui/StartView.h"

namespace {

using namespace engine;
using namespace engine::render;

struct PhoneSize {
    int width, height;
};

class ReplayRender : public ::testing::TestWithParam<PhoneSize> {
public:
    Image Shoot(const std::string& name) {
        const std::string path = shippedgl::PhonePicture(name, GetParam().width, GetParam().height);
        RenderSystem::Of(t.world).RequestScreenshot(path);
        t.Step();
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        std::cout << "screen picture: " << path << "\n";
        Image img;
        EXPECT_TRUE(RenderSystem::Of(t.world).ReadScreen(img));
        return img;
    }
    // Share of sampled pixels that differ clearly between two pictures of the same size.
    static float Changed(const Image& a, const Image& b) {
        int changed = 0, total = 0;
        for (int y = 0; y < a.height; y += 4)
            for (int x = 0; x < a.width; x += 4) {
                const glm::ivec4 d = glm::ivec4(a.GetPixel(x, y)) - glm::ivec4(b.GetPixel(x, y));
                ++total;
                if (std::abs(d.r) + std::abs(d.g) + std::abs(d.b) > 40) ++changed;
            }
        return total ? static_cast<float>(changed) / total : 0.0f;
    }

    // The context outlives the world, whose renderer frees GL objects as it goes.
    OffscreenGlContext gl{GetParam().width, GetParam().height};
    TestWorld t;
};

TEST_P(ReplayRender, TheReplayOfALossIsDrawnFromItsStartToTheCatch) {
    GLTEST_REQUIRE_CONTEXT(gl);
    const PhoneSize size = GetParam();
    ASSERT_TRUE(gltest::UseGl(t.world, {size.width, size.height}));
    platform::AdScreen& ads = shippedgl::UseShippedServicesWithAds(t.world);
    if (HasFailure()) return;
    const std::string content = content::ContentFolder::DefaultRoot().string();

    UserData::Load(true);
    GameSceneOptions options;
    options.contentDir = content;
    options.autoStartMode = GameMode::Hide;
    std::vector<std::string> errors;
    GameFlow* flow = BuildGameScene(t.world, options, &errors);
    ASSERT_NE(flow, nullptr) << (errors.empty() ? "" : errors[0]);
    ui::UiSystem::Of(t.world).SetScreenSize({static_cast<float>(size.width), static_cast<float>(size.height)});
    AutoplayBot& bot = AttachAutoplayBot(*flow);
    bot.settings.replayTapDelay = 1e6f;  // the test taps

    t.Step();
    flow->loadingView->Close();

    // Hide: the bot runs for a while, then the player's hider is caught.
    ASSERT_TRUE(t.RunUntil([&] { return flow->isCountdownPlayingTime; }, 7.0));
    t.RunFor(4.0);
    if (!flow->gameEnd)
        for (auto& h : *flow->characterManager->hiders)
            if (h->isPlayer) h->GetCaught();
    ASSERT_TRUE(t.RunUntil([&] { return flow->loseView->isOpen(); }, 1.0)) << "the bot won by itself";
    ASSERT_TRUE(ads.bannerVisible());
    t.RunFor(0.3);
    Shoot("replay_01_lose_hide");
    flow->loseView->SeeHowButtonClicked();
    ASSERT_TRUE(flow->replayView->isOpen());
    t.RunFor(0.1);
    const Image start = Shoot("replay_02_start");
    ReplayView& replay = *flow->replayView;
    replay.playbackSpeed = 3.0f;  // the same frames, fewer of them drawn
    ASSERT_TRUE(t.RunUntil([&] { return replay.playbackTime() >= replay.endTime(); }, 12.0));
    t.RunFor(0.2);
    const Image caught = Shoot("replay_03_catch");
    EXPECT_GT(Changed(start, caught), 0.02f) << "the playback did not move the scene";
    replay.BackButtonClicked();
    ASSERT_TRUE(flow->loseView->isOpen());

    // Seek: lost at the end of the clock (on one phone).
    if (size.width != 540) return;
    flow->autoStartMode = GameMode::Seek;
    flow->OnReplay();
    ASSERT_TRUE(t.RunUntil([&] { return !flow->gameEnd && flow->mode == GameMode::Seek; }, 12.0));
    t.RunFor(6.0);  // past the countdown, into the clock
    ASSERT_TRUE(flow->isCountdownPlayingTime);
    flow->minCaughtHiderCount = 7;  // whatever the bot caught, too few
    flow->time = 0.02f;
    ASSERT_TRUE(t.RunUntil([&] { return flow->loseView->isOpen(); }, 1.0)) << "the bot won by itself";
    flow->loseView->SeeHowButtonClicked();
    ASSERT_TRUE(t.RunUntil([&] { return replay.playbackTime() >= replay.endTime(); }, 12.0));
    t.RunFor(0.2);
    Shoot("replay_04_seek_end");
    replay.BackButtonClicked();
}

INSTANTIATE_TEST_SUITE_P(Phones, ReplayRender, ::testing::Values(PhoneSize{540, 960}, PhoneSize{720, 1600}),
                         [](const testing::TestParamInfo<PhoneSize>& test) {
                             return std::to_string(test.param.width) + "x" + std::to_string(test.param.height);
                         });

}  // namespace
