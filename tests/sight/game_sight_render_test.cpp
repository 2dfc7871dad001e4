// The sight cone in the real game scene (first level of the content, real characters), drawn
// on the offscreen driver: a picture of each mode once the match clock runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "GlTestContext.h"
#include "TestWorld.h"
#include "characters/CharacterManager.h"
#include "characters/Seeker.h"
#include "engine/physics/Layers.h"
#include "engine/render/render.h"
#include "game/GameFlow.h"
#include "scene/GameScene.h"
#include "sight/sight.h"

using namespace engine;
using namespace engine::render;

namespace {

class GameSight : public ::testing::TestWithParam<GameMode> {};

TEST_P(GameSight, ConeFollowsTheSeekerOnceTheClockRuns) {
    OffscreenGlContext gl(540, 960);
    GLTEST_REQUIRE_CONTEXT(gl);
    TestWorld t;
    ASSERT_TRUE(gltest::UseGl(t.world, {540, 960}));
    auto& rs = RenderSystem::Of(t.world);
    const char* content = std::getenv("HIDESEEK_CONTENT");
    std::vector<std::string> errors;
    GameSceneOptions options;
    options.contentDir = content ? content : "content";
    options.autoStartMode = GetParam();
    GameFlow* flow = BuildGameScene(t.world, options, &errors);
    ASSERT_NE(flow, nullptr) << (errors.empty() ? "" : errors[0]);
    // The scene's sight cone with its depth rig and reveal.
    RadarVisualizer& radar = BuildSightCone(t.world, {.viewCamera = flow->gameCamera.get()});
    flow->radarForward = &radar;

    ASSERT_TRUE(t.RunUntil([&] { return flow->isCountdownPlayingTime; }, 20.0));
    t.RunFor(1.5);  // the camera settles behind the seeker
    ASSERT_TRUE(radar.gameObject().activeInHierarchy());
    Seeker* seeker = CharacterManager::Instance().seeker.get();
    ASSERT_NE(seeker, nullptr);
    EXPECT_EQ(radar.target(), &seeker->gameObject());

    const bool seek = GetParam() == GameMode::Seek;
    const std::string path = (gltest::ScreensDir() / (seek ? "sight_game_seek.png" : "sight_game_hide.png")).string();
    rs.RequestScreenshot(path);
    t.Step();
    EXPECT_TRUE(std::filesystem::exists(path));
    const uint32_t invisible = physics::Layers::Bit(physics::Layers::NameToLayer("Invisible"));
    EXPECT_EQ(flow->gameCamera->cullingMask & invisible, 0u);
    // In Seek mode the hiders' bodies are only drawn through the cone.
    auto* reveal = radar.gameObject().GetComponent<SightReveal>();
    ASSERT_NE(reveal, nullptr);
    if (!seek) {
        EXPECT_EQ(reveal->revealedCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, GameSight, ::testing::Values(GameMode::Hide, GameMode::Seek),
                         [](const auto& test) { return test.param == GameMode::Seek ? "Seek" : "Hide"; });

}  // namespace
