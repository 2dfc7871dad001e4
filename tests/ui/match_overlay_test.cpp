// What the match display lays over the level: the countdown leaves the player's character in
// sight, the tutorial hint survives the tap that started the match, the seeker marks draw
// over the coin display.
#include <gtest/gtest.h>

#include "../game/GameFlowFixture.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/ui.h"
#include "ui/PlayView.h"
#include "ui/StartView.h"
#include "ui/TutorialView.h"

namespace {

using namespace engine::ui;

// These tests check how the match screens share the display with the level and with each other.
// World points are projected through the game camera and compared with laid-out UI boxes, and taps
// are scripted by frame number so that they pass through the same input path as a finger.
// UiSystem::Layout has to run before a box, a screen position or a canvas is read, because the
// tests look between frames.
class MatchOverlayTest : public GameFlowTest {
public:
    // Where a world point shows on the screen (pixels, origin bottom-left).
    engine::Vec2 OnScreen(const engine::Vec3& world) {
        // The camera gives fractions of the screen, so multiplying by the size gives pixels: (0.5,
        // 0.5) on a 540 x 960 screen is (270, 480).
        const engine::Vec3 v = flow->gameCamera->WorldToViewportPoint(world);
        return engine::Vec2(v.x, v.y) * UiSystem::Of(t.world).screenSize();
    }
};

TEST_F(MatchOverlayTest, TheCountdownLeavesThePlayersCharacterInSightInBothModes) {
    BuildAndLoad();
    for (GameMode mode : {GameMode::Hide, GameMode::Seek}) {
        SCOPED_TRACE(mode == GameMode::Seek ? "seek" : "hide");
        ASSERT_TRUE(t.RunUntil([&] { return !flow->isLevelChanging(); }, 3.0));
        StartMatch(mode);
        for (double at : {1.0, 3.0, 5.0}) {  // seconds into the countdown
            // Runs only the time still missing, so the checks fall at 1, 3 and 5 seconds after the
            // start and do not add up.
            t.RunFor(at - SinceStart());
            UiSystem::Of(t.world).Layout();
            RectTransform& panel = *flow->playView->textCountdown->rectTransform().parentRect();
            // Guards the checks below: a panel without a layout would have no real box, and "does
            // not cover the player" would prove nothing.
            ASSERT_TRUE(panel.laidOut()) << "the countdown shows";
            const engine::Vec3 feet = flow->playerCharacter()->transform().position();
            // Samples the body at the feet and at one and two units above them.
            for (float up : {0.0f, 1.0f, 2.0f})
                EXPECT_FALSE(panel.ScreenBounds().Contains(OnScreen(feet + engine::Vec3(0, up, 0))))
                    << "the countdown covers the player " << at << " s in, " << up << " above the feet: "
                    << OnScreen(feet + engine::Vec3(0, up, 0)).x << "," << OnScreen(feet + engine::Vec3(0, up, 0)).y
                    << " in " << panel.ScreenBounds().min.y << ".." << panel.ScreenBounds().max().y;
        }
        // Leaves the running countdown, so the next mode can start once the level change is over.
        flow->OnReplay();
    }
}

TEST_F(MatchOverlayTest, TheTutorialHintStaysAfterTheTapOnTheStartButton) {
    BuildAndLoad();
    ASSERT_TRUE(t.RunUntil([&] { return !flow->isLevelChanging(); }, 3.0));
    UiSystem::Of(t.world).Layout();
    const engine::Vec2 hide = flow->startView->buttonHide->gameObject().GetComponent<RectTransform>()->screenPosition();
    auto& scripted = engine::input::ScriptedInput::Of(t.world);
    // The press is planned for the coming frame and the release two frames later, so the UI sees a
    // held touch and then its end.
    const uint64_t frame = t.world.time().frameCount + 1;
    scripted.PointerDown(frame, hide);
    scripted.PointerUp(frame + 2, hide);
    ASSERT_TRUE(t.RunUntil([&] { return flow->isPlaying; }, 1.0)) << "the tap starts a Hide match";
    // Long enough for a close started by the same tap to show as isClosing or as a lowered alpha.
    t.RunFor(1.0);
    EXPECT_TRUE(flow->tutorialView->isOpen());
    EXPECT_FALSE(flow->tutorialView->isClosing);
    EXPECT_NEAR(flow->tutorialView->canvasGroup->alpha, 1.0f, 1e-3f);

    // The next touch on the field closes it.
    const engine::Vec2 field = UiSystem::Of(t.world).screenSize() * 0.5f;
    const uint64_t later = t.world.time().frameCount + 1;
    scripted.PointerDown(later, field);
    scripted.PointerUp(later + 3, field);
    t.RunFor(0.1);
    // Checks only that the close has begun; the overlay fades and may still be open after 0.1 s.
    EXPECT_TRUE(flow->tutorialView->isClosing);
}

TEST_F(MatchOverlayTest, TheSeekerMarksDrawOverTheCoinDisplay) {
    BuildAndLoad();
    UiSystem::Of(t.world).Layout();
    // Without a canvas the order is -1, so a mark that lost its canvas cannot pass as drawn above
    // the coins.
    auto sortOf = [](const RectTransform& rt) { return rt.canvas() ? rt.canvas()->sortOrder : -1; };
    const RectTransform& coin = *flow->startView->parentTextCoin->GetComponent<RectTransform>();
    for (engine::SceneObject* mark : {&flow->playView->seekerPointer->gameObject(), &flow->playView->seekerHearMark->gameObject()}) {
        // No match is running, so each mark is switched on by hand for the check and off again
        // afterwards.
        mark->SetActive(true);
        UiSystem::Of(t.world).Layout();
        EXPECT_GT(sortOf(*mark->GetComponent<RectTransform>()), sortOf(coin)) << mark->name();
        mark->SetActive(false);
    }
}

}  // namespace
