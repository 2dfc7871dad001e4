#pragma once
// Colours are RGBA floats in [0, 1] (Vec4), in the display's colour space (no gamma step).
#include <cstdint>

#include "engine/core/MathUtil.h"

namespace engine::render {

using Color = Vec4;

namespace colors {
// 0xRRGGBB with alpha 1, e.g. Hex(0xff7f50).
constexpr Color Hex(uint32_t rgb, float alpha = 1.0f) {
    return Color(float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f, alpha);
}
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kRed{1, 0, 0, 1};
inline constexpr Color kGreen{0, 1, 0, 1};
inline constexpr Color kBlue{0, 0, 1, 1};
inline constexpr Color kYellow{1, 0.92f, 0.016f, 1};
inline constexpr Color kClear{0, 0, 0, 0};
}  // namespace colors

}  // namespace engine::render
