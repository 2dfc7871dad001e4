// A shipped level drawn on the offscreen driver: the arena must read as a bright floor
// framed by coloured walls in a green landscape, with the level's colours as background and fog.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "GlTestContext.h"
#include "engine/content/ContentFolder.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/render.h"
#include "level/CharacterPoints.h"
#include "level/LevelController.h"
#include "level/level.h"
#include "look/CharacterBody.h"

namespace {

using namespace engine;
using namespace engine::render;

float ColorDistance(const Color& a, glm::u8vec4 px) {
    return std::abs(a.r - px.r / 255.0f) + std::abs(a.g - px.g / 255.0f) + std::abs(a.b - px.b / 255.0f);
}

struct Shot {
    const char* file;
    int level;      // index into the library
    float pitch;    // degrees down from the horizon
    float distance; // from the spawn point
};

class LevelRender : public ::testing::TestWithParam<Shot> {};

TEST_P(LevelRender, ShowsABrightArenaFramedByItsWalls) {
    const Shot shot = GetParam();
    OffscreenGlContext gl(540, 960);
    GLTEST_REQUIRE_CONTEXT(gl);
    LevelLibrary levels;
    ASSERT_TRUE(levels.Load(content::ContentFolder::DefaultRoot()));
    const LevelDef& def = levels.def(shot.level);

    World world;
    ASSERT_TRUE(gltest::UseGl(world, {540, 960}));
    auto& rs = RenderSystem::Of(world);
    SceneObject& root = levels.templateAt(shot.level).Instantiate(world, {0, 0, 40});
    auto& level = *root.GetComponent<LevelController>();
    // The look the match driver gives a level: background from the walls, fog from the floor.
    rs.settings.backgroundColor = level.materialWall->color();
    rs.settings.fogColor = level.materialFloor->color();
    rs.settings.fogStartDistance = 30;
    rs.settings.fogEndDistance = 80;

    // The characters on their spawn places, for scale.
    CharacterPoints& points = *level.characterPoints;
    SceneObject& seeker = world.CreateObject("Seeker");
    seeker.transform().SetPosition(points.GetPosition(-1));
    look::BuildCharacterBody(seeker, look::CharacterBodyDef::Seeker(colors::Hex(0x42a5f5)));
    for (int i = 0; i < CharacterPoints::count; ++i) {
        SceneObject& h = world.CreateObject("Hider");
        h.transform().SetPosition(points.GetPosition(i));
        look::BuildCharacterBody(h, {.bodyColor = colors::Hex(0xffb74d)});
    }

    SceneObject& camObj = world.CreateObject("Main Camera");
    camObj.SetTag("MainCamera");
    auto& cam = camObj.AddComponent<Camera>();
    cam.fieldOfView = 60;
    Quat r = math::FromEuler({shot.pitch, 0, 0});
    Vec3 target = root.transform().position() + Vec3(0, 0, def.spawn.position.z * 0.3f);
    camObj.transform().SetPositionAndRotation(target - (r * math::kForward) * shot.distance, r);

    std::string path = (gltest::ScreensDir() / shot.file).string();
    rs.RequestScreenshot(path);
    world.Tick(1.0f / 60);
    ASSERT_TRUE(std::filesystem::exists(path));
    std::cout << "level picture: " << path << "\n";

    Image img;
    ASSERT_TRUE(rs.ReadScreen(img));
    // Count pixels near the floor colours and near the wall colour.
    int floorish = 0, wallish = 0, landscape = 0, total = 0;
    for (int y = 0; y < img.height; y += 4)
        for (int x = 0; x < img.width; x += 4) {
            glm::u8vec4 px = img.GetPixel(x, y);
            ++total;
            if (ColorDistance(def.colors.floor, px) < 0.35f || ColorDistance(def.colors.floorAccent, px) < 0.35f) ++floorish;
            if (ColorDistance(def.colors.wall, px) < 0.45f) ++wallish;
            if (px.g > px.r + 30 && px.g > px.b + 10) ++landscape;  // grass and trees
        }
    EXPECT_GT(floorish, total / 4) << "the floor should fill much of the view";
    EXPECT_GT(wallish, total / 40) << "walls in the wall colour should frame it";
    EXPECT_GT(landscape, total / 20) << "a landscape, not the bare background, should lie round it";
    // The seeker stands in view.
    Vec3 vp = cam.WorldToViewportPoint(seeker.transform().position());
    EXPECT_GT(vp.x, 0.1f);
    EXPECT_LT(vp.x, 0.9f);
    EXPECT_GT(vp.y, 0.05f);
    EXPECT_LT(vp.y, 0.95f);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelRender,
                         ::testing::Values(Shot{"level_01_from_above.png", 0, 62, 34}, Shot{"level_06_from_above.png", 5, 62, 36},
                                           Shot{"level_20_top_down.png", 19, 89, 44}),
                         [](const auto& test) { return std::string(test.param.file).substr(0, 8) + std::to_string(test.index); });

}  // namespace
