// The unit views of the second loop: animations, visibility and outlines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "LoopFixture.h"
#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "loop2/control/GameManager.h"
#include "loop2/units/units.h"
#include "loop2/views/RadarView.h"

using Game::UnitView;

namespace {

// What a UNIT_KILLED or UNIT_RESCUED listener saw of the unit when it was called.
TEST(AnimationUnitView, PlayingTheSameTypeAgainDoesNotRestartIt) {
    LoopFixture f;
    UnitView& unit = Plain(f, "Hider");
    // Walk and Idle take effect on the animator at once, so the state can be read with no frame
    // run in between.
    unit.Walk();
    EXPECT_TRUE(unit.animator()->GetCurrentAnimatorStateInfo(0).IsName("Walk")) << "played at once";
    f.t.RunFor(0.25);
    const float playing = unit.animator()->GetCurrentAnimatorStateInfo(0).normalizedTime;
    ASSERT_GT(playing, 0.0f);
    // No frame runs between the reading above and this call, so a restart would show as a
    // normalizedTime back at the start.
    unit.Walk();
    EXPECT_FLOAT_EQ(unit.animator()->GetCurrentAnimatorStateInfo(0).normalizedTime, playing);
    unit.Idle();
    EXPECT_TRUE(unit.animator()->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST(UnitView, AnInvisibleUnitDrawsNoPartOfItsBodyNotEvenItsShadow) {
    LoopFixture f;
    UnitView& hider = Plain(f, "Hider");
    // The total counts enabled and disabled renderers alike, so it stays a valid yardstick while
    // the unit is hidden.
    const int total = DrawnBodyParts(hider).second;
    ASSERT_GE(total, 4) << "body, eyes and shadow";
    hider.SetIsVissible(false);
    EXPECT_EQ(DrawnBodyParts(hider).first, 0);
    hider.SetIsVissible(true);
    EXPECT_EQ(DrawnBodyParts(hider).first, total);
    // Hidden again first, so the full count at the end has to come from the calls that follow and
    // not from the earlier SetIsVissible(true).
    hider.SetIsVissible(false);
    f.gameManager->CreateEnemy(hider, true);
    f.gameManager->Kill(hider);
    EXPECT_EQ(DrawnBodyParts(hider).first, total) << "a dead unit is drawn whole";
}

TEST(UnitView, OutlineIsTheBaseMaterialFollowedByTheGivenOnes) {
    LoopFixture f;
    auto outline = engine::render::Material::Create("Unlit");
    f.links.OutlineMaterials = {outline};
    UnitView& unit = Plain(f, "Hider");
    // Read before CreatePlayer puts the outline on, so both expected lists start from the unit's
    // own material.
    auto base = unit.meshRenderer()->sharedMaterial();
    f.gameManager->CreatePlayer(unit, true);
    EXPECT_EQ(unit.meshRenderer()->sharedMaterials, (std::vector<std::shared_ptr<engine::render::Material>>{base, outline}));
    // An empty list takes the outline off: the given materials replace the earlier ones instead of
    // adding to them, and the base stays first.
    unit.SetOutline({});
    EXPECT_EQ(unit.meshRenderer()->sharedMaterials, (std::vector<std::shared_ptr<engine::render::Material>>{base}));
}

}  // namespace
