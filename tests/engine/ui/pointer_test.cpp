// Hit testing ("is the pointer over a control") and the routing of presses, drags and
// releases from engine::input to buttons, input fields and the joystick.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"

using namespace engine;
using namespace engine::ui;
using engine::input::Key;

namespace {

// A button in the middle of the screen with a full-screen panel in a group on top of it.
struct ButtonUnderPanel : UiFixture {
    // Members initialise in declaration order, so the panel is created after the button and, as
    // the later sibling under root, lies on top of it.
    Button& button = CreateButton(root, "Button", "OK");
    Image& panel = CreateImage(root, "Panel", {0, 0, 0, 0.5f});
    CanvasGroup& group = panel.gameObject().AddComponent<CanvasGroup>();
    int clicks = 0;
    const Vec2 centre{540, 960};

    ButtonUnderPanel() {
        panel.rectTransform().Stretch();
        // Counts into the fixture itself, so the tests below can read or reset clicks between
        // presses.
        button.onClick.AddListener([this] { ++clicks; });
        ui.Layout();
    }
};

}  // namespace

TEST_F(ButtonUnderPanel, GroupsThatBlockRaycastsDecideWhatThePointerReaches) {
    struct Case {
        const char* name;
        bool panelActive, blocksRaycasts, buttonGroupInteractable;
        // True in all four rows: a blocking panel or a disabled button still counts as a control
        // under the pointer, so only clicked tells the rows apart.
        bool over;   // IsPointerOverControl at the centre
        bool clicked;
    };
    const Case cases[] = {
        {"a panel that blocks raycasts catches the press", true, true, true, true, false},
        {"a panel that lets raycasts through is skipped", true, false, true, true, true},
        {"an inactive panel is skipped", false, true, true, true, true},
        {"a non-interactable group swallows the press", false, true, false, true, false},
    };
    // Each row sets both groups and the panel's active state again, so no row depends on the one
    // before it.
    CanvasGroup& buttonGroup = button.gameObject().AddComponent<CanvasGroup>();
    for (const Case& k : cases) {
        panel.gameObject().SetActive(k.panelActive);
        group.blocksRaycasts = k.blocksRaycasts;
        buttonGroup.interactable = k.buttonGroupInteractable;
        clicks = 0;
        ui.Layout();
        EXPECT_EQ(ui.IsPointerOverControl(centre), k.over) << k.name;
        Tap(centre);
        EXPECT_EQ(clicks == 1, k.clicked) << k.name;
    }
    // The full-screen panel would otherwise cover the corner too. Hiding it here keeps the check
    // independent of the last row of the table.
    panel.gameObject().SetActive(false);
    ui.Layout();
    EXPECT_FALSE(ui.IsPointerOverControl({20, 20})) << "nothing under a bare corner";
}

TEST_F(ButtonUnderPanel, ARaycastFindsTheTopmostTargetAcrossCanvases) {
    // With the panel letting rays through, only the button and the cover compete for the hit.
    group.blocksRaycasts = false;
    Canvas& dialog = CreateCanvas(t.world, "Dialog", 10);
    Image& cover = CreateImage(dialog.rectTransform(), "Cover", {1, 1, 1, 1});
    // The cover reaches 50 units either side of the centre, so the probe 150 to the right misses
    // it and lands on the button.
    cover.rectTransform().sizeDelta = {100, 100};
    ui.Layout();
    EXPECT_EQ(ui.Raycast(centre), &cover.rectTransform());
    EXPECT_EQ(ui.Raycast(centre + Vec2(150, 0)), &button.gameObject().GetComponent<Image>()->rectTransform());
    // No Layout follows, so the raycast has to read this flag at the time of the call.
    cover.raycastTarget = false;
    EXPECT_EQ(ui.Raycast(centre)->gameObject().name(), "Button");
    // A turned element is hit inside its own rectangle, not its bounding box.
    cover.raycastTarget = true;
    // The turned square has its corners on the axes, about 70.7 from the centre. The offset (45,
    // 45) lies 63.6 along a diagonal, past the 50 to the edge though inside the bounding box; (60,
    // 0) becomes about 42.4 on both local axes and is a hit.
    cover.rectTransform().SetRotation(45);
    ui.Layout();
    EXPECT_EQ(ui.Raycast(centre + Vec2(45, 45))->gameObject().name(), "Button");
    EXPECT_EQ(ui.Raycast(centre + Vec2(60, 0)), &cover.rectTransform());
}

TEST_F(ButtonUnderPanel, AClickNeedsThePressAndTheReleaseOnTheButton) {
    group.blocksRaycasts = false;
    int second = 0;
    int id = button.onClick.AddListener([&] { ++second; });
    Image& img = *button.gameObject().GetComponent<Image>();
    // Taken before the press, as the baseline for the pressed look.
    const float width = button.gameObject().GetComponent<RectTransform>()->ScreenBounds().size.x;

    Press(centre);
    EXPECT_TRUE(button.isPressed());
    EXPECT_LT(button.gameObject().GetComponent<RectTransform>()->ScreenBounds().size.x, width) << "pressed look shrinks";
    EXPECT_LT(img.EffectiveColor().r, img.color.r) << "pressed look tints";
    Release(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(second, 1) << "every listener runs";
    EXPECT_FALSE(button.isPressed());

    // Removes only the second listener; the fixture's own counter stays attached. From here clicks
    // is never reset, so it must hold at 1 through every failed attempt below.
    button.onClick.RemoveListener(id);
    Press(centre);
    Drag({20, 20});
    Release({20, 20});
    EXPECT_EQ(clicks, 1) << "released away from the button";
    Press({20, 20});
    Drag(centre);
    Release(centre);
    EXPECT_EQ(clicks, 1) << "pressed away from the button";
    button.interactable = false;
    Tap(centre);
    EXPECT_EQ(clicks, 1) << "not interactable";
    EXPECT_EQ(second, 1);
}

TEST_F(UiFixture, JoystickDeflectionFollowsTheDragAndCapsAtItsScale) {
    // Half-size window: canvas units are half a pixel, so the 340-unit base has a radius of
    // 85 pixels.
    SetScreen({540, 960});
    Joystick& stick = CreateJoystick(root, "Joystick");
    ui.Layout();
    const float radius = 85.0f;
    const Vec2 start{200, 300};
    struct Case {
        const char* name;
        Vec2 drag;  // in base radii
        // The drag times 3.5, with its length capped at 3.5: half a radius gives 1.75, while (-2,
        // -2) is 2.83 radii long and is cut to about -2.47 on both axes.
        Vec2 value;
    };
    const Case cases[] = {
        {"dead centre", {0, 0}, {0, 0}},
        {"half to the right", {0.5f, 0}, {1.75f, 0}},
        {"full up", {0, 1}, {0, 3.5f}},
        {"twice the range down-left clamps at the scale", {-2, -2}, {-3.5f / std::sqrt(2.0f), -3.5f / std::sqrt(2.0f)}},
    };
    for (const Case& k : cases) {
        Press(start);
        EXPECT_TRUE(stick.touched()) << k.name;
        Drag(start + k.drag * radius);
        EXPECT_NEAR(stick.Horizontal(), k.value.x, 1e-3f) << k.name;
        EXPECT_NEAR(stick.Vertical(), k.value.y, 1e-3f) << k.name;
        // The small allowance covers float rounding when the direction is clamped.
        EXPECT_LE(glm::length(stick.Direction()), stick.deflectionScale + 1e-4f) << k.name;
        // The base jumped under the finger and the knob follows, inside the base.
        ui.Layout();
        EXPECT_NEAR(glm::distance(stick.background->screenPosition(), start), 0.0f, 0.01f) << k.name;
        Vec2 knobOffset = stick.handle->screenPosition() - start;
        // The knob stops at the rim: half a radius puts it 42.5 pixels out, and the 2.83-radius
        // drag leaves it at 85.
        EXPECT_NEAR(glm::length(knobOffset), std::min(glm::length(k.drag), 1.0f) * radius, 0.01f) << k.name;
        Release(start + k.drag * radius);
        EXPECT_FALSE(stick.touched()) << k.name;
        EXPECT_EQ(stick.Direction(), Vec2(0.0f)) << k.name;
    }
}

TEST_F(UiFixture, JoystickLetsGoWhenItsScreenIsHiddenMidDrag) {
    Joystick& stick = CreateJoystick(root, "Joystick");
    ui.Layout();
    Press({500, 500});
    Drag({700, 500});
    // The 200-pixel drag goes past the 170-pixel base radius, so the stick is at full deflection.
    // Without this the zero checked below would prove nothing.
    ASSERT_GT(stick.Horizontal(), 3.0f);
    // No frame runs before the checks, so hiding the object must itself reset the stick.
    stick.gameObject().SetActive(false);
    EXPECT_FALSE(stick.touched());
    EXPECT_EQ(stick.Horizontal(), 0.0f);
    stick.gameObject().SetActive(true);
    // The pointer was never released, so this is still the old drag; the stick needs a fresh press
    // to be touched again.
    Drag({700, 700});
    EXPECT_FALSE(stick.touched()) << "the old press does not come back";
}

TEST_F(UiFixture, AnIntegerInputFieldTakesDigitsAndReportsTheEndOfTheEdit) {
    InputField& field = CreateInputField(root, "Level", "level");
    field.contentType = ContentType::IntegerNumber;
    std::vector<std::string> ended;
    field.onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    ui.Layout();
    // Key down and key up get a frame each, so successive keys arrive as separate presses.
    auto type = [&](Key k) {
        input.KeyDown(k);
        Frame();
        input.KeyUp(k);
        Frame();
    };

    Tap({540, 960});
    ASSERT_TRUE(field.isFocused());
    // The text goes 4, 42, 427 and back to 42: the letter and the space are dropped, and Backspace
    // removes the 7.
    for (Key k : {Key::Num4, Key::A, Key::Num2, Key::Space, Key::Num7, Key::Backspace}) type(k);
    EXPECT_EQ(field.text(), "42");
    EXPECT_FALSE(field.placeholder->enabled());
    type(Key::Enter);
    EXPECT_FALSE(field.isFocused());
    // Comparing the whole list also proves that the edit was reported exactly once.
    ASSERT_EQ(ended, std::vector<std::string>{"42"});
    EXPECT_EQ(field.textComponent->text, "42");

    // A press elsewhere also ends the edit.
    Tap({540, 960});
    // Focusing again keeps the old text and appends to it, so 42 becomes 421.
    type(Key::Num1);
    Tap({20, 20});
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended.back(), "421");
    type(Key::Num9);
    EXPECT_EQ(field.text(), "421") << "keys do not reach an unfocused field";
    // Text set from code passes through the same digit filter as typed keys.
    field.SetText("12ab3");
    EXPECT_EQ(field.text(), "123");
}
