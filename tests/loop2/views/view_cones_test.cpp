/*
 * Checks how a unit's two sight shapes, a cone and a disc, are shortened by obstacles and which
 * victims they report. Each test builds a ConeFixture, places boxes or victim capsules in its
 * world, runs passes of two frames and then reads the views' counters, vertices and seen victim.
 * The counters add up over the life of a view, so the expected numbers depend on how many passes
 * have run before. Lines cast and meshes rebuilt are counted apart, because a view may have to
 * look again without having to change its shape.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../units/LoopFixture.h"
#include "engine/render/Mesh.h"
#include "loop2/layers/LayerUtils.h"
#include "loop2/views/views.h"

using Game::CircleRadarView;
using Game::RadarView;

namespace {

// A seeker at the origin facing +Z with its cone (2.5 x 4.5) and disc (radius 3, 10 points)
// 0.1 above its feet; no floor collider, as in the loop's level scenes.
struct ConeFixture : LoopFixture {
    // The LoopFixture base is complete before this body runs, so the level is there for Unit to
    // list the seeker in. The views belong to the unit and are only borrowed here.
    ConeFixture() {
        seeker = &Unit({.name = "Seeker", .behaviour = nullptr, .navAgent = false});
        cone = seeker->radar();
        disc = seeker->circleRadar();
    }
    // Enough frames for both views to run one clipping pass (each works every second frame).
    void Pass() {
        t.Step();
        t.Step();
    }
    // Stands a capsule on y = 0 at (x, z), reaching up to y = 2. Its lower end is round, so at the
    // views' height of 0.1 the default radius of 0.25 has shrunk to sqrt(0.25² - 0.15²) = 0.2.
    engine::physics::Collider& Victim(const engine::Vec2& at, float radius = 0.25f) {
        auto& v = t.world.CreateObject("Victim");
        v.SetLayer(Game::Utilities::LayerUtils::GetVictimLayer(true));
        v.transform().SetPosition({at.x, 0.0f, at.y});
        return v.AddComponentWith<engine::physics::CapsuleCollider>([&](engine::physics::CapsuleCollider& c) {
            c.radius = radius;
            c.height = 2.0f;
            c.center = {0.0f, 1.0f, 0.0f};
        });
    }
    Game::UnitView* seeker = nullptr;
    RadarView* cone = nullptr;
    CircleRadarView* disc = nullptr;
};

TEST(ViewCones, OpenGroundKeepsTheFullShapesAndCastsNoLine) {
    ConeFixture f;
    for (int i = 0; i < 3; ++i) f.Pass();
    for (Game::BaseRadarView* view : {static_cast<Game::BaseRadarView*>(f.cone), static_cast<Game::BaseRadarView*>(f.disc)}) {
        EXPECT_EQ(view->passCount(), 3) << "one pass every second frame";
        EXPECT_EQ(view->linecastCount(), 0) << "the unit's own capsule is no obstacle";
        EXPECT_EQ(view->clippedVertices(), view->fullVertices());
        EXPECT_EQ(view->mesh()->vertices(), view->fullVertices());
    }
    // The cone has an apex and 9 far points, which make 8 triangles between neighbours. The disc's
    // 10 rim points close into a ring, which makes 10.
    EXPECT_EQ(f.cone->mesh()->indexCount(), 8 * 3);
    EXPECT_EQ(f.disc->mesh()->indexCount(), 10 * 3);
    EXPECT_NEAR(f.cone->fullVertices()[9].x, 2.5f, 1e-6f);
    EXPECT_NEAR(f.cone->fullVertices()[9].z, 4.5f, 1e-6f);
}

TEST(ViewCones, AFloorColliderBelowKeepsTheShapesFullButOnlyTheConeSkipsItsLines) {
    ConeFixture f;
    f.Box({0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});  // top at y = 0, the views at 0.1
    f.Pass();
    EXPECT_EQ(f.cone->linecastCount(), 0) << "the cone's flat box stays clear of the floor";
    // One line for each rim point. The sphere of radius 3 reaches below y = 0, but the lines run
    // level at 0.1 and so pass above the floor.
    EXPECT_EQ(f.disc->linecastCount(), 10) << "the disc's sphere touches it: the lines run, hitting nothing";
    EXPECT_EQ(f.cone->clippedVertices(), f.cone->fullVertices());
    EXPECT_EQ(f.disc->clippedVertices(), f.disc->fullVertices());
}

TEST(ViewCones, AWallShortensOnlyThePointsWhoseLinesHitItAndIsForgottenWhenItLeaves) {
    ConeFixture f;
    // Its near face at z = 2.9, from x = 0.5 to 3.5: the lines to the far-edge points at +0.5,
    // +0.75 and +1 times the half-width cross it; the line to +0.25 passes left of it.
    engine::SceneObject& wall = f.Box({2.0f, 1.0f, 3.0f}, {3.0f, 2.0f, 0.2f});
    f.Pass();

    const auto& clipped = f.cone->clippedVertices();
    const auto& full = f.cone->fullVertices();
    for (int k = 1; k <= 9; ++k) {
        SCOPED_TRACE("cone point " + std::to_string(k));
        // Far points are 0.625 apart in x, from -2.5 at k = 1. At z = 2.9 the line to k = 7 is at
        // 1.25 x 2.9 / 4.5 = 0.81, inside the wall, while k = 6 is at 0.40, left of its edge at
        // 0.5.
        if (k >= 7) {
            EXPECT_NEAR(clipped[k].z, 2.9f, 1e-3f);
            EXPECT_NEAR(clipped[k].x / clipped[k].z, full[k].x / full[k].z, 1e-4f) << "shortened along its own line";
            EXPECT_NEAR(f.cone->clippedUvs()[k].y, 2.9f / 4.5f, 1e-3f);
        } else {
            EXPECT_EQ(clipped[k], full[k]);
        }
    }
    EXPECT_EQ(f.cone->mesh()->vertices(), clipped);
    // Nine far points give nine lines; the apex at index 0 needs none.
    EXPECT_EQ(f.cone->linecastCount(), 9);

    wall.SetActive(false);
    f.Pass();
    // 9 + 9 = 18: this pass finds the lines free again and gives the cone its full shape back.
    EXPECT_EQ(f.cone->linecastCount(), 18) << "the pass after the wall left still casts its lines";
    EXPECT_EQ(f.cone->clippedVertices(), full);
    f.Pass();
    f.Pass();
    EXPECT_EQ(f.cone->linecastCount(), 18) << "then the quick rejection stops every pass";
    // One rebuild shortened the cone and one restored it; the idle passes added none.
    EXPECT_EQ(f.cone->rebuildCount(), 2);
}

TEST(ViewCones, AStillWallCostsLinesButNoRebuild) {
    ConeFixture f;
    f.Box({2.0f, 1.0f, 3.0f}, {3.0f, 2.0f, 0.2f});
    f.Pass();
    f.Pass();
    f.Pass();
    // Three passes of nine lines each. The later two find the same clipped points as the first, so
    // the mesh is built once.
    EXPECT_EQ(f.cone->linecastCount(), 27);
    EXPECT_EQ(f.cone->rebuildCount(), 1);
}

struct SightCase {
    const char* name;
    // Position as (x, z). The case at (-1.95, 4) is inside the cone's outline but 0.24 from the
    // outermost line and 0.26 from the next, so the capsule's 0.2 slice at that height touches
    // neither.
    engine::Vec2 victim;
    bool wall;  // a wall across the cone at z = 2
    bool coneSees;
    bool discSees;
};

class ViewConeSight : public testing::TestWithParam<SightCase> {};

TEST_P(ViewConeSight, ReportsOnlyVictimsOnTheSightLines) {
    const SightCase& c = GetParam();
    ConeFixture f;
    // The wall's near face is at z = 1.9 and it spans x from -4 to 4, so it stands between the
    // seeker and a victim at z = 3.5.
    if (c.wall) f.Box({0.0f, 1.0f, 2.0f}, {8.0f, 2.0f, 0.2f});
    engine::physics::Collider& victim = f.Victim(c.victim);
    f.Pass();
    EXPECT_EQ(f.cone->GetSeenVictim(), c.coneSees ? &victim : nullptr);
    EXPECT_EQ(f.disc->GetSeenVictim(), c.discSees ? &victim : nullptr);
    // The unit reports a victim when either of its views does.
    EXPECT_EQ(f.seeker->GetSeenVictim(), (c.coneSees || c.discSees) ? &victim : nullptr);
}

// The disc's tenth rim point lies at 324 degrees: (sin 324, cos 324) x 2.5 is on its line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewConeSight,
    testing::Values(SightCase{"AheadBeyondTheDisc", {0.0f, 3.5f}, false, true, false},
                    SightCase{"InTheConesOuterSideSector", {-1.95f, 4.0f}, false, false, false},
                    SightCase{"NearbyOutsideTheConeOnADiscLine", {-1.4695f, 2.0225f}, false, false, true},
                    SightCase{"BehindTheUnitWithinTheDisc", {0.0f, -2.0f}, false, false, true},
                    SightCase{"AheadBehindAWall", {0.0f, 3.5f}, true, false, false}),
    [](const testing::TestParamInfo<SightCase>& test) { return std::string(test.param.name); });

TEST(ViewCones, AVictimUnitSeesNothingAndItsViewsAreOff) {
    ConeFixture f;
    // Straight ahead at z = 2, within reach of both views, so seeing nothing can only be due to
    // the seeker being a victim itself.
    f.Victim({0.0f, 2.0f});
    f.seeker->SetIsVictim(true);
    f.Pass();
    EXPECT_EQ(f.seeker->GetSeenVictim(), nullptr);
    EXPECT_FALSE(f.cone->gameObject().activeSelf());
    f.seeker->SetIsVictim(false);
    f.Pass();
    EXPECT_NE(f.seeker->GetSeenVictim(), nullptr) << "re-enabled views reuse their arrays";
}

}  // namespace
