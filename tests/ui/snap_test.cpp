// PanelSnapPoint: where its target lies and how it moves the element between its places.
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/ui/ui.h"
#include "ui/PanelSnapPoint.h"

namespace {

using engine::Vec2;

// Checks PanelSnapPoint on a single panel placed at (30, -40). A snap point records the panel's
// position when it is constructed, so the fixture places the panel before any test builds one.
// Moves play out as the world runs, while resets take effect at once.
struct SnapTest : ::testing::Test {
    SnapTest() {
        t.world.MakeCurrent();
        panel = &engine::ui::CreateElement(engine::ui::CreateCanvas(t.world, "Screen").rectTransform(), "Panel");
        panel->anchoredPosition = {30, -40};
    }
    TestWorld t;
    engine::ui::RectTransform* panel = nullptr;
};

TEST_F(SnapTest, TheTargetIsAnOffsetFromThePanelOrTheGivenPlaceItself) {
    // With false the numbers are added to the start: 30 + 0 and -40 + 200 give (30, 160).
    PanelSnapPoint offset(*panel, 0, 200, false);
    EXPECT_EQ(offset.initializedPosition, Vec2(30, -40));
    EXPECT_EQ(offset.targetPosition, Vec2(30, 160));
    PanelSnapPoint place(*panel, 5, 6, true);
    EXPECT_EQ(place.targetPosition, Vec2(5, 6));
}

TEST_F(SnapTest, MovesBetweenItsPlacesStartingFromTheOtherOneWhenAskedTo) {
    PanelSnapPoint snap(*panel, 0, 200, false);
    snap.MoveToInitializedPosition(0.2f, true);
    EXPECT_EQ(panel->anchoredPosition, Vec2(30, 160)) << "reset to the target first";
    t.RunFor(0.1);
    EXPECT_GT(panel->anchoredPosition.y, -40.0f);
    EXPECT_LT(panel->anchoredPosition.y, 160.0f);
    // 0.25 seconds in total, past the 0.2 second move.
    t.RunFor(0.15);
    EXPECT_EQ(panel->anchoredPosition, Vec2(30, -40));

    // Moving the panel by hand does not alter the recorded places.
    panel->anchoredPosition = {0, 0};
    snap.MoveToTargetPosition(0.2f, false);
    t.RunFor(0.25);
    EXPECT_EQ(panel->anchoredPosition, Vec2(30, 160));
    snap.ResetToInitializedPosition();
    EXPECT_EQ(panel->anchoredPosition, Vec2(30, -40));
}

TEST_F(SnapTest, AGoneElementMakesEveryMoveANoOp) {
    PanelSnapPoint snap(*panel, 0, 200, false);
    t.world.Destroy(panel->gameObject());
    t.Step();
    EXPECT_FALSE(snap.MoveToTargetPosition(0.2f, true).IsActive());
    // Passing here means returning without touching the destroyed panel.
    snap.ResetToInitializedPosition();
}

}  // namespace
