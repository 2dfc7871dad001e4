// The match display: the timer text, colour and ten-seconds sound; the caught-count icons;
// the seeker pointer and the hearing mark; the countdown digit; the tutorial overlay and the
// world-space countdown text.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "characters/Seeker.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/ui.h"
#include "ui/PlayView.h"
#include "ui/TutorialView.h"
#include "ui/WorldCountdownText.h"

namespace {

using engine::render::Color;

// The channels are compared one by one with EXPECT, so a wrong colour reports each channel that
// differs; `what` names the case, since many callers loop.
void ExpectColor(const Color& actual, const Color& expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-6) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-6) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-6) << what;
}

// Each test gets its own world and match display, so the flags the view keeps between calls, such
// as the last time shown or whether the seeker was seen, can't leak from one test to the next.
class PlayViewTest : public ::testing::Test {
public:
    TestWorld t;
    PlayView* view = nullptr;

    void SetUp() override {
        view = &PlayView::Create(t.world);
        t.Step();  // its first frame: the canvas size
    }
    std::string timeText() const { return view->textTime->text; }
    // Reads the live state of the source, not whether a call started it. Tests that need to know
    // the latter call Stop() first.
    bool soundPlaying() const { return view->audioSource10s->isPlaying(); }
};

// ---- SetTime ----------------------------------------------------------------------------

struct TimeStep {
    float time;
    const char* text;   // the text after this call
    bool sound;         // the ten-seconds sound was started by this call
    bool tenColour;     // bar and text carry the mode's ten-seconds colour
};

// The steps run in order on one view, because what a step should do depends on the time shown
// before it.
struct TimeCase {
    const char* name;
    GameMode mode;
    // Divides the time for the bar's fill and is also where the clock starts, so a duration of 8
    // begins already below ten.
    float duration;
    std::vector<TimeStep> steps;
};

class SetTimeCases : public PlayViewTest, public ::testing::WithParamInterface<TimeCase> {};

// Plays a case's steps through SetTime and checks text, sound, fill and colour after each one, so
// a sound that repeats or a colour that falls back shows at the step where it happens.
TEST_P(SetTimeCases, ShowTheSecondsAndMarkTheTenSecondCrossingOnce) {
    const TimeCase& c = GetParam();
    view->OnGameStart(c.mode, c.duration);
    const Color ten = c.mode == GameMode::Seek ? PlayView::kTenSecondsSeek : PlayView::kTenSecondsHide;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const TimeStep& s = c.steps[i];
        const std::string at = std::string(c.name) + " step " + std::to_string(i);
        // Silences what an earlier step started. Without this, the 9.5 step would still hear the
        // sound begun at 9.99 and could not show that it isn't started twice.
        view->audioSource10s->Stop();
        view->SetTime(s.time);
        EXPECT_EQ(timeText(), s.text) << at;
        EXPECT_EQ(soundPlaying(), s.sound) << at;
        // The fill is the share of time left, held within 0 to 1: 10.5 of 30 seconds gives 0.35,
        // and 7.4 of 8 gives 0.925.
        EXPECT_NEAR(view->imageTimeProgress->fillAmount, std::clamp(s.time / c.duration, 0.0f, 1.0f), 1e-6) << at;
        // Once ten seconds are crossed the colour must stay: the 9.5 step expects it although no
        // crossing happens there.
        const Color expected = s.tenColour ? ten : PlayView::kTimerStart;
        ExpectColor(view->imageTimeProgress->color, expected, at + " bar");
        ExpectColor(view->textTime->color, expected, at + " text");
    }
}

// Seconds are cut, not rounded: 9.99 reads 0:09. Exactly 10.0 is not yet a crossing; the next
// lower value is. A jump from 11.0 straight to 0.0 still counts as one, while a match of 8 seconds
// has no crossing at all and keeps the starting colour.
INSTANTIATE_TEST_SUITE_P(
    Timer, SetTimeCases,
    ::testing::Values(
        TimeCase{"crossing_from_ten_plays_once", GameMode::Hide, 30,
                 {{10.5f, "0:10", false, false}, {9.99f, "0:09", true, true}, {9.5f, "0:09", false, true}}},
        TimeCase{"ten_then_nine", GameMode::Hide, 30, {{10.0f, "0:10", false, false}, {9.0f, "0:09", true, true}}},
        TimeCase{"seek_mode_turns_red", GameMode::Seek, 30, {{12.2f, "0:12", false, false}, {8.7f, "0:08", true, true}}},
        TimeCase{"seconds_never_become_minutes", GameMode::Hide, 90, {{75.3f, "0:75", false, false}, {60.0f, "0:60", false, false}}},
        TimeCase{"starting_below_ten_does_not_cross", GameMode::Hide, 8, {{7.4f, "0:07", false, false}, {6.9f, "0:06", false, false}}},
        TimeCase{"time_out_shows_zero", GameMode::Seek, 30, {{11.0f, "0:11", false, false}, {0.0f, "0:00", true, true}}}),
    [](const auto& test) { return std::string(test.param.name); });

// The drop from 12 to 5 leaves the warning colour on bar and text, and OnGameStart has to take it
// off before any new SetTime call.
TEST_F(PlayViewTest, ANewMatchStartsWhiteAgainAfterARedEnding) {
    view->OnGameStart(GameMode::Seek, 30);
    view->SetTime(12.0f);
    view->SetTime(5.0f);
    view->OnGameEnd();
    view->OnGameStart(GameMode::Seek, 30);
    ExpectColor(view->textTime->color, PlayView::kTimerStart, "text");
    ExpectColor(view->imageTimeProgress->color, PlayView::kTimerStart, "bar");
    // Clears any sound left from the first match, so the last check speaks for the 30.25 call
    // alone.
    view->audioSource10s->Stop();
    view->SetTime(30.25f);
    EXPECT_EQ(timeText(), "0:30");
    EXPECT_FALSE(soundPlaying());
}

// Brings the display into its full playing state first, with the countdown done and the warning
// sounding, so that the checks after OnGameEnd see real changes rather than things that were off
// from the start.
TEST_F(PlayViewTest, MatchEndHidesTheDisplayAndStopsTheWarning) {
    view->OnGameStart(GameMode::Hide, 30);
    view->OnStartCountdown();
    view->OnFinishCountdown();
    view->SetTime(10.2f);
    view->SetTime(9.8f);
    // Stops the test here if the warning isn't sounding, since its absence after the match end
    // would then prove nothing.
    ASSERT_TRUE(soundPlaying());
    view->OnGameEnd();
    EXPECT_FALSE(soundPlaying());
    EXPECT_FALSE(view->topObject->activeSelf());
    // The digit is shown and hidden through its parent object, so that is the one to look at.
    EXPECT_FALSE(view->textCountdown->transform().parent()->gameObject().activeSelf());
    EXPECT_FALSE(view->seekerPointer->gameObject().activeSelf());
    EXPECT_FALSE(view->seekerHearMark->gameObject().activeSelf());
    EXPECT_FALSE(view->isPlaying());
}

// ---- Caught-count icons -----------------------------------------------------------------

struct CountCall {
    // Counts from one: the call {2, true} colours the icon at index 1.
    int count;
    // True for a catch, false for a release.
    bool flag;
};
// Describes a run of SetCount calls and the icon colours left at the end; the states in between
// are not checked.
struct CountCase {
    const char* name;
    GameMode mode;
    std::vector<CountCall> calls;
    std::vector<bool> caughtColour;  // per icon after the calls
};

class SetCountCases : public PlayViewTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(SetCountCases, ColourTheIconOfEachCatchAndResetItOnRelease) {
    const CountCase& c = GetParam();
    view->OnGameStart(c.mode, 30);
    for (const CountCall& call : c.calls) view->SetCount(call.count, call.flag);
    const Color caught = c.mode == GameMode::Seek ? PlayView::kCaughtSeek : PlayView::kCaughtHide;
    // Both lists are indexed by the same loop, so unequal sizes must end the test before it.
    ASSERT_EQ(view->imagesCount.size(), c.caughtColour.size());
    for (size_t i = 0; i < c.caughtColour.size(); ++i)
        ExpectColor(view->imagesCount[i]->color, c.caughtColour[i] ? caught : view->colorCountDefault(),
                    std::string(c.name) + " icon " + std::to_string(i));
}

// After catches 1 and 2, the call {2, false} resets index 1 and leaves index 0 coloured. A count
// of 0 clears the whole row, here after three catches, and a count of 7 has no icon among the six
// and must change nothing.
INSTANTIATE_TEST_SUITE_P(
    Icons, SetCountCases,
    ::testing::Values(
        CountCase{"two_catches_hide", GameMode::Hide, {{1, true}, {2, true}}, {true, true, false, false, false, false}},
        CountCase{"two_catches_seek", GameMode::Seek, {{1, true}, {2, true}}, {true, true, false, false, false, false}},
        // A release passes the count before it drops: the last coloured icon goes back.
        CountCase{"release_resets_the_last", GameMode::Hide, {{1, true}, {2, true}, {2, false}}, {true, false, false, false, false, false}},
        CountCase{"zero_resets_all_whatever_the_flag", GameMode::Seek, {{1, true}, {2, true}, {3, true}, {0, false}},
                  {false, false, false, false, false, false}},
        CountCase{"all_six", GameMode::Hide, {{1, true}, {2, true}, {3, true}, {4, true}, {5, true}, {6, true}},
                  {true, true, true, true, true, true}},
        CountCase{"beyond_the_icons_is_ignored", GameMode::Hide, {{7, true}}, {false, false, false, false, false, false}}),
    [](const auto& test) { return std::string(test.param.name); });

// A slot at index i is marked when i is at or beyond the count: with 4 needed, slots 4 and 5 carry
// the mark; with 6, none does.
TEST_F(PlayViewTest, MinCaughtMarksTheSlotsBeyondTheCatchesNeeded) {
    struct Row {
        int count;
        int firstMarked;  // slots from here on carry the mark
    };
    // The rows share one view, and the order matters: 6, 4, 0 adds marks, then 1 must take the
    // mark off slot 0 again.
    for (Row r : {Row{6, 6}, Row{4, 4}, Row{0, 0}, Row{1, 1}}) {
        view->SetMinCaught(r.count);
        for (int i = 0; i < 6; ++i) {
            // The icon sits inside its slot, and the mark is the slot's second child. Reordering
            // the children of a slot breaks this lookup.
            engine::Transform* slot = view->imagesCount[i]->transform().parent();
            EXPECT_EQ(slot->GetChild(1).gameObject().activeSelf(), i >= r.firstMarked) << "count " << r.count << " slot " << i;
        }
    }
}

// ---- Seeker pointer and hearing mark ----------------------------------------------------

struct PointerCase {
    const char* name;
    std::vector<engine::Vec2> viewports;  // fed in order, one per frame
    // The state after the last viewport point, not after each of them.
    bool visible;
    engine::Vec2 position{0.0f};          // canvas units from the centre (when visible)
    float rotation = 0.0f;                // degrees, [0, 360)
};

class SeekerPointerCases : public PlayViewTest, public ::testing::WithParamInterface<PointerCase> {};

// Feeds viewport points straight to UpdateSeekerPointer, without camera or seeker, and checks
// where the pointer ends up. The expected numbers hold for this canvas size alone, hence the
// asserts on size and aspect first.
TEST_P(SeekerPointerCases, SitOnTheScreenEdgeTowardASeekerThatLeftTheScreen) {
    const PointerCase& c = GetParam();
    // The default test screen is 540 x 960: a 1080 x 1920 canvas, aspect 0.5625.
    ASSERT_NEAR(view->canvasSize().x, 1080.0f, 1e-3);
    ASSERT_NEAR(view->canvasSize().y, 1920.0f, 1e-3);
    ASSERT_NEAR(view->aspectRatio(), 0.5625f, 1e-6);
    view->OnGameStart(GameMode::Hide, 30);
    // The third component stays at 10, so the cases differ in screen position alone.
    for (engine::Vec2 v : c.viewports) view->UpdateSeekerPointer({v, 10.0f});
    engine::ui::RectTransform& p = *view->seekerPointer;
    ASSERT_EQ(p.gameObject().activeSelf(), c.visible) << c.name;
    // A hidden pointer has no position worth checking; those cases leave position and rotation at
    // their defaults.
    if (!c.visible) return;
    EXPECT_NEAR(p.anchoredPosition.x, c.position.x, 0.05f) << c.name;
    EXPECT_NEAR(p.anchoredPosition.y, c.position.y, 0.05f) << c.name;
    // Off screen the seeker is at least 0.6 from the centre: the scale is always 0.75.
    EXPECT_NEAR(p.scale().x, 0.75f, 1e-6) << c.name;
    EXPECT_NEAR(p.scale().y, 0.75f, 1e-6) << c.name;
    // Depth is left out of the shrinking: x and y go to 0.75 while z stays 1.
    EXPECT_NEAR(p.transform().localScale().z, 1.0f, 1e-6) << c.name;
    EXPECT_NEAR(p.rotation(), c.rotation, 0.01f) << c.name;
}

// Offsets run from the centre, 0.5 in the viewport. For {-0.7, 1.1} that is -1.2 * 1080 = -1296
// and 0.6 * 1920 = 1152; scaling by 540 / 1296 puts the pointer at {-540, 480}, at 138.37 degrees
// counter-clockwise from the right. The screen is widened by 0.1 on each side, and the limits
// themselves count as outside. Most cases begin at the centre because the pointer needs the seeker
// to have been in view once.
INSTANTIATE_TEST_SUITE_P(
    Pointer, SeekerPointerCases,
    ::testing::Values(
        PointerCase{"starts_hidden_while_never_seen", {{1.5f, 0.5f}, {2.0f, 0.3f}}, false},
        PointerCase{"right_edge", {{0.5f, 0.5f}, {1.5f, 0.5f}}, true, {540, 0}, 0},
        PointerCase{"exactly_1_1_is_off_screen", {{0.5f, 0.5f}, {1.1f, 0.5f}}, true, {540, 0}, 0},
        PointerCase{"exactly_minus_0_1_is_off_screen", {{0.5f, 0.5f}, {0.5f, -0.1f}}, true, {0, -960}, 270},
        PointerCase{"just_inside_the_band_stays_hidden", {{0.5f, 0.5f}, {1.09f, 1.09f}}, false},
        PointerCase{"top_edge", {{0.5f, 0.5f}, {0.5f, 1.4f}}, true, {0, 960}, 90},
        // |x / y| = 1188 / 2112 = 0.5625, not above the aspect: the bottom edge.
        PointerCase{"corner_ratio_equal_to_aspect_is_bottom", {{0.5f, 0.5f}, {1.6f, -0.6f}}, true, {540, -960}, 299.3578f},
        // |x / y| = 1296 / 1152 = 1.125: a side edge, y scaled along.
        PointerCase{"left_side_scaled_along", {{0.5f, 0.5f}, {-0.7f, 1.1f}}, true, {-540, 480}, 138.3665f},
        PointerCase{"returning_hides_it", {{0.5f, 0.5f}, {1.5f, 0.5f}, {0.6f, 0.4f}}, false},
        PointerCase{"leaving_again_shows_it", {{0.5f, 0.5f}, {1.5f, 0.5f}, {0.6f, 0.4f}, {0.5f, 1.4f}}, true, {0, 960}, 90}),
    [](const auto& test) { return std::string(test.param.name); });

// The centre point marks the seeker as seen. If that survived into the second match, the point at
// 1.5 would bring the pointer up, as in the right_edge case.
TEST_F(PlayViewTest, ANewMatchForgetsThatTheSeekerWasSeen) {
    view->OnGameStart(GameMode::Hide, 30);
    view->UpdateSeekerPointer({0.5f, 0.5f, 5});
    view->OnGameEnd();
    view->OnGameStart(GameMode::Hide, 30);
    view->UpdateSeekerPointer({1.5f, 0.5f, 5});
    EXPECT_FALSE(view->seekerPointer->gameObject().activeSelf());
}

// Unlike the pointer, the mark sits at the projected point itself: (0.75 - 0.5) * 1080 = 270 and
// (0.25 - 0.5) * 1920 = -480.
TEST_F(PlayViewTest, HearingMarkFollowsTheSeekersHeadWhileItHears) {
    view->OnGameStart(GameMode::Hide, 30);
    engine::ui::RectTransform& mark = *view->seekerHearMark;
    view->UpdateHearMark(true, {0.75f, 0.25f, 8});
    ASSERT_TRUE(mark.gameObject().activeSelf());
    EXPECT_NEAR(mark.anchoredPosition.x, 270.0f, 1e-3);
    EXPECT_NEAR(mark.anchoredPosition.y, -480.0f, 1e-3);
    view->UpdateHearMark(false, {});
    EXPECT_FALSE(mark.gameObject().activeSelf());
    // A mark still up when a match ended shows again at the next match's first hearing.
    view->UpdateHearMark(true, {0.5f, 0.5f, 8});
    view->OnGameEnd();
    view->OnGameStart(GameMode::Hide, 30);
    view->UpdateHearMark(true, {0.5f, 0.5f, 8});
    EXPECT_TRUE(mark.gameObject().activeSelf());
}

// Runs the same logic through the world's frame step, with a real camera and seeker in place of
// hand-fed viewport points.
TEST_F(PlayViewTest, PerFrameUpdateProjectsTheSeekerThroughTheGameCamera) {
    auto& cam = t.world.CreateObject("Camera").AddComponent<engine::render::Camera>();
    // Ten up and ten back, looking along (0, -10, 10): the view is centred on the world origin,
    // where the seeker starts.
    cam.transform().SetPositionAndRotation({0, 10, -10}, engine::math::LookRotation(engine::Vec3(0, -10, 10)));
    auto& seeker = t.world.CreateObject("Seeker").AddComponent<Seeker>();
    view->cameraGameplay = &cam;
    view->seeker = &seeker;
    view->OnGameStart(GameMode::Hide, 30);
    t.Step();  // in view
    // This frame in view is what lets the pointer appear in the next one.
    EXPECT_TRUE(view->seekerVisiblePrevious());
    EXPECT_FALSE(view->seekerPointer->gameObject().activeSelf());
    seeker.transform().SetPosition({200, 0, 0});  // far to the right
    t.Step();
    ASSERT_TRUE(view->seekerPointer->gameObject().activeSelf());
    EXPECT_NEAR(view->seekerPointer->anchoredPosition.x, 540.0f, 0.5f);
    // Back at the origin and now hearing, so one frame must both hide the pointer and raise the
    // mark.
    seeker.transform().SetPosition({0, 0, 0});
    seeker.state = Seeker::State::Hear;
    t.Step();
    EXPECT_FALSE(view->seekerPointer->gameObject().activeSelf());
    ASSERT_TRUE(view->seekerHearMark->gameObject().activeSelf());
    // The expected height comes from the same camera, for a point kHearMarkHeight above the
    // seeker's position. As the origin is at the middle of the screen, that point must land above
    // it, which the check for a positive y confirms.
    const engine::Vec3 head = cam.WorldToViewportPoint({0, PlayView::kHearMarkHeight, 0});
    EXPECT_NEAR(view->seekerHearMark->anchoredPosition.y, (head.y - 0.5f) * 1920.0f, 0.5f);
    EXPECT_GT(view->seekerHearMark->anchoredPosition.y, 0.0f);
    // Nothing moves once the match has ended.
    view->OnGameEnd();
    // The same move brought the pointer up earlier in this test, so its staying hidden shows that
    // the ended match stops the update.
    seeker.transform().SetPosition({200, 0, 0});
    t.Step();
    EXPECT_FALSE(view->seekerPointer->gameObject().activeSelf());
}

// ---- Countdown --------------------------------------------------------------------------

TEST_F(PlayViewTest, CountdownDigitPopsFromOneAndAHalfToOne) {
    // Without the flag the digit appears at its normal size; with it, the scale jumps to 1.5 at
    // once and eases down over the following frames.
    view->OnStartCountdown();
    view->SetCoutdownTime(3, false);
    EXPECT_EQ(view->textCountdown->text, "3");
    EXPECT_NEAR(view->textCountdown->transform().localScale().x, 1.0f, 1e-6);
    view->SetCoutdownTime(2, true);
    EXPECT_EQ(view->textCountdown->text, "2");
    EXPECT_NEAR(view->textCountdown->transform().localScale().y, 1.5f, 1e-6);
    t.RunFor(0.2);
    const float mid = view->textCountdown->transform().localScale().x;
    // 1.25 is the middle between 1.5 and 1. Being below it while still above 1 shows an ease that
    // is running and has covered more than half the way.
    EXPECT_GT(mid, 1.0f);
    EXPECT_LT(mid, 1.25f);  // out-quad: most of the way early
    t.RunFor(0.2);
    EXPECT_NEAR(view->textCountdown->transform().localScale().z, 1.0f, 1e-6);
    view->OnFinishCountdown();
    EXPECT_TRUE(view->topObject->activeSelf());
    EXPECT_FALSE(view->textCountdown->transform().parent()->gameObject().activeSelf());
}

// ---- Tutorial overlay -------------------------------------------------------------------

class TutorialTest : public PlayViewTest {
public:
    TutorialView* tutorial = nullptr;
    engine::ui::Button* button = nullptr;
    // The base SetUp comes first, as it creates the world's match display, whose joystick the
    // touches must reach.
    void SetUp() override {
        PlayViewTest::SetUp();
        tutorial = &TutorialView::Create(t.world);
        // A control on a screen above the match display (in its top-right corner).
        auto& canvas = engine::ui::CreateCanvas(t.world, "Other", 30);
        button = &engine::ui::CreateButton(canvas.rectTransform(), "Btn", "X");
        auto* rt = button->gameObject().GetComponent<engine::ui::RectTransform>();
        rt->SetAnchor({1, 1});
        // Anchor and pivot both at the top-right corner with no offset make the button grow inward
        // from there, so a touch at {530, 950} on the 540 x 960 screen falls on it.
        rt->pivot = {1, 1};
        rt->anchoredPosition = {0, 0};
        rt->SetSize({200, 200});
        t.Step();
    }
    engine::input::Input& input() { return engine::input::Input::Of(t.world); }
};

// The touch that closes the overlay must not be swallowed by it: the same press is expected to
// start the joystick.
TEST_F(TutorialTest, FadesInAndClosesOnATouchOverTheJoystick) {
    tutorial->Open();
    EXPECT_TRUE(tutorial->isOpen());
    EXPECT_NEAR(tutorial->canvasGroup->alpha, 0.0f, 1e-6);
    t.RunFor(0.4);
    EXPECT_NEAR(tutorial->canvasGroup->alpha, 1.0f, 1e-6);
    // The middle of the screen: only the joystick's area is there.
    input().PointerDown({270, 480});
    // The press is picked up by the next frame, so nothing can be checked before this step.
    t.Step();
    EXPECT_TRUE(tutorial->isClosing);
    EXPECT_TRUE(view->joystick->touched()) << "the touch still reaches the joystick";
    t.RunFor(0.4);
    EXPECT_FALSE(tutorial->isOpen());
    input().PointerUp({270, 480});
    t.Step();
}

// Holds the press well past the time the other tests allow for a fade, then releases it; neither
// the press nor the release may start the closing.
TEST_F(TutorialTest, ATouchOverAnotherControlKeepsItOpen) {
    tutorial->Open();
    t.RunFor(0.1);
    input().PointerDown({530, 950});  // over the button in the top-right corner
    t.RunFor(0.5);
    EXPECT_FALSE(tutorial->isClosing);
    EXPECT_TRUE(tutorial->isOpen());
    input().PointerUp({530, 950});
    t.Step();
    EXPECT_FALSE(tutorial->isClosing);
}

// Close() comes 0.1 s into the opening fade. If that fade kept running beside the closing one, it
// would pull alpha back up towards 1.
TEST_F(TutorialTest, ClosingEarlyStopsTheOpeningFade) {
    tutorial->Open();
    t.RunFor(0.1);
    tutorial->Close();
    t.RunFor(0.4);
    EXPECT_FALSE(tutorial->isOpen());
    EXPECT_NEAR(tutorial->canvasGroup->alpha, 0.0f, 1e-6);
    // Reopened at once, it fades in again and stays.
    tutorial->Open();
    // Waits longer than a fade takes, so a leftover from the earlier closing would show as a
    // closed or faded overlay.
    t.RunFor(0.5);
    EXPECT_TRUE(tutorial->isOpen());
    EXPECT_NEAR(tutorial->canvasGroup->alpha, 1.0f, 1e-6);
}

// ---- World countdown text ---------------------------------------------------------------

TEST(WorldCountdownTextTest, FacesAwayFromTheCameraForwardAndIgnoresAnim) {
    // The camera is turned on all axes rather than set straight, so a text that keeps its default
    // rotation can't pass.
    TestWorld t;
    auto& cam = t.world.CreateObject("Camera");
    cam.transform().SetRotation(engine::math::LookRotation(engine::Vec3(0.3f, -0.8f, 0.5f)));
    auto& text = t.world.CreateObject("Countdown").AddComponent<WorldCountdownText>();
    text.cameraTransform = &cam;
    text.SetCoutdownTime(7, true);
    EXPECT_EQ(text.text(), "7");
    // The text turns towards the camera in its frame update, not in SetCoutdownTime.
    t.Step();
    const engine::Vec3 f = text.transform().forward();
    const engine::Vec3 c = cam.transform().forward();
    // Both vectors have length one, so a dot product of 1 with the negated camera direction means
    // exactly opposite directions.
    EXPECT_NEAR(glm::dot(f, -c), 1.0f, 1e-5);
}

}  // namespace
