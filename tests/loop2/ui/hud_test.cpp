/*
 * Covers what the player sees during a match, from the clock, countdown and unit markers to the
 * camera and the arrow toward the seeker, and the step to the next level. Simple parts are created
 * alone in a small test world, given values directly and read back through their text, colour and
 * active flags. The arrow and the level change depend on the running game, so those tests start
 * the full fixture and wait for the menu state before they act. World time passes only when a test
 * steps it, so fades and zooms are checked at chosen moments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../states/Loop2Fixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "loop2/camera/CameraFollower.h"
#include "loop2/states/EndGameHudMediator.h"
#include "loop2/states/GameMenuState.h"
#include "loop2/states/GameUnloadState.h"
#include "loop2/ui/LineIntersection.h"
#include "loop2/ui/LoopScreens.h"
#include "loop2/ui/UnitsHolderHud.h"

using Game::UI::GameHud;
using Game::UI::LineIntersection;

namespace {

// Compares the colours as vectors, so a difference in alpha counts as well; the small margin
// absorbs float rounding.
bool SameColor(const engine::render::Color& a, const engine::render::Color& b) { return glm::distance(a, b) < 1e-4f; }

}  // namespace

struct ClockCase {
    const char* name;
    float duration;
    float elapsed;
    bool hiding;
    const char* text;
    int color;  // 0 regular, 1 green, 2 pink
    // The value SetTimeLeft has to return: true once the duration has been used up.
    bool over;
};

class Loop2Clock : public testing::TestWithParam<ClockCase> {};

// The clock rounds the seconds left up, so the extra 0.001 s matters: with 30 s and a time a hair
// under 10, it could show 21 instead of 20.
TEST_P(Loop2Clock, ShowsTheSecondsLeftInItsColour) {
    TestWorld t;
    GameHud& hud = Game::UI::CreateGameHud(t.world, {});
    const ClockCase& c = GetParam();
    t.RunFor(c.elapsed + 0.001);
    const float start = 0.0f;
    EXPECT_EQ(hud.SetTimeLeft(start, c.duration, c.hiding), c.over);
    EXPECT_EQ(hud._txtTimeLeft->text, c.text);
    // The order must match the numbering of ClockCase::color, which indexes this array.
    const engine::render::Color expected[] = {hud._colors.regular, hud._colors.green, hud._colors.pink};
    EXPECT_TRUE(SameColor(hud._txtTimeLeft->color, expected[c.color]));
    EXPECT_TRUE(SameColor(hud._imgTimeLeft->color, expected[c.color]));
    // The ring shows the share of time left and stops at empty: 5 s with 6 gone gives 0, not a
    // negative fill.
    EXPECT_NEAR(hud._imgTimeLeft->fillAmount, std::max(c.duration - c.elapsed - 0.001f, 0.0f) / c.duration, 0.01f);
}

// Rounding up also decides the colour. After 20.5 of 30 s about 9.5 are left, which reads 0:10 and
// is already green. The part before the colon stays 0 even for long matches, so 105 s reads 0:105
// and not 1:45.
INSTANTIATE_TEST_SUITE_P(
    Cases, Loop2Clock,
    testing::Values(ClockCase{"HundredAndFiveSecondsKeepTheMinutesAtZero", 120.0f, 15.0f, true, "0:105", 0, false},
                    ClockCase{"TwentySecondsAreRegular", 30.0f, 10.0f, true, "0:20", 0, false},
                    ClockCase{"TheLastTenTurnGreenWhenHiding", 30.0f, 20.5f, true, "0:10", 1, false},
                    ClockCase{"TheLastTenTurnPinkWhenSeeking", 30.0f, 23.0f, false, "0:07", 2, false},
                    ClockCase{"RunOutReportsTrue", 5.0f, 6.0f, true, "0:00", 1, true}),
    [](const auto& test) { return std::string(test.param.name); });

// Zero means a match without a time limit. Although a second has passed, the call must not report
// the end. The image is hidden through its parent, so that object's flag is the one to check.
TEST(Loop2Clock, ADurationOfZeroHidesTheClockAndNeverRunsOut) {
    TestWorld t;
    GameHud& hud = Game::UI::CreateGameHud(t.world, {});
    hud.Show();
    t.RunFor(1.0);
    EXPECT_FALSE(hud.SetTimeLeft(0.0f, 0.0f, true));
    EXPECT_FALSE(hud._txtTimeLeft->gameObject().activeSelf());
    EXPECT_FALSE(hud._imgTimeLeft->rectTransform().parentRect()->gameObject().activeSelf());
}

// The number is rounded up, so 2.3 shows 3, and the text is switched off once the rounded value
// falls below 0, as with -1.5. Fading is separate from that: it lowers alpha and leaves the object
// active.
TEST(Loop2GameHud, CountdownShowsWholeSecondsAndCoinsCount) {
    TestWorld t;
    GameHud& hud = Game::UI::CreateGameHud(t.world, {});
    hud.Show();
    hud.SetTimeToHide(2.3f);
    EXPECT_EQ(hud._txtTimeToHide->text, "3");
    hud.SetTimeToHide(0.0f);
    EXPECT_EQ(hud._txtTimeToHide->text, "0");
    t.RunFor(1.1);
    EXPECT_LT(hud._txtTimeToHide->color.a, 0.05f) << "0 fades out";
    hud.SetTimeToHide(-0.5f);  // rounds up to 0: still shown
    EXPECT_TRUE(hud._txtTimeToHide->gameObject().activeSelf());
    hud.SetTimeToHide(-1.5f);
    EXPECT_FALSE(hud._txtTimeToHide->gameObject().activeSelf());
    hud.SetCoins(7);
    EXPECT_EQ(hud._txtCoins->text, "7");
}

struct LineCase {
    const char* name;
    // Points a and b give the first line, c and d the second.
    engine::Vec2 a, b, c, d;
    // Passed on to FindIntersection: when true, a meeting point past the end of the segment counts
    // as a miss.
    bool inside;
    bool hit;
    engine::Vec2 point;
};

class Loop2LineIntersection : public testing::TestWithParam<LineCase> {};

TEST_P(Loop2LineIntersection, FindsWhereTwoLinesMeet) {
    const LineCase& c = GetParam();
    // Starts at a value that no case expects, so a miss has to overwrite it with (0, 0) and a
    // forgotten write shows up.
    engine::Vec2 p{9.0f, 9.0f};
    EXPECT_EQ(LineIntersection::FindIntersection(c.a, c.b, c.c.x, c.c.y, c.d.x, c.d.y, c.inside, p, 0.01f), c.hit);
    EXPECT_NEAR(p.x, c.point.x, 1e-3f);
    EXPECT_NEAR(p.y, c.point.y, 1e-3f);
}

// In the first case the line climbs 100 over 430 and has 270 to go to reach x = 540, so it arrives
// at 480 + 270 * 100 / 430, about 542.79. In the second the segment ends at x = 400, short of the
// edge, and is a miss because the check is on. The third also ends at 400 but runs without the
// check, so it is extended to (540, 480). Parallel lines of either direction have no meeting
// point.
INSTANTIATE_TEST_SUITE_P(
    Cases, Loop2LineIntersection,
    testing::Values(LineCase{"CentreToRightEdge", {270, 480}, {700, 580}, {540, 0}, {540, 960}, true, true, {540, 542.791f}},
                    LineCase{"SegmentStopsShortOfTheEdge", {270, 480}, {400, 500}, {540, 0}, {540, 960}, true, false, {0, 0}},
                    LineCase{"LinesMeetBeyondWithoutTheCheck", {270, 480}, {400, 480}, {540, 0}, {540, 960}, false, true, {540, 480}},
                    LineCase{"TwoVerticalLines", {1, 0}, {1, 5}, {3, 0}, {3, 5}, false, false, {0, 0}},
                    LineCase{"TwoHorizontalLines", {0, 1}, {5, 1}, {0, 3}, {5, 3}, false, false, {0, 0}},
                    LineCase{"ParallelSlopes", {0, 0}, {1, 1}, {0, 1}, {1, 2}, false, false, {0, 0}},
                    LineCase{"Crossing", {0, 0}, {4, 4}, {0, 4}, {4, 0}, true, true, {2, 2}}),
    [](const auto& test) { return std::string(test.param.name); });

// A marker's parent is its place and the marker itself is the sign of a catch. Of six places, the
// mode opens four; a count of 3 then lights the first three markers, and 4 - 3 = 1 brings up the
// text for the last one.
TEST(Loop2UnitsHolder, GreenModeShowsCaughtMarkersAndOnlyOneLeft) {
    TestWorld t;
    auto& holders = Game::UI::CreateUnitsHolderHud(t.world, {}, 6);
    holders.SwitchToMode(true, 4);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(holders._greenHolders[i]->rectTransform().parentRect()->gameObject().activeSelf(), i < 4) << i;
    holders.SetCount(3);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(holders._greenHolders[i]->gameObject().activeSelf(), i < 3) << i;
    EXPECT_TRUE(holders._txtOnlyOneLeft->gameObject().activeSelf());
    // A change of mode has to clear the green markers, otherwise catches from the earlier mode
    // would stay on screen. The same count of 3 then lights yellow markers without the text.
    holders.SwitchToMode(false, 4);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(holders._greenHolders[i]->gameObject().activeSelf()) << "cleared";
    holders.SetCount(3);
    EXPECT_FALSE(holders._txtOnlyOneLeft->gameObject().activeSelf()) << "only in green mode";
    EXPECT_TRUE(holders._yellowHolders[2]->gameObject().activeSelf());
}

TEST(Loop2CameraFollower, ZoomsAtOnceOrOverItsDurationAndKeepsItsOffsetFromTheTarget) {
    TestWorld t;
    auto& rig = t.world.CreateObject("Rig");
    rig.transform().SetPosition({0.0f, 10.0f, -5.0f});
    auto& camera = rig.AddComponent<engine::render::Camera>();
    auto& follower = rig.AddComponentWith<Game::Camera::CameraFollower>([](Game::Camera::CameraFollower& c) {
        c.ZoomDuration = 1.0f;
        // A factor of 1 covers the whole distance in one step, so the position can be compared
        // after a single frame.
        c.lerpFactor = 1.0f;
    });
    // With a second argument of 0 the new angle is there without a frame having run; the next zoom
    // is sampled midway and after its end.
    follower.ZoomTo(88.0f, 0.0f);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 88.0f);
    follower.ZoomTo(60.0f, 1.0f);
    t.RunFor(0.5);
    EXPECT_GT(camera.fieldOfView, 60.5f);
    EXPECT_LT(camera.fieldOfView, 87.5f);
    t.RunFor(0.6);
    EXPECT_NEAR(camera.fieldOfView, 60.0f, 1e-3f);

    auto& target = t.world.CreateObject("Target");
    target.transform().SetPosition({3.0f, 0.0f, 4.0f});
    follower.SetTarget(&target.transform());
    // The offset is the rig's starting position (0, 10, -5), not its distance from the target when
    // that was set. The target at (6, 0, 2) therefore puts the rig at (6, 10, -3).
    target.transform().SetPosition({6.0f, 0.0f, 2.0f});
    t.Step();
    const engine::Vec3 at = rig.transform().position();
    EXPECT_NEAR(at.x, 6.0f, 1e-3f);
    EXPECT_NEAR(at.y, 10.0f, 1e-3f);
    EXPECT_NEAR(at.z, -3.0f, 1e-3f);
    // Clearing the target disables the follower, yet the reset must still work and bring z back to
    // the starting -5.
    follower.SetTarget(nullptr);
    EXPECT_FALSE(follower.enabled());
    follower.ResetToDefaultPosition();
    EXPECT_NEAR(rig.transform().position().z, -5.0f, 1e-4f);
}

// The screen is 540 by 960, so (270, 480) is its centre and the right edge lies at x = 540.
TEST(Loop2RadarIndicator, StaysHiddenWhileTheSeekerIsOnScreenAndPointsAtItOtherwise) {
    Loop2Fixture f;
    ASSERT_TRUE(f.RunUntilState<Game::States::GameMenuState>());
    f.View().MenuHud->BtnHide->onClick.Invoke();
    f.t.RunFor(0.2);
    auto& icon = f.View().GameHud->TrRadarIcon->gameObject();
    Game::UnitView& seeker = *f.Level().Units[0];
    auto* camera = engine::render::Camera::Main(f.t.world);
    ASSERT_NE(camera, nullptr);

    // Right in front of the camera: on screen.
    const engine::Vec3 centre = camera->ScreenToWorldPoint({270.0f, 480.0f, 15.0f});
    // Only x and z are taken from the point in view; the seeker's height is set to 0.
    seeker.transform().SetPosition({centre.x, 0.0f, centre.z});
    f.t.Step();
    EXPECT_FALSE(icon.activeSelf());

    // Far to the camera's right: off screen, the indicator at the right edge pointing right.
    seeker.transform().SetPosition(seeker.transform().position() + camera->transform().right() * 40.0f);
    f.t.Step();
    f.t.Step();
    ASSERT_TRUE(icon.activeSelf());
    const engine::Vec2 at = f.View().GameHud->TrRadarIcon->screenPosition();
    EXPECT_GT(at.x, 540.0f * 0.85f);
    // Turning right from up is -90 degrees; adding 360 before fmod maps that to 270, so either
    // form of the angle passes.
    EXPECT_NEAR(std::fmod(f.View().GameHud->TrRadarIcon->rotation() + 360.0f, 360.0f), 270.0f, 20.0f)
        << "an arrow drawn pointing up turned to point right";
}

struct NextCase {
    const char* name;
    int level;
    bool win;
    int next;  // the level the next load starts
};

class Loop2NextLevel : public testing::TestWithParam<NextCase> {};

// The mediator is made by hand here, so its dependencies are injected before NextLevel is called.
// The call enters the unload state at once, but the level is compared after the menu has returned,
// when the load is over.
TEST_P(Loop2NextLevel, RaisesTheLevelOrStartsAgainAtLevelOne) {
    Loop2Fixture f;  // five levels: scenes 0 to 5
    ASSERT_TRUE(f.RunUntilState<Game::States::GameMenuState>());
    f.Model().SetLevel(GetParam().level);
    Game::UI::EndGameHudMediator end(GetParam().win);
    f.Root().Get<Injection::Injector>().Inject(end);
    end.NextLevel(GetParam().win);
    EXPECT_NE(dynamic_cast<Game::States::GameUnloadState*>(f.Current()), nullptr);
    ASSERT_TRUE(f.RunUntilState<Game::States::GameMenuState>(2.0));
    EXPECT_EQ(f.Model().Level(), GetParam().next);
}

// A win on level 2 leads to 3, and a loss on 3 goes back to 1 instead of repeating it. With five
// levels there is no sixth, so a win on the last one also leads to 1.
INSTANTIATE_TEST_SUITE_P(Cases, Loop2NextLevel,
                         testing::Values(NextCase{"AWinGoesOn", 2, true, 3}, NextCase{"ALossStartsAgain", 3, false, 1},
                                         NextCase{"WinningTheLastLevelStartsAgain", 5, true, 1}),
                         [](const auto& test) { return std::string(test.param.name); });
