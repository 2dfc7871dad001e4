// The level lifecycle of the match driver: start-up, template choice, placement along the
// world Z axis, replays in place, the previous level kept until the camera has moved, the
// environment blocks, and the camera poses of the start screen and of both match starts.
#include <cmath>

#include "GameFlowFixture.h"
#include "engine/audio/audio.h"
#include "profile/StoreKeys.h"
#include "services/RemoteConfigControl.h"
#include "services/Tracker.h"
#include "engine/ui/ui.h"
#include "ui/RateView.h"
#include "ui/StartView.h"

namespace {

using engine::Vec3;

// Moves the match driver from level to level with OnNext and OnReplay, and lets the world's clock
// run to just before and just after each 1.5 s camera move, since much of the work waits for that
// move to end. Positions are compared axis by axis within a small tolerance, while counters and
// object references show which level is in play and whether the old one still exists. Whatever
// start-up reads, such as stored volumes, the profile's level or the scripted remote fetch, has to
// be set before the first frame; tests that change it after the scene is built therefore call
// Build and step by hand instead of using BuildAndLoad.
void ExpectNear(const Vec3& a, const Vec3& b, float tol = 0.02f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

Vec3 CameraPosition(GameFlow& f) { return f.gameCamera->transform().position(); }

TEST_F(GameFlowTest, StartUpSetsVolumesStartsServicesAndLoadsTheLevelWhenLoadingCloses) {
    // Stored before the scene exists, so start-up finds them: 0 (off) has to become -80 dB on the
    // mixer and 1 (on) 0 dB.
    t.store->SetInt(StoreKeys::music, 0);
    t.store->SetInt(StoreKeys::sound, 1);
    Build();
    t.Step();
    // Both start at 1, a value neither check accepts, so a mixer that left them alone would fail
    // the test.
    float music = 1, effects = 1;
    auto& mixer = engine::audio::AudioSystem::Of(t.world).mixer();
    ASSERT_TRUE(mixer.GetFloat("MusicVolume", music));
    ASSERT_TRUE(mixer.GetFloat("EffectVolume", effects));
    EXPECT_EQ(music, -80.0f);
    EXPECT_EQ(effects, 0.0f);
    EXPECT_TRUE(flow->loadingView->isOpen());
    // The analytics service answers its dependency check a moment later, on the main loop.
    ASSERT_TRUE(t.RunUntil([] { return RemoteConfigControl::Instance().initialized(); }, 0.5));
    EXPECT_FALSE(flow->levelInstance);
    // Nothing here calls Close, so the loading screen has to finish by itself, and the first level
    // comes only with its closing.
    ASSERT_TRUE(t.RunUntil([&] { return static_cast<bool>(flow->levelInstance); }, 5.0));
    EXPECT_FALSE(flow->loadingView->isOpen());
    EXPECT_TRUE(flow->startView->isOpen());
    EXPECT_EQ(flow->startView->textLevel->text, "LEVEL 1");
    EXPECT_EQ(roster().hiders->size(), 6u);
    EXPECT_FALSE(flow->isPlaying);
}

TEST_F(GameFlowTest, ServicesThatBecomeReadyLaterStartTheConfigurationThen) {
    Build();
    // Cleared between building and the first frame, so the check made at start-up already finds
    // the services missing.
    t.world.FindObjectOfType<TrackerController>()->dependenciesAvailable = false;
    t.Step();
    EXPECT_FALSE(RemoteConfigControl::Instance().initialized());
    TrackerController::Instance()->servicesReady = true;
    // No frame runs between this call and the check, so the configuration has to start inside the
    // notification itself.
    Tracker::NotifyServicesReady();
    EXPECT_TRUE(RemoteConfigControl::Instance().initialized());
}

// Levels count from 1 and templates from 0, so the index is (level - 1) % 20: level 21 gives 20 %
// 20 = 0 and level 40 gives 39 % 20 = 19.
struct TemplateCase {
    int level;
    int index;
};
class TemplateChoice : public GameFlowTest, public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(TemplateChoice, LevelNumbersWrapAroundTheTwentyTemplates) {
    std::vector<GameLevelTemplate> levels;
    for (int i = 0; i < 20; ++i) levels.push_back({MakeTestLevel("T" + std::to_string(i), {}), 0.0f});
    Build(levels);
    // Build loads a fresh profile, so the level is set after it, and before the loading screen
    // closes and the level is chosen.
    UserData::current->level = GetParam().level;
    t.Step();
    flow->loadingView->Close();
    EXPECT_EQ(flow->levelTemplateIndex(), GetParam().index);
    EXPECT_EQ(flow->levelInstance->gameObject().name(), "T" + std::to_string(GetParam().index));
}

// The first and last level of two rounds through the templates, where a count that is off by one
// would show.
INSTANTIATE_TEST_SUITE_P(Levels, TemplateChoice,
                         ::testing::Values(TemplateCase{1, 0}, TemplateCase{20, 19}, TemplateCase{21, 0},
                                           TemplateCase{40, 19}));

// Every load, a replay included, adds the 0.5 offset to the height, so Y goes 0.5, 1.0, 1.5, 2.0,
// while Z grows by 40 only for a new level: 0, 40, 40, 80.
TEST_F(GameFlowTest, NewLevelsGo40UnitsFurtherAndReplaysStayWithOffsetsAddingUp) {
    FailFirstRemoteFetch();  // no rating dialog on the way
    BuildAndLoad({{MakeTestLevel("Raised", {.offsetY = 0.5f}), 0.5f}});
    ExpectNear(flow->levelInstance->transform().position(), {0, 0.5f, 0});

    // Next level: 40 units on; the old level stays until the 1.5 s camera move has ended.
    engine::Ref<LevelController> first = flow->levelInstance;
    flow->OnNext();
    ExpectNear(flow->levelInstance->transform().position(), {0, 1.0f, 40});
    EXPECT_EQ(flow->loadNewMapTimeCount, 1);
    EXPECT_EQ(flow->levelInstancePrevious.get(), first.get());
    // 1.4 s and then 0.2 s more fall on either side of the 1.5 s move. The reference turns false
    // when its level is destroyed, so it can be tested after that.
    t.RunFor(1.4);
    EXPECT_TRUE(first) << "still shown while the camera moves";
    t.RunFor(0.2);
    EXPECT_FALSE(first) << "destroyed when the camera move completed";
    EXPECT_FALSE(flow->levelInstancePrevious);

    // Replay: same X and Z, the old level gone at once, the offset added again.
    engine::Ref<LevelController> second = flow->levelInstance;
    flow->OnReplay();
    // The replaced level is gone after one frame, with no camera move to wait for.
    t.Step();
    EXPECT_FALSE(second);
    ExpectNear(flow->levelInstance->transform().position(), {0, 1.5f, 40});
    EXPECT_EQ(flow->loadNewMapTimeCount, 1);
    // Counts the replays of the level in play; the OnNext below sets it back to 0.
    EXPECT_EQ(flow->loseThisLevelTimeCount, 1);

    flow->OnNext();
    ExpectNear(flow->levelInstance->transform().position(), {0, 2.0f, 80});
    EXPECT_EQ(flow->loseThisLevelTimeCount, 0);
    // Two calls of OnNext took the level from 1 to 3; the replay between them left it alone.
    EXPECT_EQ(UserData::current->level, 3);
}

TEST_F(GameFlowTest, EnvironmentBlocksMoveWhenTheFourthAndSeventhPlacementsComplete) {
    FailFirstRemoteFetch();  // no rating dialog on the way
    BuildAndLoad();
    ASSERT_EQ(flow->envBlocks.size(), 2u);
    std::vector<float> z0;
    for (auto& b : flow->envBlocks) z0.push_back(b->transform().position().z);
    // Measures how far a block has moved since the start, so the test does not depend on where the
    // blocks first stand.
    auto blockMoved = [&](int i) { return flow->envBlocks[i]->transform().position().z - z0[i]; };
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        flow->OnNext();
        EXPECT_EQ(flow->loadNewMapTimeCount, n);
        t.RunFor(1.4);
        // On the fourth pass the block still stands at 1.4 s and has jumped 240 by 1.6 s, hence n
        // > 4 here and n >= 4 after the move.
        EXPECT_EQ(blockMoved(0), n > 4 ? 240.0f : 0.0f) << "nothing moves before the camera move completes";
        t.RunFor(0.2);
        EXPECT_EQ(blockMoved(0), n >= 4 ? 240.0f : 0.0f);
        EXPECT_EQ(blockMoved(1), n >= 7 ? 240.0f : 0.0f);
    }
}

TEST_F(GameFlowTest, EnvironmentBlocksStayAroundTheLevelInPlay) {
    FailFirstRemoteFetch();
    BuildAndLoad();
    for (int n = 1; n <= 30; ++n) {
        SCOPED_TRACE(n);
        const float was = flow->levelInstance->transform().position().z;
        flow->OnNext();
        // Over thirty levels the rating dialog can still open, and it is closed here so that the
        // run goes on.
        if (RateView* rate = flow->rateView.get(); rate && rate->isOpen()) rate->Close();
        // The next level need not load within OnNext itself, so its arrival is recognised by a
        // larger Z than before.
        ASSERT_TRUE(t.RunUntil([&] { return flow->levelInstance && flow->levelInstance->transform().position().z > was; }, 10.0));
        t.RunFor(1.6);
        // The decoration covers from 20 units behind the level to 60 ahead of it.
        const float z = flow->levelInstance->transform().position().z;
        // The range starts inside out, so the first block sets both ends.
        float from = 1e9f, to = -1e9f;
        for (auto& b : flow->envBlocks) {
            from = std::min(from, b->transform().position().z - 60.0f);
            to = std::max(to, b->transform().position().z + 60.0f);
        }
        EXPECT_LE(from, z - 20.0f);
        EXPECT_GE(to, z + 60.0f);
        // Two blocks of 120 units each: a gap between them would make the span longer and an
        // overlap shorter.
        EXPECT_EQ(to - from, 240.0f) << "the blocks lie end to end";
    }
}

TEST_F(GameFlowTest, ALevelChangeFadesBackgroundAndFogToTheNewLevel) {
    const engine::Vec4 wallA{0.2f, 0.4f, 0.6f, 1}, wallB{0.8f, 0.6f, 0.2f, 1};
    BuildAndLoad({{MakeTestLevel("A", {.wall = wallA}), 0}, {MakeTestLevel("B", {.wall = wallB}), 0}});
    auto& look = engine::render::RenderSystem::Of(t.world).settings;
    EXPECT_EQ(look.backgroundColor, wallA) << "the first level sets the colours at once";
    flow->OnNext();
    // Half of the 1.5 s change, so red must lie strictly between 0.2 and 0.8; the 0.8 s that
    // follow carry it past the end.
    t.RunFor(0.75);
    EXPECT_GT(look.backgroundColor.x, wallA.x);
    EXPECT_LT(look.backgroundColor.x, wallB.x);
    t.RunFor(0.8);
    EXPECT_NEAR(look.backgroundColor.x, wallB.x, 1e-4f);
}

TEST_F(GameFlowTest, CameraFramesTheStartScreenAndBothMatchStarts) {
    BuildAndLoad({{MakeTestLevel("L", {.spawn = {2, 0, -3}}), 0}});
    const Vec3 spawn = seeker().transform().position();
    ExpectNear(spawn, {2, 0, -3});
    EXPECT_NEAR(seeker().transform().heading(), 90.0f, 0.01f);
    // 21.21 up and 21.21 back is a distance of 30 at 45 degrees, which also gives the forward
    // vector its two parts of 0.7071.
    ExpectNear(CameraPosition(*flow), spawn + Vec3(0, 21.21f, -21.21f));
    ExpectNear(flow->gameCamera->transform().forward(), {0, -0.7071f, 0.7071f}, 0.001f);

    // Seek: close-up 6.58 up and 2.39 behind the seeker after 2 s, then the playing distance.
    flow->OnPlayModeSeek();
    t.RunFor(2.05);
    ExpectNear(CameraPosition(*flow), spawn + Vec3(0, 6.58f, -2.39f));
    CameraFollowPlayer& follow = *flow->cameraFollow();
    // The offset already holds the playing distance, about 20 units, while following is still off:
    // until the countdown ends the camera stays at the close-up, about 7 units away on nearly the
    // same line.
    ExpectNear(follow.offset, {0, 18.79f, -6.84f});
    EXPECT_FALSE(follow.enabled());
    ASSERT_TRUE(t.RunUntil([&] { return flow->isCountdownPlayingTime; }, 4.0));
    StopDrivers();
    t.RunFor(0.8);
    EXPECT_TRUE(follow.enabled());
    ExpectNear(CameraPosition(*flow), seeker().transform().position() + Vec3(0, 18.79f, -6.84f), 0.05f);

    // Hide on the replayed level: 0.75 s to the player's hider at the playing offset.
    flow->OnReplay();
    // Following has to stop at once, or it would pull the camera back to the character during the
    // move to the start screen.
    EXPECT_FALSE(follow.enabled());
    t.RunFor(1.6);
    flow->OnPlayModeHide();
    t.RunFor(0.8);
    EXPECT_TRUE(follow.enabled());
    EXPECT_EQ(follow.target.get(), &hider(0).gameObject());
    ExpectNear(CameraPosition(*flow), hider(0).transform().position() + Vec3(0, 18.79f, -6.84f), 0.05f);
}

TEST_F(GameFlowTest, AutoStartPicksTheRoleOnEachStartScreen) {
    Build();
    // Set before the first frame, so it is in place when the start screen first opens; no role
    // button is pressed in this test.
    flow->autoStartMode = GameMode::Seek;
    t.Step();
    flow->loadingView->Close();
    ASSERT_TRUE(t.RunUntil([&] { return flow->isPlaying; }, 2.0));
    EXPECT_EQ(flow->mode, GameMode::Seek);
    EXPECT_FALSE(flow->startView->isOpen());
}

}  // namespace
