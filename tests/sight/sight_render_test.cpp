// The sight cone on real OpenGL (offscreen driver): pixels are read back and checked, and the
// arena pictures are written for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GlTestContext.h"
#include "TestWorld.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "look/CharacterBody.h"
#include "sight/sight.h"

using namespace engine;
using namespace engine::render;
using engine::physics::Layers;

namespace {

// A 12 x 12 walled arena; the seeker stands at (0, 0, -3) facing +Z; an inner wall spans
// x 0..3 at z = 0 and cuts the right half of its cone.
constexpr Vec3 kSeekerAt{0.0f, 0.0f, -3.0f};

class SightScene : public gltest::SharedGlContextTest {
protected:
    void SetUpWithGl() override {
        ASSERT_TRUE(rs().UseGL());
        rs().settings.fog = false;
    }

    RenderSystem& rs() { return RenderSystem::Of(world); }

    SceneObject& Box(const char* name, const Vec3& center, const Vec3& size, const Color& color, const char* layer,
                     const char* shader) {
        auto& o = world.CreateObject(name);
        o.SetLayer(Layers::NameToLayer(layer));
        o.transform().SetPosition(center);
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = Mesh::Box(size);
        r.sharedMaterials = {Material::Create(shader, color)};
        o.AddComponent<physics::BoxCollider>().size = size;
        return o;
    }

    // lit: the look of the game (pictures); otherwise flat colours that pixel checks can read.
    void BuildArena(bool lit) {
        const char* shader = lit ? "Lit" : "Unlit";
        const Color floor = lit ? colors::Hex(0xd9e6c8) : Color(0.5f, 0.5f, 0.5f, 1.0f);
        const Color wall = lit ? colors::Hex(0x8fa6c9) : Color(0.2f, 0.6f, 0.2f, 1.0f);
        Box("Floor", {0, -0.1f, 0}, {12, 0.2f, 12}, floor, "Floor", shader);
        Box("WallN", {0, 0.8f, 6.15f}, {12.6f, 1.6f, 0.3f}, wall, "Wall", shader);
        Box("WallS", {0, 0.8f, -6.15f}, {12.6f, 1.6f, 0.3f}, wall, "Wall", shader);
        Box("WallE", {6.15f, 0.8f, 0}, {0.3f, 1.6f, 12}, wall, "Wall", shader);
        Box("WallW", {-6.15f, 0.8f, 0}, {0.3f, 1.6f, 12}, wall, "Wall", shader);
        Box("Inner", {1.5f, 0.8f, 0}, {3, 1.6f, 0.3f}, wall, "Wall", shader);
        if (lit) Box("Crate", {-3.2f, 0.5f, 2.6f}, {1, 1, 1}, colors::Hex(0xc9a27a), "Wall", shader);
    }

    // Top-down orthographic view of the whole arena, +Z up the screen.
    void TopDownCamera(int pixels) {
        rs().SetDrawableSize({pixels, pixels});
        auto& o = world.CreateObject("Main Camera");
        o.transform().SetPosition({0, 20, 0});
        o.transform().SetRotation(math::FromEuler({90, 0, 0}));
        view = &o.AddComponent<Camera>();
        view->orthographic = true;
        view->orthographicSize = 6.5f;
        view->clearFlags = CameraClearFlags::SolidColor;
        view->backgroundColor = colors::kBlack;
    }

    // The playing camera: pitched 70 degrees down, behind and above the seeker.
    void PlayingCamera() {
        rs().SetDrawableSize({540, 960});
        auto& o = world.CreateObject("Main Camera");
        const Quat rot = math::FromEuler({70, 0, 0});
        o.transform().SetPositionAndRotation(Vec3(0, 0, 0.3f) - (rot * math::kForward) * 16.0f, rot);
        view = &o.AddComponent<Camera>();
        view->fieldOfView = 50;
    }

    void AddSeeker(bool withBody, SightConeDef def = {}) {
        seeker = &world.CreateObject("Seeker");
        seeker->transform().SetPosition(kSeekerAt);
        if (withBody) look::BuildCharacterBody(*seeker, look::CharacterBodyDef::Seeker(colors::Hex(0xe53935)));
        def.viewCamera = view;
        radar = &BuildSightCone(world, def);
        radar->SetTarget(seeker->transform());
        radar->gameObject().SetActive(true);
    }

    SceneObject& AddHider(const Vec3& at, bool invisible, const Color& color) {
        auto& h = world.CreateObject("Hider");
        h.transform().SetPosition(at);
        h.transform().SetRotation(math::FromHeading(200));
        look::CharacterBodyDef body{.bodyColor = color};
        body.layer = Layers::NameToLayer(invisible ? "Invisible" : "Default");
        look::BuildCharacterBody(h, body);
        return h;
    }

    Color PixelAt(const Vec3& worldPoint) {
        Image img;
        EXPECT_TRUE(rs().ReadScreen(img));
        const Vec3 s = view->WorldToScreenPoint(worldPoint);
        return img.GetColor(static_cast<int>(s.x), static_cast<int>(s.y));
    }

    static float Difference(const Color& a, const Color& b) {
        return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }

    MeshRenderer& Renderer1() { return *radar->renderer1; }
    MeshRenderer& Renderer2() { return *radar->renderer2; }

    static std::string ShotPath(const char* name) { return (gltest::ScreensDir() / name).string(); }

    TestWorld t;
    World& world = t.world;
    Camera* view = nullptr;
    SceneObject* seeker = nullptr;
    RadarVisualizer* radar = nullptr;
};

enum class DrawnBy { One, Two, Neither };

struct FloorCase {
    const char* name;
    Vec3 point;
    DrawnBy drawnBy;
};

// Renderer one colours what the seeker sees; renderer two the blind spots within the cone's
// reach; floor outside the cone's opening is left as it is.
const FloorCase kFloorCases[] = {
    {"ahead with a clear line", {-1.5f, 0, 0.5f}, DrawnBy::One},
    {"straight ahead short of the wall", {0.6f, 0, -1.2f}, DrawnBy::One},
    {"inside the cone behind the wall", {1.5f, 0, 1.5f}, DrawnBy::Two},
    {"outside the half-angle", {-3.5f, 0, -2.0f}, DrawnBy::Neither},
    {"behind the seeker", {0.0f, 0, -5.0f}, DrawnBy::Neither},
};

TEST_F(SightScene, FloorInSightIsDrawnByRendererOneAndTheBlindSpotsByRendererTwo) {
    BuildArena(false);
    TopDownCamera(256);
    AddSeeker(false);
    auto pixels = [&](bool one, bool two) {
        Renderer1().SetEnabled(one);
        Renderer2().SetEnabled(two);
        t.Step();
        std::vector<Color> out;
        for (const FloorCase& c : kFloorCases) out.push_back(PixelAt(c.point));
        return out;
    };
    const auto bare = pixels(false, false);
    const auto byOne = pixels(true, false);
    const auto byTwo = pixels(false, true);
    for (size_t i = 0; i < std::size(kFloorCases); ++i) {
        const FloorCase& c = kFloorCases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Difference(byOne[i], bare[i]) > 0.05f, c.drawnBy == DrawnBy::One) << "renderer1";
        EXPECT_EQ(Difference(byTwo[i], bare[i]) > 0.05f, c.drawnBy == DrawnBy::Two) << "renderer2";
    }
}

// The cone stops at the arena: nothing of either renderer lands on the outer walls or the
// void beyond them, wherever the seeker stands and looks, while the floor ahead is coloured.
TEST_F(SightScene, ConeDrawsNothingOnOrBeyondTheOuterWalls) {
    struct Pose {
        const char* name;
        Vec3 at;
        float heading;
        Vec3 ahead;  // a floor point the cone must colour
    };
    const Pose poses[] = {
        {"close to the north wall, facing it", {0, 0, 3.5f}, 0.0f, {0, 0, 5.0f}},
        {"in the north-east corner, facing out", {4.0f, 0, 4.0f}, 45.0f, {5.0f, 0, 5.0f}},
        {"by the west wall, facing along it", {-5.0f, 0, -4.0f}, 10.0f, {-5.0f, 0, -1.0f}},
    };
    BuildArena(false);
    TopDownCamera(256);
    view->orthographicSize = 10.0f;  // the arena and a wide margin of void around it
    AddSeeker(false);
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.name);
        seeker->transform().SetPositionAndRotation(pose.at, math::FromHeading(pose.heading));
        auto shot = [&](bool cone) {
            Renderer1().SetEnabled(cone);
            Renderer2().SetEnabled(cone);
            t.Step();
            t.Step();  // the fan follows the seeker a frame after it moved
            Image img;
            EXPECT_TRUE(rs().ReadScreen(img));
            return img;
        };
        const Image bare = shot(false), withCone = shot(true);
        int touched = 0, checked = 0;
        for (float x = -9.5f; x <= 9.5f; x += 0.2f)
            for (float z = -9.5f; z <= 9.5f; z += 0.2f) {
                if (std::abs(x) < 6.02f && std::abs(z) < 6.02f) continue;  // the floor inside the walls
                const Vec3 s = view->WorldToScreenPoint({x, 1.6f, z});
                const int px = static_cast<int>(s.x), py = static_cast<int>(s.y);
                ++checked;
                if (Difference(bare.GetColor(px, py), withCone.GetColor(px, py)) > 0.02f) ++touched;
            }
        EXPECT_GT(checked, 1000);
        EXPECT_EQ(touched, 0);
        const Vec3 a = view->WorldToScreenPoint(pose.ahead);
        EXPECT_GT(Difference(bare.GetColor(int(a.x), int(a.y)), withCone.GetColor(int(a.x), int(a.y))), 0.05f);
    }
}

TEST_F(SightScene, TurningTheSeekerTurnsTheCone) {
    BuildArena(false);
    TopDownCamera(256);
    AddSeeker(false);
    Renderer2().SetEnabled(false);
    const Vec3 left{-3.5f, 0, -2.0f};
    t.Step();
    const Color before = PixelAt(left);
    seeker->transform().SetRotation(math::FromHeading(-90));  // now facing -X
    t.Step();
    EXPECT_GT(Difference(PixelAt(left), before), 0.05f);
}

TEST_F(SightScene, HiderOnTheInvisibleLayerShowsOnlyWhereTheConeSeesIt) {
    const Color red{1, 0, 0, 1};
    struct Case {
        const char* name;
        Vec3 at;
        bool shown;
    };
    const Case cases[] = {
        {"inside the cone with a clear line", {-1.5f, 0, 0.5f}, true},
        {"inside the cone behind the wall", {1.5f, 0, 1.8f}, false},
        {"outside the half-angle", {-3.5f, 0, -2.0f}, false},
    };
    BuildArena(false);
    TopDownCamera(256);
    AddSeeker(false);
    radar->renderer1->SetEnabled(false);
    radar->renderer2->SetEnabled(false);
    std::vector<SceneObject*> hiders;
    for (const Case& c : cases) hiders.push_back(&AddHider(c.at, true, red));
    t.Step();
    EXPECT_EQ(view->cullingMask & Layers::Bit(Layers::NameToLayer("Invisible")), 0u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Color c = PixelAt(cases[i].at + Vec3(0, 1.0f, 0));
        const bool reddish = c.r > 0.35f && c.g < 0.25f && c.b < 0.25f;
        EXPECT_EQ(reddish, cases[i].shown) << c.r << " " << c.g << " " << c.b;
    }

    // Made visible to the seeker again (layer "Default"), the hider behind the wall is drawn.
    hiders[1]->SetLayerRecursively(Layers::NameToLayer("Default"));
    t.Step();
    const Color c = PixelAt(cases[1].at + Vec3(0, 1.0f, 0));
    EXPECT_GT(c.r, 0.35f);
}

// Pictures to look at: the cone from the playing camera, cut by the inner wall.
TEST_F(SightScene, WritesArenaPicturesForSeekAndHide) {
    BuildArena(true);
    rs().settings.fog = true;
    PlayingCamera();
    AddSeeker(true);
    const Color hiderColors[] = {colors::Hex(0xffb74d), colors::Hex(0x81c784), colors::Hex(0x4fc3f7), colors::Hex(0xba68c8)};
    const Vec3 spots[] = {{-1.8f, 0, 1.2f}, {1.6f, 0, 2.2f}, {-4.4f, 0, -3.5f}, {3.8f, 0, -1.8f}};
    std::vector<SceneObject*> hiders;
    for (int i = 0; i < 4; ++i) hiders.push_back(&AddHider(spots[i], true, hiderColors[i]));
    seeker->transform().SetRotation(math::FromHeading(10));

    const std::string seek = ShotPath("sight_seek.png");
    rs().RequestScreenshot(seek);
    t.Step();
    EXPECT_TRUE(std::filesystem::exists(seek));
    for (const auto& shader : {SightShaders::Depth(), SightShaders::View(), SightShaders::Reveal(), SightShaders::RevealTransparent()})
        EXPECT_FALSE(shader->compileFailed) << shader->name();
    int bodyParts = 0;  // every drawn part of the four bodies
    for (auto* h : hiders) bodyParts += static_cast<int>(h->GetComponentsInChildren<MeshRenderer>().size());
    EXPECT_EQ(radar->gameObject().GetComponent<SightReveal>()->revealedCount(), bodyParts);

    for (auto* h : hiders) h->SetLayerRecursively(Layers::NameToLayer("Default"));
    const std::string hide = ShotPath("sight_hide.png");
    rs().RequestScreenshot(hide);
    t.Step();
    EXPECT_TRUE(std::filesystem::exists(hide));
}

}  // namespace
