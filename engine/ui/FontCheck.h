#pragma once
// CheckFontTables: whether a TrueType file is sound enough for the glyph reader (every table
// it reads lies inside the file, every offset and count inside its table, every glyph outline
// inside its glyph). Glyph readers trust these offsets, so a damaged or hostile font would
// read past the file; check before use.
//   std::string why = engine::ui::CheckFontTables(bytes.data(), bytes.size());
//   if (!why.empty()) { /* refuse the font: why says which table is bad */ }
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::ui {

// "" when the font is sound; otherwise what is wrong ("table glyf: glyph 12 ends past its data").
std::string CheckFontTables(const uint8_t* data, size_t size);

}  // namespace engine::ui
