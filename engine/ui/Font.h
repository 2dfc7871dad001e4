#pragma once
// Font: a TrueType font (stb_truetype) with signed-distance glyph atlases baked on demand,
// one atlas per size bucket (16, 24, 32, 48, 64, 96 pixels; larger text scales the 96 atlas,
// which distance glyphs allow without blur). Glyphs are added to an atlas the first time they
// are drawn. The default font is DejaVu Sans Bold; see UiSystem::SetFontPath and the
// environment variable HIDESEEK_FONT. Main thread only (metrics are cached as they are read).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MathUtil.h"

namespace engine::render { class Texture; }

namespace engine::ui {

// Where a baked glyph sits in its atlas and how it stands on the baseline; pixels of the
// atlas's bake size.
struct GlyphInfo {
    Vec4 uv{0.0f};       // uMin, vMin, uMax, vMax (v up)
    Vec2 offset{0.0f};   // from the pen on the baseline to the quad's bottom-left (y up)
    Vec2 size{0.0f};     // quad size, including the distance margin
    float advance = 0.0f;
    bool valid = false;  // false for a codepoint that could not be baked (atlas full)
    bool baked = false;  // looked up already
};

class GlyphAtlas {
public:
    float bakeSize = 32.0f;  // pixels per em-height unit of the scale (ascent - descent)
    float spread = 4.0f;     // distance margin in bake pixels; value 0.5 is the glyph edge
    // RGBA8, the distance in every channel; row 0 at the bottom. Replaced when the atlas grows.
    std::shared_ptr<render::Texture> texture;

private:
    friend class Font;
    GlyphInfo ascii_[128];
    std::map<uint32_t, GlyphInfo> others_;
    std::vector<uint8_t> pixels_;  // one channel, row 0 at the top while packing
    int width_ = 1024, height_ = 0;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    bool full_ = false;
    bool dirty_ = false;
};

class Font {
public:
    // Loads a .ttf file; nullptr with the reason in *error when it cannot be read or parsed.
    static std::shared_ptr<Font> Load(const std::string& path, std::string* error = nullptr);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return path_; }

    // Metrics at a size in pixels (the distance from the highest ascender to the lowest
    // descender is the size).
    float Ascent(float size) const;    // above the baseline, positive
    float Descent(float size) const;   // below the baseline, negative
    float LineHeight(float size) const;  // ascent - descent + line gap
    // Width of one line of UTF-8 text (no line breaks handled) at the size.
    float MeasureLine(std::string_view utf8, float size) const;
    float Advance(uint32_t codepoint, float size) const;
    float Kerning(uint32_t a, uint32_t b, float size) const;

    // The atlas of the bucket that serves text of this pixel size.
    GlyphAtlas& AtlasFor(float pixelSize);
    // The glyph, baked into the atlas if it is not there yet. The texture is refreshed
    // (Texture::Apply) on the next Flush.
    const GlyphInfo& Glyph(GlyphAtlas& atlas, uint32_t codepoint);
    // Sends newly baked glyphs to the atlas textures (called before drawing).
    void Flush();

    // Decodes one UTF-8 codepoint at i and advances i (invalid bytes read as '?').
    static uint32_t NextCodepoint(std::string_view s, size_t& i);

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
    std::vector<std::unique_ptr<GlyphAtlas>> atlases_;
};

}  // namespace engine::ui
