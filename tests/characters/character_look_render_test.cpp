// The player's hider as drawn with OpenGL (offscreen driver), pixels read back: the outline
// is a rim round the silhouette and the skin shows inside it; the invisibility look differs
// from the normal one and keeps the rim.
#include <gtest/gtest.h>

#include <algorithm>

#include "GlTestContext.h"
#include "boosters/Invisibility.h"
#include "characters/CharacterTemplates.h"
#include "characters/Hider.h"
#include "engine/core/World.h"
#include "engine/render/render.h"
#include "level/SkinDef.h"

using namespace engine;
using namespace engine::render;

namespace {

constexpr Color kSky{0.2f, 0.4f, 0.8f, 1.0f};
constexpr int kSize = 64;

float Luma(const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
float Distance(const Color& a, const Color& b) { return glm::length(Vec3(a) - Vec3(b)); }

// What a picture of one body shows: its middle, and its border (body pixels next to the sky).
struct BodyPicture {
    Color middle{0.0f};
    float rimDarkShare = 0.0f;  // border pixels clearly darker than the skin could be lit
    int pixels = 0;
};

class PlayerLook : public gltest::SharedGlContextTest {
protected:
    void SetUpWithGl() override {
        world.MakeCurrent();
        ASSERT_TRUE(gltest::UseGl(world, {kSize, kSize}));
        RenderSettings& s = RenderSystem::Of(world).settings;
        s.fog = false;
        s.backgroundColor = kSky;
        auto& cam = world.CreateObject("Camera");
        cam.transform().SetPosition({0, 0.55f, -1.25f});  // behind the hider, level with its middle
        cam.AddComponent<Camera>().fieldOfView = 60;

        SkinDef skin;
        skin.id = "hider_look";
        skin.bodyColor = {1.0f, 0.55f, 0.1f, 1.0f};  // orange: far from the sky and from the rim
        hider = &MakeCharacterTemplate(skin).Instantiate(world).GetComponent<Hider>()->gameObject();
        // The soft ground shadow would blur the silhouette against the sky; it is not under test.
        hider->transform().Find("Visual")->Find("Shadow")->gameObject().SetActive(false);
        // As the match driver dresses the player's hider.
        Hider& h = *hider->GetComponent<Hider>();
        ASSERT_FALSE(h.seekerInvisibleObjects.empty());
        h.seekerInvisibleObjects[0]->GetComponent<MeshRenderer>()->sharedMaterials.push_back(MakePlayerOutlineMaterial());
    }

    BodyPicture Draw() {
        world.Tick(1.0f / 60);
        world.Tick(1.0f / 60);
        Image img;
        EXPECT_TRUE(RenderSystem::Of(world).ReadScreen(img));
        auto isSky = [&](int x, int y) {
            return x < 0 || y < 0 || x >= img.width || y >= img.height || Distance(img.GetColor(x, y), kSky) < 0.02f;
        };
        BodyPicture p;
        int border = 0, dark = 0, minX = kSize, maxX = -1, minY = kSize, maxY = -1;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                if (isSky(x, y)) continue;
                ++p.pixels;
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
                if (isSky(x - 1, y) || isSky(x + 1, y) || isSky(x, y - 1) || isSky(x, y + 1)) {
                    ++border;
                    if (Luma(img.GetColor(x, y)) < 0.2f) ++dark;
                }
            }
        if (p.pixels == 0) return p;
        p.middle = img.GetColor((minX + maxX) / 2, (minY + maxY) / 2);
        p.rimDarkShare = border ? static_cast<float>(dark) / border : 0.0f;
        return p;
    }

    World world;
    SceneObject* hider = nullptr;
};

TEST_F(PlayerLook, TheSkinShowsInsideADarkRim) {
    BodyPicture p = Draw();
    ASSERT_GT(p.pixels, 200) << "the body should fill a good part of the picture";
    // The skin's orange, lit: red well above blue, and not a flat white or dark fill.
    EXPECT_GT(p.middle.r - p.middle.b, 0.3f) << "middle " << p.middle.r << " " << p.middle.g << " " << p.middle.b;
    EXPECT_LT(p.middle.g, 0.9f);
    EXPECT_GT(p.rimDarkShare, 0.6f) << "the silhouette should be edged by the outline";
}

TEST_F(PlayerLook, InvisibilityChangesTheLookAndKeepsTheRim) {
    const BodyPicture normal = Draw();
    Invisibility::Instance().ApplyToTarget(*hider->GetComponent<Hider>());
    const BodyPicture invisible = Draw();
    ASSERT_GT(invisible.pixels, 200) << "the invisible hider should stay visible to its player";
    EXPECT_GT(Distance(invisible.middle, normal.middle), 0.25f)
        << "invisible " << invisible.middle.r << " " << invisible.middle.g << " " << invisible.middle.b;
    EXPECT_GT(invisible.rimDarkShare, 0.6f);
}

}  // namespace
