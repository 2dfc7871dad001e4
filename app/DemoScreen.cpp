/*
 * Builds a fixed picture of a match display under one canvas: the texts, the bar's fill and the
 * colours are constants, and no handler is attached to the buttons or the joystick here. The
 * helpers create an element and pass it to Place, which positions it relative to an anchor in its
 * parent. Anchors run from 0 to 1 with y = 1 at the top, so the top row uses negative y offsets.
 */
#include "DemoScreen.h"

#include "engine/render/Color.h"
#include "engine/ui/ui.h"

using namespace engine;
using namespace engine::ui;
using render::colors::Hex;

namespace {

RectTransform& Place(RectTransform& rt, Vec2 anchor, Vec2 position, Vec2 size) {
    rt.SetAnchor(anchor);
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

Image& Pill(RectTransform& root, const char* name, const char* text, Vec2 anchor, Vec2 position, Vec2 size) {
    Image& pill = CreateImage(root, name, Hex(0x2b2d42, 0.75f), ImageShape::RoundedRectangle);
    Place(pill.rectTransform(), anchor, position, size);
    // Half the height makes the ends semicircles: a pill 110 high gets a radius of 55.
    pill.cornerRadius = size.y / 2;
    Text& label = CreateText(pill.rectTransform(), std::string(name) + "Text", text, 60);
    Place(label.rectTransform(), {0.5f, 0.5f}, {0, 0}, size);
    label.outlineWidth = 4;
    label.outlineColor = Hex(0x000000, 0.5f);
    return pill;
}

void ModeButton(RectTransform& root, const char* name, const char* label, uint32_t colour, float x) {
    Button& b = CreateButton(root, name, label, Hex(colour));
    Place(*b.gameObject().GetComponent<RectTransform>(), {0.5f, 0.42f}, {x, 120}, {380, 150});
}

}  // namespace

void BuildDemoScreen(World& world) {
    Canvas& canvas = CreateCanvas(world, "DemoView");
    RectTransform& root = canvas.rectTransform();

    Pill(root, "LevelPill", "LEVEL 1", {0.5f, 1}, {0, -110}, {380, 110});
    // The leading spaces shift the number to the right, away from the coin at the pill's left
    // edge.
    Image& coins = Pill(root, "CoinPill", "   250", {1, 1}, {-200, -110}, {300, 110});
    Image& coin = CreateImage(coins.rectTransform(), "Coin", Hex(0xffc83d), ImageShape::Coin);
    Place(coin.rectTransform(), {0, 0.5f}, {58, 0}, {86, 86});

    Image& track = CreateImage(root, "TimeTrack", Hex(0x1d1f33, 0.55f), ImageShape::RoundedRectangle);
    Place(track.rectTransform(), {0.5f, 1}, {0, -260}, {760, 64});
    track.cornerRadius = 32;
    track.outlineWidth = 5;
    track.outlineColor = Hex(0xffffff, 0.9f);
    Image& fill = CreateImage(track.rectTransform(), "TimeFill", Hex(0x5ee35e), ImageShape::RoundedRectangle);
    // An inset of 8 on each side leaves 48 of the track's 64 in height, so a radius of 24 keeps
    // the ends as round as the track's.
    fill.rectTransform().Stretch(8, 8, 8, 8);
    fill.cornerRadius = 24;
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillAmount = 0.7f;
    Text& clock = CreateText(root, "TextTime", "0:21", 72);
    Place(clock.rectTransform(), {0.5f, 1}, {0, -360}, {400, 100});
    clock.outlineWidth = 5;
    clock.outlineColor = Hex(0x1d1f33, 0.8f);

    // Offsets of -220 and 220 with a width of 380 leave a gap of 60 between the buttons.
    ModeButton(root, "BtnHide", "HIDE", 0x3ecf6e, -220);
    ModeButton(root, "BtnSeek", "SEEK", 0xff6b4a, 220);
    // The joystick takes the lower part of the screen, under the buttons.
    Joystick& stick = CreateJoystick(root, "Joystick");
    RectTransform& area = *stick.gameObject().GetComponent<RectTransform>();
    // The anchors span the full width and the lowest 38% of the height; a zero sizeDelta adds
    // nothing to that, so the area follows the screen size.
    area.SetAnchors({0, 0}, {1, 0.38f});
    area.sizeDelta = {0, 0};
}
