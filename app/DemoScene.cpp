/*
 * Builds a fixed still scene in code: render settings first, then ground, walls, props and trees,
 * then the characters and the camera. Solid makes every plain shape, and Wall turns two floor
 * points into one call of it. Sizes are in world units with the floor's top at y = 0, so most
 * heights below are half the object's own height. Nothing is random, so each build gives the same
 * picture.
 */
#include "DemoScene.h"

#include "engine/core/World.h"
#include "engine/render/render.h"
#include "look/CharacterBody.h"

namespace {

using namespace engine;
using namespace engine::render;

// Layer numbers as the physics module names them.
constexpr int kLayerPlayer = 8, kLayerAI = 10, kLayerFloor = 13, kLayerWall = 14;

// The meshes passed in are one unit across and centred, so scale is the full size and position the
// centre, not the foot. The mesh is shared between objects, while each call makes its own
// material.
SceneObject& Solid(World& world, const char* name, const std::shared_ptr<Mesh>& mesh, const Vec3& position, const Vec3& scale,
                   const Color& color, int layer, float headingDegrees = 0.0f, const char* shader = "Lit") {
    SceneObject& o = world.CreateObject(name);
    o.SetLayer(layer);
    o.transform().SetPosition(position);
    o.transform().SetRotation(math::FromHeading(headingDegrees));
    o.transform().SetLocalScale(scale);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.sharedMaterials = {Material::Create(shader, color)};
    return o;
}

// A wall of the given length along its heading, standing on the floor.
void Wall(World& world, const Vec3& from, const Vec3& to, const Color& color, float height = 1.2f, float thickness = 0.5f) {
    // Built on the first call and shared by all walls from then on.
    static auto box = Mesh::Box();
    Vec3 d = to - from;
    float length = glm::length(d);
    // The box's long side is its local z, which the heading turns along d. Adding the thickness
    // extends each end by half of it, so walls meeting at a corner leave no notch: the 12 unit
    // outer wall is 12.5 long and ends at x = -6.25 and 6.25.
    Solid(world, "Wall", box, (from + to) * 0.5f + Vec3(0, height * 0.5f, 0), {thickness, height, length + thickness}, color, kLayerWall,
          math::HeadingOf(d));
}

}  // namespace

void BuildDemoScene(engine::World& world) {
    auto& rs = RenderSystem::Of(world);
    // A reference, so the assignments below change the world's own settings.
    RenderSettings& s = rs.settings;
    s.backgroundColor = colors::Hex(0x9fdcf5);
    s.fog = true;
    // The same colour as the background, so distant objects melt into the sky without an edge.
    s.fogColor = colors::Hex(0x9fdcf5);
    s.fogStartDistance = 16.0f;
    s.fogEndDistance = 42.0f;
    s.ambientColor = Color(0.5f, 0.52f, 0.6f, 1);
    s.lightColor = Color(0.58f, 0.55f, 0.5f, 1);
    s.lightDirection = {-0.45f, -0.8f, 0.35f};

    auto box = Mesh::Box();
    // Radius 0.5 and height 1 match the unit box, so the scales given to Solid stay full sizes.
    auto cylinder = Mesh::Cylinder(0.5f, 1.0f, 10);
    auto sphere = Mesh::Sphere(0.5f, 10, 7);

    // Ground: a wide pale plane reaching into the fog, the arena floor on it.
    Solid(world, "Ground", box, {0, -0.55f, 6}, {80, 1, 90}, colors::Hex(0x8fd19e), kLayerFloor);
    // The top is at -0.05 + 0.05 = 0, while the ground's top is at -0.55 + 0.5 = -0.05. Keeping
    // the surfaces apart stops them from flickering through each other; the tiles rise to 0.01 for
    // the same reason.
    Solid(world, "Floor", box, {0, -0.05f, 0}, {12, 0.1f, 16}, colors::Hex(0xf4e3c1), kLayerFloor);
    // Floor tiles: a light checker gives the floor scale.
    for (int x = -3; x < 3; ++x)
        for (int z = -4; z < 4; ++z)
            if ((x + z) % 2 == 0)
                Solid(world, "Tile", box, {x * 2.0f + 1.0f, 0.005f, z * 2.0f + 1.0f}, {2.0f, 0.01f, 2.0f}, colors::Hex(0xecd6ad), kLayerFloor);

    // Outer walls and a few inner walls to hide behind.
    const Color outer = colors::Hex(0x6c8cff), inner = colors::Hex(0xff8fa3), low = colors::Hex(0xffd166);
    Wall(world, {-6, 0, -8}, {6, 0, -8}, outer);
    Wall(world, {-6, 0, 8}, {6, 0, 8}, outer);
    Wall(world, {-6, 0, -8}, {-6, 0, 8}, outer);
    Wall(world, {6, 0, -8}, {6, 0, 8}, outer);
    Wall(world, {-6, 0, 2}, {-2, 0, 2}, inner);
    Wall(world, {2, 0, -1}, {6, 0, -1}, inner);
    Wall(world, {0, 0, 4}, {0, 0, 8}, inner);
    Wall(world, {-3, 0, -4.5f}, {0.5f, 0, -4.5f}, low, 0.8f);

    // Props: crates, barrels and a couple of round bushes.
    Solid(world, "Crate", box, {-4.3f, 0.45f, -6.3f}, Vec3(0.9f), colors::Hex(0xc08552), kLayerWall, 15);
    Solid(world, "Crate", box, {-3.4f, 0.35f, -6.6f}, Vec3(0.7f), colors::Hex(0xd9a066), kLayerWall, -20);
    Solid(world, "Crate", box, {4.2f, 0.45f, 5.8f}, Vec3(0.9f), colors::Hex(0xc08552), kLayerWall, 30);
    Solid(world, "Barrel", cylinder, {4.6f, 0.45f, -3.0f}, {0.7f, 0.9f, 0.7f}, colors::Hex(0x4ecdc4), kLayerWall);
    Solid(world, "Barrel", cylinder, {3.8f, 0.45f, -3.6f}, {0.7f, 0.9f, 0.7f}, colors::Hex(0x45b7aa), kLayerWall);
    // The centre is lower than half the height, 0.5 against 0.55, so the bush sinks slightly into
    // the floor and shows no gap beneath it.
    Solid(world, "Bush", sphere, {-4.6f, 0.5f, 5.5f}, {1.3f, 1.1f, 1.3f}, colors::Hex(0x57c26a), kLayerWall);
    Solid(world, "Bush", sphere, {-3.6f, 0.4f, 6.3f}, {1.0f, 0.9f, 1.0f}, colors::Hex(0x4caf50), kLayerWall);
    // Trees outside the arena, fading into the fog.
    for (int i = 0; i < 14; ++i) {
        // Even trees stand on the left and odd ones on the right. The remainder spreads them 9 to
        // 13 units out, clear of the walls at 6: for i = 3, 111 % 5 = 1 gives x = 10, and z is
        // 3.3.
        float x = (i % 2 == 0 ? -1.0f : 1.0f) * (9.0f + (i * 37 % 5));
        float z = -6.0f + i * 3.1f;
        Solid(world, "Trunk", cylinder, {x, 0.6f, z}, {0.4f, 1.2f, 0.4f}, colors::Hex(0xa0522d), 0);
        // Diameters cycle through 1.8, 2.1 and 2.4. Even the smallest reaches down to 0.9 and so
        // covers the trunk's top at 1.2.
        Solid(world, "Crown", sphere, {x, 1.8f, z}, Vec3(1.8f + (i % 3) * 0.3f), colors::Hex(i % 2 ? 0x66bb6a : 0x43a047), 0);
    }

    // The characters: a hider behind the inner wall and the seeker looking for it.
    SceneObject& hider = world.CreateObject("Hider");
    hider.SetLayer(kLayerPlayer);
    hider.transform().SetPosition({-3.6f, 0, 3.0f});
    hider.transform().SetRotation(math::FromHeading(160));
    look::BuildCharacterBody(hider, {.bodyColor = colors::Hex(0xffb300)});

    // This one stands beyond the right inner wall as seen from the seeker, and is on the AI layer
    // where the first hider is on the player's.
    SceneObject& hider2 = world.CreateObject("Hider");
    hider2.SetLayer(kLayerAI);
    hider2.transform().SetPosition({3.5f, 0, 1.2f});
    hider2.transform().SetRotation(math::FromHeading(200));
    look::BuildCharacterBody(hider2, {.bodyColor = colors::Hex(0x29b6f6)});

    SceneObject& seeker = world.CreateObject("Seeker");
    seeker.SetLayer(kLayerAI);
    seeker.transform().SetPosition({0.8f, 0, -2.6f});
    seeker.transform().SetRotation(math::FromHeading(-25));
    look::BuildCharacterBody(seeker, look::CharacterBodyDef::Seeker(colors::Hex(0xe53935)));

    // The seeker's sight: a translucent fan on the floor.
    SceneObject& cone = world.CreateObject("SightCone");
    // As a child of the seeker, the fan follows its position and heading.
    cone.transform().SetParent(&seeker.transform(), false);
    // Lifted above the tile tops at 0.01 so the floor does not cut through it.
    cone.transform().SetLocalPosition({0, 0.03f, 0});
    auto& coneRenderer = cone.AddComponent<MeshRenderer>();
    coneRenderer.mesh = Mesh::Fan(5.0f, 90.0f, 24);
    coneRenderer.sharedMaterials = {Material::Create("UnlitTransparent", Color(1.0f, 0.95f, 0.35f, 0.45f))};

    // The camera: above and behind the arena's near side, looking down at about 55 degrees.
    SceneObject& camObj = world.CreateObject("Main Camera");
    camObj.SetTag("MainCamera");
    camObj.transform().SetPosition({0, 13.0f, -11.0f});
    // A pitch of 54 degrees from 13 up meets the floor about 9.4 ahead, near z = -1.6, close to
    // the arena's middle.
    camObj.transform().SetEulerAngles({54, 0, 0});
    auto& cam = camObj.AddComponent<Camera>();
    cam.fieldOfView = 55.0f;
    cam.nearClipPlane = 0.3f;
    // Far beyond the fog's end at 42, so geometry is fully fogged before it could be clipped.
    cam.farClipPlane = 120.0f;
    cam.clearFlags = CameraClearFlags::Background;
}
