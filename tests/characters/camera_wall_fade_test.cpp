// CameraWallFade: walls between the camera and the followed character fade out and come
// back with their own materials once the character has left them.
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "characters/CameraFollowPlayer.h"
#include "characters/CameraWallFade.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/render.h"

using engine::Vec3;
using namespace engine::render;

namespace {

// The members are initialised in the order they are declared: the world must come before the
// objects made in it, and the camera before its components.
struct WallFadeFixture : ::testing::Test {
    TestWorld t;
    engine::SceneObject& camera = t.world.CreateObject("Camera");
    CameraFollowPlayer& follow = camera.AddComponent<CameraFollowPlayer>();
    CameraWallFade& fade = camera.AddComponent<CameraWallFade>();
    engine::SceneObject& player = t.world.CreateObject("Player");
    // One material shared by the walls, so comparing pointers shows whether a wall has its own
    // look back.
    std::shared_ptr<Material> wallLook = Material::Create("Lit", colors::Hex(0x8e3b5f));

    WallFadeFixture() {
        fade.follow = &follow;
        follow.SetTarget(player, {0, 18.79f, -6.84f});  // the playing offset
    }
    // A wall of the level: 1.2 tall, its centre on the floor point given.
    MeshRenderer& Wall(const Vec3& at, const Vec3& size, const char* layer = "Wall") {
        // The centre is raised by half the height, so a 1.2 tall wall is centred at 0.6 and stands
        // on the floor. The scale alone carries the size; mesh and collider keep their defaults.
        auto& o = t.world.CreateObject("Wall");
        o.SetLayer(engine::physics::Layers::NameToLayer(layer));
        o.transform().SetPosition(at + Vec3(0, size.y * 0.5f, 0));
        o.transform().SetLocalScale(size);
        o.AddComponent<engine::physics::BoxCollider>();
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = Mesh::Box();
        r.sharedMaterials = {wallLook};
        return r;
    }
    // Needs a target on the follow. Starting the camera at its goal leaves no smoothing to wait
    // for, and the half second lets a fade finish.
    void PlaceCamera() {
        camera.transform().SetPosition(follow.target->transform().position() + follow.offset);
        t.RunFor(0.5);
    }
};

struct WallCase {
    const char* name;
    Vec3 wall;  // relative to the player, on the floor
    Vec3 size;
    const char* layer;
    bool inTheWay;
};

class WallInTheWay : public WallFadeFixture, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallInTheWay, FadesOnlyWallsBetweenTheCameraAndTheCharacter) {
    const WallCase& c = GetParam();
    // Away from the origin, so a mix-up of relative and world positions would show.
    player.transform().SetPosition({3, 0, 2});
    MeshRenderer& wall = Wall(player.transform().position() + c.wall, c.size, c.layer);
    PlaceCamera();
    if (c.inTheWay) {
        EXPECT_NEAR(fade.AlphaOf(wall), fade.fadedAlpha, 1e-4f);
        ASSERT_EQ(wall.sharedMaterials.size(), 1u);
        EXPECT_EQ(wall.sharedMaterial()->shader()->name(), "LitTransparent");
        EXPECT_EQ(Vec3(wall.sharedMaterial()->color()), Vec3(wallLook->color()));  // its own colour, see-through
        EXPECT_NEAR(wall.sharedMaterial()->color().a, fade.fadedAlpha, 1e-4f);
    } else {
        // Exactly 1 and the same pointer: a wall out of the way must keep its material, not get an
        // opaque copy.
        EXPECT_EQ(fade.AlphaOf(wall), 1.0f);
        EXPECT_EQ(wall.sharedMaterial(), wallLook);
    }
}

// The sight line climbs 18.79 over 6.84, about 2.75 a unit. At the far wall's near face, 2.75 in
// front, it is about 7.5 above its start, well over the 1.2 top. The floor case repeats the first
// wall's place and size, so the layer alone decides.
INSTANTIATE_TEST_SUITE_P(
    Walls, WallInTheWay,
    ::testing::Values(WallCase{"right_in_front_toward_the_camera", {0, 0, -0.6f}, {4, 1.2f, 0.5f}, "Wall", true},
                      WallCase{"a_door_in_front", {0, 0, -0.6f}, {2, 1.2f, 0.3f}, "Door", true},
                      WallCase{"the_character_inside_it", {0, 0, 0}, {2, 1.2f, 2}, "Wall", true},
                      WallCase{"behind_the_character", {0, 0, 0.7f}, {4, 1.2f, 0.5f}, "Wall", false},
                      WallCase{"beside_the_character", {1.2f, 0, 0}, {0.5f, 1.2f, 4}, "Wall", false},
                      WallCase{"far_in_front_below_the_sight_line", {0, 0, -3}, {4, 1.2f, 0.5f}, "Wall", false},
                      WallCase{"not_a_wall", {0, 0, -0.6f}, {4, 1.2f, 0.5f}, "Floor", false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(WallFadeFixture, AWallComesBackWithItsOwnMaterialsWhenTheCharacterLeaves) {
    player.transform().SetPosition({0, 0, 0});
    MeshRenderer& wall = Wall({0, 0, -0.6f}, {4, 1.2f, 0.5f});
    PlaceCamera();
    ASSERT_LT(fade.AlphaOf(wall), 1.0f);

    // Walking on: the camera follows, the wall fades back in, then is itself again.
    player.transform().SetPosition({0, 0, 6});
    // A single frame must leave the alpha strictly between faded and opaque, which proves that the
    // wall fades back instead of snapping.
    t.Step();
    EXPECT_GT(fade.AlphaOf(wall), fade.fadedAlpha);
    EXPECT_LT(fade.AlphaOf(wall), 1.0f);
    t.RunFor(0.5);
    EXPECT_EQ(fade.AlphaOf(wall), 1.0f);
    // The wall must also be dropped from the fade's count, not just look opaque.
    EXPECT_EQ(fade.fadedCount(), 0);
    EXPECT_EQ(wall.sharedMaterial(), wallLook);
    EXPECT_EQ(wallLook->color().a, 1.0f);  // the shared look was never touched
}

TEST_F(WallFadeFixture, LosingTheTargetOrTheComponentRestoresEveryWall) {
    MeshRenderer& wall = Wall({0, 0, -0.6f}, {4, 1.2f, 0.5f});
    PlaceCamera();
    ASSERT_EQ(fade.fadedCount(), 1);
    // With no target left there is no sight line, yet the wall must still get its material back.
    engine::Destroy(player);  // the level is cleared
    t.RunFor(0.5);
    EXPECT_EQ(wall.sharedMaterial(), wallLook);

    // Created at the origin, where the player stood, so the same wall is in the way again.
    auto& next = t.world.CreateObject("Next");
    follow.SetTarget(next, follow.offset);
    PlaceCamera();
    ASSERT_EQ(fade.fadedCount(), 1);
    // No frame runs between disabling and the checks, so the walls must be restored within this
    // call; a later update could not be relied on once the component is off.
    fade.SetEnabled(false);
    EXPECT_EQ(fade.fadedCount(), 0);
    EXPECT_EQ(wall.sharedMaterial(), wallLook);
}

}  // namespace
