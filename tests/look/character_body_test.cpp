// The game's character bodies: the builder's parts, the seeker's size, recolouring.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "look/CharacterBody.h"

using namespace engine;
using namespace engine::render;
using namespace look;

namespace {

// Builds a hider and a seeker body in one world, then reads them back through the transform tree:
// part names and layers, world-space height, and material colour. The hider's visual is reused for
// the recolour, so its first colour check has to come before that.
TEST(CharacterBodies, TheBuilderNamesItsPartsAndTheSeekerIsLarger) {
    World world;
    auto& hider = world.CreateObject("Hider");
    // Set before the build, since the parts are expected to take layer 8 from their owner.
    hider.SetLayer(8);
    auto& seeker = world.CreateObject("Seeker");
    SceneObject& hv = BuildCharacterBody(hider, {.bodyColor = colors::kYellow});
    SceneObject& sv = BuildCharacterBody(seeker, CharacterBodyDef::Seeker(colors::kRed));
    EXPECT_EQ(hv.name(), "Visual");
    EXPECT_EQ(hv.transform().parent(), &hider.transform());
    for (const char* part : {"Body", "EyeLeft", "EyeRight"}) {
        Transform* t = hv.transform().Find(part);
        ASSERT_NE(t, nullptr) << part;
        EXPECT_EQ(t->gameObject().layer(), 8);
        EXPECT_NE(t->gameObject().GetComponent<MeshRenderer>(), nullptr);
    }
    auto height = [](SceneObject& v) { return v.transform().Find("Body")->gameObject().GetComponent<MeshRenderer>()->worldBounds().size().y; };
    // World bounds include scaling, so a hider 1.0 high needs a seeker above 1.2.
    EXPECT_GT(height(sv), height(hv) * 1.2f);
    auto bodyColor = [](SceneObject& v) { return v.transform().Find("Body")->gameObject().GetComponent<MeshRenderer>()->sharedMaterial()->color(); };
    EXPECT_EQ(bodyColor(hv), colors::kYellow);
    EXPECT_TRUE(SetCharacterBodyColors(hider, {.bodyColor = colors::kBlue}));
    EXPECT_EQ(bodyColor(hv), colors::kBlue);
    // An object with no body built on it reports false.
    EXPECT_FALSE(SetCharacterBodyColors(world.CreateObject("Nobody"), {}));
}

}  // namespace
