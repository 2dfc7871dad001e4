#pragma once
// ScreenKit: the small builders the game's screens share (a plain, clean look: rounded
// panels, bold labels, bright buttons) and the screen-opened report line. Internal to src/ui.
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

}  // namespace screenkit
