/*
 * Builds the loop's canvases in code, each as a tree of images, texts and buttons. The builders
 * share one order: create the canvas, add the screen component to its object, create the children,
 * and store in the component's fields references to the parts that are needed later. Fixed
 * decoration is created and not stored. Siblings created later lie over earlier ones, so the order
 * of creation matters. Each builder switches its canvas off as its last step, so the caller
 * receives a complete but hidden screen.
 */
#include "loop2/ui/LoopScreens.h"

#include "engine/core/World.h"
#include "engine/ui/ui.h"
#include "loop2/ui/EndGameHud.h"
#include "loop2/ui/GameHud.h"
#include "loop2/ui/MenuHud.h"
#include "loop2/ui/UnitsHolderHud.h"

namespace Game::UI {

namespace ui = engine::ui;
using engine::render::Color;
using engine::render::colors::Hex;

namespace {

// Shared translucent dark backing, at 55 percent alpha, for the menu's banner and panel, the clock
// disc, the coin box and the unit slots.
constexpr Color kPanel{0.08f, 0.1f, 0.16f, 0.55f};

// Places a text by one anchor and an offset from it: with anchor {0.5, 1} a negative y moves it
// down from the top edge. Outline and shadow follow the font size, so at size 130 the outline is
// 7.8 wide and the shadow drops by 7.8. Callers keep the returned reference only for texts that
// are needed later.
ui::Text& Label(ui::RectTransform& parent, const char* name, const std::string& text, float size, Color color,
                engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 box = {900.0f, 140.0f}) {
    ui::Text& t = ui::CreateText(parent, name, text, size, color);
    t.rectTransform().SetAnchor(anchor);
    t.rectTransform().anchoredPosition = position;
    t.rectTransform().SetSize(box);
    t.outlineWidth = size * 0.06f;
    t.outlineColor = {0.05f, 0.06f, 0.12f, 0.9f};
    t.shadowOffset = {0.0f, -size * 0.06f};
    return t;
}

// Finds the caption in the button's child object named "Text". Neither lookup is checked, so the
// button must have that child with a text component on it.
ui::Text& ButtonLabel(ui::Button& button) {
    return *button.transform().Find("Text")->gameObject().GetComponent<ui::Text>();
}

// Lets the toolkit create the button, then places and restyles it. The caption already exists by
// then, which is why its font and outline are set through ButtonLabel and not passed in.
ui::Button& BigButton(ui::RectTransform& parent, const char* name, const std::string& text, Color color,
                      engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    ui::Button& b = ui::CreateButton(parent, name, text, color);
    auto& rt = *b.gameObject().GetComponent<ui::RectTransform>();
    rt.SetAnchor(anchor);
    rt.anchoredPosition = position;
    rt.SetSize(size);
    // The image styling is skipped when the button's object has no image, while the rectangle
    // above is required.
    if (auto* image = b.gameObject().GetComponent<ui::Image>()) {
        image->cornerRadius = 48.0f;
        image->shadowOffset = {0.0f, -12.0f};
        image->outlineWidth = 6.0f;
        image->outlineColor = {1.0f, 1.0f, 1.0f, 0.85f};
    }
    ui::Text& label = ButtonLabel(b);
    label.fontSize = 76.0f;
    label.outlineWidth = 4.0f;
    label.outlineColor = {0.0f, 0.0f, 0.0f, 0.35f};
    return b;
}

}  // namespace

// The title and level name hang from the top edge and the role buttons are held to the bottom
// edge, so a taller screen only widens the space between the two groups.
MenuHud& CreateMenuHud(engine::World& world, const LoopLook& look) {
    ui::Canvas& canvas = ui::CreateCanvas(world, "MenuHud", 20);
    ui::RectTransform& screen = canvas.rectTransform();
    MenuHud& menu = canvas.gameObject().AddComponent<MenuHud>();

    ui::Image& banner = ui::CreateImage(screen, "Banner", kPanel, ui::ImageShape::RoundedRectangle);
    banner.rectTransform().SetAnchor({0.5f, 1.0f});
    banner.rectTransform().anchoredPosition = {0.0f, -300.0f};
    banner.rectTransform().SetSize({900.0f, 330.0f});
    banner.cornerRadius = 60.0f;
    Label(screen, "TxtTitle", look.title, 130.0f, Hex(0xffffff), {0.5f, 1.0f}, {0.0f, -250.0f}, {1000.0f, 170.0f});
    // Starts empty; the stored reference is the way to write the level's name into it later.
    ui::Text& level = Label(screen, "TxtLevelName", "", 66.0f, look.accent, {0.5f, 1.0f}, {0.0f, -390.0f});
    menu.TxtLevelName = engine::Ref<ui::Text>(&level);

    ui::Image& panel = ui::CreateImage(screen, "Panel", kPanel, ui::ImageShape::RoundedRectangle);
    panel.rectTransform().SetAnchor({0.5f, 0.0f});
    panel.rectTransform().anchoredPosition = {0.0f, 360.0f};
    panel.rectTransform().SetSize({960.0f, 430.0f});
    panel.cornerRadius = 60.0f;
    Label(screen, "TxtChoose", "Choose your role", 54.0f, Hex(0xffffff), {0.5f, 0.0f}, {0.0f, 500.0f});
    // The two buttons are 400 wide with their positions 440 apart, which leaves a gap of 40
    // between them.
    menu.BtnHide = engine::Ref<ui::Button>(
        &BigButton(screen, "BtnHide", "HIDE", look.hideColor, {0.5f, 0.0f}, {-220.0f, 320.0f}, {400.0f, 180.0f}));
    menu.BtnSeek = engine::Ref<ui::Button>(
        &BigButton(screen, "BtnSeek", "SEEK", look.seekColor, {0.5f, 0.0f}, {220.0f, 320.0f}, {400.0f, 180.0f}));
    canvas.gameObject().SetActive(false);
    return menu;
}

// Children are parented either to the screen or to a small group such as the coin box; those in a
// group move with it, the others carry their own anchor and offset.
GameHud& CreateGameHud(engine::World& world, const LoopLook& look) {
    ui::Canvas& canvas = ui::CreateCanvas(world, "GameHud", 10);
    ui::RectTransform& screen = canvas.rectTransform();
    GameHud& hud = canvas.gameObject().AddComponent<GameHud>();
    // The component gets the whole colour set because the clock changes colour near the end of a
    // match; the ring and the time text below start with the regular one.
    hud._colors = look.clock;

    // The stick covers the screen under everything else.
    ui::Joystick& stick = ui::CreateJoystick(screen, "Joystick");
    hud.Joystick = engine::Ref<ui::Joystick>(&stick);
    // At rest the stick waits low on the screen, out of the way of the player's unit.
    if (stick.background) {
        stick.background->SetAnchor({0.5f, 0.0f});
        stick.background->anchoredPosition = {0.0f, 330.0f};
        stick.background->SetSize({300.0f, 300.0f});
        // Only the alpha is changed, so the base keeps its own colour and stays fainter than the
        // handle, 0.16 against 0.75.
        if (auto* base = stick.background->gameObject().GetComponent<ui::Image>()) base->color.a = 0.16f;
    }
    if (stick.handle) {
        stick.handle->SetSize({130.0f, 130.0f});
        if (auto* knob = stick.handle->gameObject().GetComponent<ui::Image>()) knob->color.a = 0.75f;
    }

    // Match clock: a ring that empties, the time inside it.
    ui::RectTransform& clock = ui::CreateElement(screen, "TimeLeft");
    clock.SetAnchor({0.5f, 1.0f});
    clock.anchoredPosition = {0.0f, -160.0f};
    clock.SetSize({210.0f, 210.0f});
    // The disc and the ring both stretch over the clock element, so its 210 by 210 size sets the
    // size of both.
    ui::Image& disc = ui::CreateImage(clock, "Back", kPanel, ui::ImageShape::Circle);
    disc.rectTransform().Stretch();
    ui::Image& ring = ui::CreateImage(clock, "ImgTimeLeft", look.clock.regular, ui::ImageShape::Circle);
    ring.rectTransform().Stretch();
    // The thickness turns the circle into a band, and the radial fill from the top lets the
    // visible arc shrink with the time left.
    ring.ringThickness = 20.0f;
    ring.type = ui::ImageType::Filled;
    ring.fillMethod = ui::FillMethod::Radial360;
    ring.fillOrigin = static_cast<int>(ui::FillOrigin::RadialTop);
    hud._imgTimeLeft = engine::Ref<ui::Image>(&ring);
    // This text is a child of the screen and not of the clock element, so it repeats the clock's
    // anchor and its offset of -160. Move both together or the time leaves the ring.
    ui::Text& time = Label(screen, "TxtTimeLeft", "0:30", 64.0f, look.clock.regular, {0.5f, 1.0f}, {0.0f, -160.0f},
                           {200.0f, 100.0f});
    hud._txtTimeLeft = engine::Ref<ui::Text>(&time);

    // Coins.
    ui::Image& coins = ui::CreateImage(screen, "Coins", kPanel, ui::ImageShape::RoundedRectangle);
    coins.rectTransform().SetAnchor({0.0f, 1.0f});
    coins.rectTransform().anchoredPosition = {190.0f, -160.0f};
    coins.rectTransform().SetSize({280.0f, 110.0f});
    // Half of the box's height of 110, which makes its short ends semicircles.
    coins.cornerRadius = 55.0f;
    ui::Image& coinIcon = ui::CreateImage(coins.rectTransform(), "Icon", Hex(0xffc400), ui::ImageShape::Coin);
    coinIcon.rectTransform().SetAnchor({0.0f, 0.5f});
    coinIcon.rectTransform().anchoredPosition = {60.0f, 0.0f};
    coinIcon.rectTransform().SetSize({80.0f, 80.0f});
    // Shifted 35 to the right of the box's centre to make room for the icon at the left end.
    ui::Text& count = Label(coins.rectTransform(), "TxtCoins", "0", 62.0f, Hex(0xffffff), {0.5f, 0.5f}, {35.0f, 0.0f},
                            {170.0f, 100.0f});
    hud._txtCoins = engine::Ref<ui::Text>(&count);

    // Start countdown. The caption hangs from the top, under the caught-units row, so the
    // row never covers it whatever the screen's height and safe area.
    ui::Text& caption = Label(screen, "TxtTimeToHideLabel", "Time to Hide", 84.0f, Hex(0xffffff), {0.5f, 1.0f},
                              {0.0f, -450.0f});
    hud._txtTimeToHideLabel = engine::Ref<ui::Text>(&caption);
    // Anchored to the centre while the caption is anchored to the top, so the distance between the
    // two varies with the screen's height.
    ui::Text& number = Label(screen, "TxtTimeToHide", "3", 220.0f, look.accent, {0.5f, 0.5f}, {0.0f, 250.0f},
                             {400.0f, 260.0f});
    hud._txtTimeToHide = engine::Ref<ui::Text>(&number);

    // Seeker indicator: an arrow drawn pointing up, turned toward the seeker.
    ui::Image& arrow = ui::CreateImage(screen, "RadarIcon", look.seekColor, ui::ImageShape::Arrow);
    // Neither anchor nor position is set here, because RadarHudMediator places the arrow in screen
    // pixels and turns it on each tick that shows it.
    arrow.rectTransform().SetSize({110.0f, 110.0f});
    arrow.outlineWidth = 6.0f;
    arrow.outlineColor = {1.0f, 1.0f, 1.0f, 0.9f};
    // The arrow can lie over the stick, so it must not take touches meant for the stick.
    arrow.raycastTarget = false;
    // Hidden separately from the canvas, so that showing the screen does not show the arrow before
    // the mediator has found the seeker out of view.
    arrow.gameObject().SetActive(false);
    hud.TrRadarIcon = engine::Ref<ui::RectTransform>(&arrow.rectTransform());

    canvas.gameObject().SetActive(false);
    return hud;
}

// Each slot is a circle holding a green and a yellow marker at the same place. Both are appended
// in the same pass, so index i means the same slot in both lists, and each marker's parent is its
// slot; UnitsHolderHud relies on both facts.
UnitsHolderHud& CreateUnitsHolderHud(engine::World& world, const LoopLook& look, int slots) {
    ui::Canvas& canvas = ui::CreateCanvas(world, "UnitsHolderHud", 11);
    ui::RectTransform& screen = canvas.rectTransform();
    UnitsHolderHud& holders = canvas.gameObject().AddComponent<UnitsHolderHud>();
    // Slots are 92 wide, so this step leaves 20 between neighbours.
    constexpr float kStep = 112.0f;
    for (int i = 0; i < slots; ++i) {
        ui::Image& slot = ui::CreateImage(screen, ("Slot" + std::to_string(i)).c_str(), kPanel, ui::ImageShape::Circle);
        slot.rectTransform().SetAnchor({0.5f, 1.0f});
        // Centres the row: six slots run from -280 to 280, five from -224 to 224 with the third at
        // 0. The centring counts all created slots, including those that SwitchToMode later hides.
        slot.rectTransform().anchoredPosition = {(static_cast<float>(i) - (slots - 1) * 0.5f) * kStep, -330.0f};
        slot.rectTransform().SetSize({92.0f, 92.0f});
        slot.outlineWidth = 4.0f;
        slot.outlineColor = {1.0f, 1.0f, 1.0f, 0.6f};
        slot.raycastTarget = false;
        ui::Image& green = ui::CreateImage(slot.rectTransform(), "Green", Hex(0x4cd964), ui::ImageShape::Circle);
        green.rectTransform().SetSize({66.0f, 66.0f});
        green.raycastTarget = false;
        ui::Image& yellow = ui::CreateImage(slot.rectTransform(), "Yellow", look.accent, ui::ImageShape::Circle);
        yellow.rectTransform().SetSize({66.0f, 66.0f});
        yellow.raycastTarget = false;
        holders._greenHolders.emplace_back(&green);
        holders._yellowHolders.emplace_back(&yellow);
        // Both markers start hidden; SetCount later turns on those of the current mode.
        green.gameObject().SetActive(false);
        yellow.gameObject().SetActive(false);
    }
    ui::Text& oneLeft = Label(screen, "TxtOnlyOneLeft", "ONLY ONE LEFT!", 56.0f, look.accent, {0.5f, 1.0f},
                              {0.0f, -430.0f});
    oneLeft.gameObject().SetActive(false);
    holders._txtOnlyOneLeft = engine::Ref<ui::Text>(&oneLeft);
    canvas.gameObject().SetActive(false);
    return holders;
}

// The dim layer comes first so that it lies behind the panel. The title and button are children of
// the screen, not of the panel, so moving or hiding the panel does not take them along.
EndGameHud& CreateEndGameHud(engine::World& world, const LoopLook& look) {
    ui::Canvas& canvas = ui::CreateCanvas(world, "EndGameHud", 30);
    ui::RectTransform& screen = canvas.rectTransform();
    EndGameHud& end = canvas.gameObject().AddComponent<EndGameHud>();
    ui::Image& dim = ui::CreateImage(screen, "Dim", {0.02f, 0.03f, 0.08f, 0.5f});
    dim.rectTransform().Stretch();
    ui::Image& panel = ui::CreateImage(screen, "Panel", Hex(0x1f2a44), ui::ImageShape::RoundedRectangle);
    panel.rectTransform().SetSize({880.0f, 700.0f});
    panel.shadowOffset = {0.0f, -18.0f};
    panel.cornerRadius = 70.0f;
    panel.outlineWidth = 8.0f;
    panel.outlineColor = look.accent;
    ui::Text& title = Label(screen, "TxtTitle", "YOU WIN!", 130.0f, look.accent, {0.5f, 0.5f}, {0.0f, 150.0f},
                            {860.0f, 180.0f});
    end.TxtTitle = engine::Ref<ui::Text>(&title);
    ui::Button& button = BigButton(screen, "BtnRestart", "NEXT", look.hideColor, {0.5f, 0.5f}, {0.0f, -130.0f},
                                   {560.0f, 190.0f});
    end.BtnRestart = engine::Ref<ui::Button>(&button);
    // The title and this caption start with the wording for a win; both are stored so that other
    // wording can be set.
    end.TxtRestartLabel = engine::Ref<ui::Text>(&ButtonLabel(button));
    canvas.gameObject().SetActive(false);
    return end;
}

}  // namespace Game::UI
