#pragma once
// ScreenKit: the small builders the game's screens share (a bright casual look: rounded white
// cards on a soft dim, chunky outlined titles, saturated buttons with a drop shadow, gold
// coin pills) and the screen-opened report line. For the game's screens (src/ui, src/replay).
//
// What it does not: own any screen or state; every builder returns the element it made and
// the caller keeps the references it needs.
//
//   Image& card = screenkit::Card(root, "Panel", {900, 1200});
//   screenkit::Title(card.rectTransform(), "Title", "LEVEL COMPLETE", {0.5f, 1}, {0, -120});
//   Button& next = screenkit::ButtonAt(card.rectTransform(), "BtnNext", "NEXT", palette::kGreen,
//                                      {0.5f, 0}, {0, 160});
//   screenkit::ReportScreen("WinView");
#include <string>

#include "engine/render/Color.h"
#include "engine/ui/ui.h"

namespace screenkit {

namespace palette {
inline constexpr engine::render::Color kPanel{0.12f, 0.14f, 0.22f, 0.88f};
inline constexpr engine::render::Color kDim{0.0f, 0.0f, 0.0f, 0.45f};
inline constexpr engine::render::Color kBlue{0.2f, 0.6f, 1.0f, 1.0f};
inline constexpr engine::render::Color kGreen{0.25f, 0.8f, 0.4f, 1.0f};
inline constexpr engine::render::Color kOrange{1.0f, 0.6f, 0.2f, 1.0f};
inline constexpr engine::render::Color kPurple{0.6f, 0.4f, 0.95f, 1.0f};
inline constexpr engine::render::Color kGold{1.0f, 0.82f, 0.2f, 1.0f};
// Cards, ink and accents of the bright look.
inline constexpr engine::render::Color kCard{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::render::Color kCardSoft{0.93f, 0.96f, 1.0f, 1.0f};
inline constexpr engine::render::Color kInk{0.16f, 0.2f, 0.36f, 1.0f};
inline constexpr engine::render::Color kInkSoft{0.42f, 0.48f, 0.64f, 1.0f};
inline constexpr engine::render::Color kRed{0.96f, 0.3f, 0.36f, 1.0f};
inline constexpr engine::render::Color kPink{1.0f, 0.45f, 0.62f, 1.0f};
inline constexpr engine::render::Color kSky{0.36f, 0.74f, 1.0f, 1.0f};
inline constexpr engine::render::Color kTeal{0.16f, 0.8f, 0.78f, 1.0f};
inline constexpr engine::render::Color kOutline{0.08f, 0.1f, 0.22f, 0.85f};
inline constexpr engine::render::Color kGlass{1.0f, 1.0f, 1.0f, 0.22f};
}  // namespace palette

// A full-screen element under parent (stretched over it).
engine::ui::RectTransform& FullScreen(engine::ui::RectTransform& parent, std::string name);
// A label anchored at (ax, ay) of the parent, placed at pos (canvas units).
engine::ui::Text& Label(engine::ui::RectTransform& parent, std::string name, std::string text, float size,
                        engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 box = {900, 140});
// A button anchored at anchor of the parent, placed at pos.
engine::ui::Button& ButtonAt(engine::ui::RectTransform& parent, std::string name, std::string label,
                             engine::render::Color color, engine::Vec2 anchor, engine::Vec2 pos,
                             engine::Vec2 size = {420, 150});
// The report line of a screen that opened ("screen" with its name).
void ReportScreen(const std::string& name);

// --- The bright look ---------------------------------------------------------------------
// A rounded white card (centred, size in canvas units) with a soft shadow; not a raycast
// target unless the caller makes it one.
engine::ui::Image& Card(engine::ui::RectTransform& parent, std::string name, engine::Vec2 size,
                        engine::render::Color color = palette::kCard);
// A rounded bar (pill) anchored at anchor, placed at pos; corner radius half its height.
engine::ui::Image& Pill(engine::ui::RectTransform& parent, std::string name, engine::render::Color color,
                        engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size);
// A shape image (icon) centred at pos of its anchor; not a raycast target.
engine::ui::Image& Icon(engine::ui::RectTransform& parent, std::string name, engine::ui::ImageShape shape,
                        engine::render::Color color, engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size);
// A big white title with a dark outline and a drop shadow.
engine::ui::Text& Title(engine::ui::RectTransform& parent, std::string name, std::string text, float size,
                        engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 box = {1000, 180});
// Dark text without an outline, for use on white cards.
engine::ui::Text& Ink(engine::ui::RectTransform& parent, std::string name, std::string text, float size,
                      engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 box = {800, 110});
// The frame of a result screen: a full-screen dim that catches touches meant for the level
// behind, a card ("Panel") a little below centre, and a ribbon with the title on its top edge.
struct ResultFrameDef {
    engine::render::Color dim;
    engine::Vec2 cardSize;
    engine::render::Color ribbonColor;
    float ribbonWidth;
    std::string title;
    float titleSize;
};
struct ResultFrame {
    engine::ui::RectTransform& root;  // "Screen", under the canvas
    engine::ui::RectTransform& card;
};
ResultFrame BuildResultFrame(engine::ui::Canvas& canvas, const ResultFrameDef& def);
// The label child ("Text") of a button made by ButtonAt / CreateButton.
engine::ui::Text* ButtonLabel(engine::ui::Button& button);
// A small "AD" badge on the top-right corner of a button (rewarded offers).
engine::ui::Image& AdBadge(engine::ui::Button& button);

}  // namespace screenkit
