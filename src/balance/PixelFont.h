#pragma once
// PixelFont: a built-in 5 x 7 bitmap font (digits, capital letters and a few signs) for
// charts drawn without a GPU. Small letters draw as capitals; unknown characters as blanks.
//
//   DrawPixelText(image, 10, 20, "WIN RATE 85 %", 2, {0, 0, 0, 255});   // top-left at (10, 20)
#include <string_view>

#include "engine/render/Image.h"

// Pixels across one character cell at scale 1 (5 wide plus a 1 pixel gap), and its height.
inline constexpr int kPixelFontAdvance = 6;
inline constexpr int kPixelFontHeight = 7;

// (x, y) is the top-left corner in top-down pixel coordinates (y = 0 is the image's top row).
void DrawPixelText(engine::render::Image& image, int x, int y, std::string_view text, int scale, glm::u8vec4 colour);
inline int PixelTextWidth(std::string_view text, int scale) {
    return text.empty() ? 0 : (static_cast<int>(text.size()) * kPixelFontAdvance - 1) * scale;
}
