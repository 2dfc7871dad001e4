/*
 * Loads a TrueType file, answers questions about text size, and bakes glyphs into distance-field
 * atlases when they are first asked for. Load checks the file's tables before stb_truetype reads
 * them; the metrics then come from font units multiplied by a scale. For drawing, AtlasFor picks
 * the page for a pixel size, Glyph bakes into that page and marks it dirty, and Flush must run
 * before drawing so that the new pixels reach the texture.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/FontCheck.h"

namespace engine::ui {

namespace {
// Ascending order matters: AtlasFor takes the first bucket that is large enough.
constexpr float kBuckets[] = {16, 24, 32, 48, 64, 96};
}

struct Font::Impl {
    // stb_truetype keeps a pointer into these bytes in info, so they must stay in place and
    // unchanged while the font lives.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  // font units
    // Looking glyphs up in the font's tables is slow; labels are mostly ASCII, so advances and
    // kerning pairs of the first 128 codepoints are kept once read (font units).
    static constexpr int kCached = 128;
    // Zero is an ordinary kerning value, so an entry not read yet needs a marker of its own.
    static constexpr int16_t kUnknown = INT16_MIN;
    int16_t advance[kCached];
    std::vector<int16_t> kern = std::vector<int16_t>(kCached * kCached, kUnknown);

    Impl() { std::fill(std::begin(advance), std::end(advance), kUnknown); }
    // Pixels per font unit. With ascent 1900 and descent -500, size 48 gives 48 / 2400 = 0.02.
    // CheckFontTables has refused fonts whose ascent is not above the descent, so the divisor is
    // positive.
    float Scale(float size) const { return size / static_cast<float>(ascent - descent); }
    // The glyph of a codepoint; the font's "missing" glyph 0 when its map names one it lacks.
    int GlyphIndex(uint32_t cp) const {
        const int g = cp > 0x10ffff ? 0 : stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        return g < 0 || g >= info.numGlyphs ? 0 : g;
    }
    int AdvanceUnits(uint32_t cp) {
        if (cp < kCached && advance[cp] != kUnknown) return advance[cp];
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, GlyphIndex(cp), &adv, &lsb);
        if (cp < kCached) advance[cp] = static_cast<int16_t>(adv);
        return adv;
    }
    int KernUnits(uint32_t a, uint32_t b) {
        if (a < kCached && b < kCached) {
            // The table is flat, one row per left-hand glyph: the pair 65, 86 is entry 65 * 128 +
            // 86 = 8406.
            int16_t& k = kern[a * kCached + b];
            if (k == kUnknown) k = static_cast<int16_t>(stbtt_GetGlyphKernAdvance(&info, GlyphIndex(a), GlyphIndex(b)));
            return k;
        }
        return stbtt_GetGlyphKernAdvance(&info, GlyphIndex(a), GlyphIndex(b));
    }
};

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<Font> {
        if (error) *error = why;
        return nullptr;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open font file \"" + path + "\"");
    // The constructor is private, so std::make_shared cannot call it.
    std::shared_ptr<Font> font(new Font());
    font->impl_ = std::make_unique<Impl>();
    font->path_ = path;
    auto& d = font->impl_->data;
    d.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The glyph reader trusts the font's offsets; check them all before it sees the file.
    if (std::string why = CheckFontTables(d.data(), d.size()); !why.empty())
        return fail("\"" + path + "\" is not a usable TrueType font (" + why + ")");
    if (!stbtt_InitFont(&font->impl_->info, d.data(), 0)) return fail("\"" + path + "\" is not a TrueType font");
    stbtt_GetFontVMetrics(&font->impl_->info, &font->impl_->ascent, &font->impl_->descent, &font->impl_->lineGap);
    return font;
}

float Font::Ascent(float size) const { return impl_->ascent * impl_->Scale(size); }
float Font::Descent(float size) const { return impl_->descent * impl_->Scale(size); }
float Font::LineHeight(float size) const { return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->Scale(size); }

float Font::Advance(uint32_t cp, float size) const { return impl_->AdvanceUnits(cp) * impl_->Scale(size); }

float Font::Kerning(uint32_t a, uint32_t b, float size) const { return impl_->KernUnits(a, b) * impl_->Scale(size); }

float Font::MeasureLine(std::string_view s, float size) const {
    float w = 0.0f;
    uint32_t prev = 0;
    for (size_t i = 0; i < s.size();) {
        uint32_t cp = NextCodepoint(s, i);
        // Kerning belongs to a pair, so the first character has none; prev is 0 until one has been
        // read.
        if (prev) w += Kerning(prev, cp, size);
        w += Advance(cp, size);
        prev = cp;
    }
    return w;
}

// Needs i < s.size(), and moves i forward by at least one even on bad input, so loops over a
// string end. A bad or cut-off sequence gives '?' and skips just its first byte; decoding resumes
// at the next one.
uint32_t Font::NextCodepoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return '?';
    }
    // The mask drops the length bits of the lead byte. For E2 82 AC, extra is 2 and the mask 0x0f,
    // leaving 2; the two following bytes add six bits each, giving 0x20AC.
    uint32_t cp = extra == 0 ? c : (c & (0x3f >> extra));
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = byte(i + k);
        if ((cc & 0xc0) != 0x80) {
            ++i;
            return '?';
        }
        cp = (cp << 6) | (cc & 0x3f);
    }
    i += 1 + extra;
    return cp;
}

GlyphAtlas& Font::AtlasFor(float pixelSize) {
    float bake = kBuckets[std::size(kBuckets) - 1];
    // Text may exceed a bucket by 5% and still use it: size 50 takes the 48 atlas (limit 50.4), 51
    // takes the 64 one. Beyond the last limit the largest bucket stays chosen.
    for (float b : kBuckets)
        if (pixelSize <= b * 1.05f) {
            bake = b;
            break;
        }
    // Exact float comparison works here because both values are copied from kBuckets.
    for (auto& a : atlases_)
        if (a->bakeSize == bake) return *a;
    auto atlas = std::make_unique<GlyphAtlas>();
    atlas->bakeSize = bake;
    atlas->spread = std::max(3.0f, std::round(bake / 8.0f));
    // Size the page for printable ASCII and Latin-1 with room to spare; it never grows, so
    // texture coordinates of baked glyphs stay valid.
    float cellW = bake * 0.75f + 2.0f * atlas->spread + 1.0f;
    float cellH = bake + 2.0f * atlas->spread + 1.0f;
    // Room for 200 average cells. Bucket 48 has spread 6, so cells are 49 x 61 and the area is
    // 597800; at width 1024 the height doubles from 64 up to 1024.
    float area = cellW * cellH * 200.0f;
    atlas->width_ = bake <= 32 ? 512 : 1024;
    int h = 64;
    while (static_cast<float>(atlas->width_) * h < area) h *= 2;
    atlas->height_ = h;
    atlas->pixels_.assign(static_cast<size_t>(atlas->width_) * h, 0);
    atlas->texture = std::make_shared<render::Texture>(atlas->width_, h);
    atlas->texture->pixels().Fill({0, 0, 0, 0});
    atlas->texture->Apply();
    // The vector holds pointers, so references returned earlier survive when it grows.
    atlases_.push_back(std::move(atlas));
    return *atlases_.back();
}

const GlyphInfo& Font::Glyph(GlyphAtlas& atlas, uint32_t cp) {
    GlyphInfo* slot;
    if (cp < 128) {
        slot = &atlas.ascii_[cp];
    } else {
        auto it = atlas.others_.find(cp);
        if (it != atlas.others_.end()) return it->second;
        // std::map nodes do not move, so the returned reference stays valid as further glyphs are
        // added.
        slot = &atlas.others_[cp];
    }
    if (slot->baked) return *slot;
    // Set before the work, so a glyph that cannot be baked is not tried, or warned about, again on
    // each draw.
    slot->baked = true;

    const float scale = impl_->Scale(atlas.bakeSize);
    const int glyph = impl_->GlyphIndex(cp);
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &adv, &lsb);
    slot->advance = adv * scale;
    const int pad = static_cast<int>(atlas.spread);
    // Values fall by this much per pixel away from the edge's 128. With spread 6 that is about 21,
    // so three pixels outside the outline reads about 64.
    const float distScale = 127.0f / atlas.spread;  // 0.5 at the edge, 0 at `spread` outside
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    // Tested on the bare outline box first, so that an enormous glyph never gets a distance bitmap
    // allocated.
    if (x1 - x0 > atlas.width_ || y1 - y0 > atlas.height_) {  // a glyph far larger than its em: not drawn
        Log::Warn("ui: the glyph of U+{:04X} in {} is larger than the atlas; it is not drawn", cp, path_);
        return *slot;
    }
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(&impl_->info, scale, glyph, pad, 128, distScale, &w, &h, &xoff, &yoff);
    if (!sdf) {  // blank glyph (space)
        slot->valid = true;
        return *slot;
    }
    // The 2 stands for the free pixel kept on either side, which stops neighbours bleeding into
    // each other. Passing this test also guarantees that the glyph fits a fresh row, where penX_
    // is 1.
    if (w + 2 > atlas.width_ || h + 2 > atlas.height_) {  // with its padding it fits no row of the atlas
        stbtt_FreeSDF(sdf, nullptr);
        Log::Warn("ui: the glyph of U+{:04X} in {} is larger than the atlas; it is not drawn", cp, path_);
        return *slot;
    }
    // Glyphs are packed left to right in rows. In a 1024 wide atlas with the pen at 980, a glyph
    // 50 wide would need 1031, so it starts a new row below the tallest glyph of this one.
    if (atlas.penX_ + w + 1 > atlas.width_) {
        atlas.penX_ = 1;
        atlas.penY_ += atlas.rowHeight_ + 1;
        atlas.rowHeight_ = 0;
    }
    if (atlas.penY_ + h + 1 > atlas.height_) {
        stbtt_FreeSDF(sdf, nullptr);
        if (!atlas.full_) Log::Warn("ui: glyph atlas of size {} is full; further new characters are not drawn", atlas.bakeSize);
        // The flag only limits the warning to one per atlas; a lower glyph asked for later may
        // still fit.
        atlas.full_ = true;
        slot->advance = adv * scale;
        return *slot;  // not valid: skipped when drawing
    }
    for (int y = 0; y < h; ++y)
        std::copy_n(sdf + y * w, w, atlas.pixels_.begin() + static_cast<size_t>(atlas.penY_ + y) * atlas.width_ + atlas.penX_);
    stbtt_FreeSDF(sdf, nullptr);
    // Into the texture (row 0 at the bottom).
    auto& img = atlas.texture->pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t v = atlas.pixels_[static_cast<size_t>(atlas.penY_ + y) * atlas.width_ + atlas.penX_ + x];
            // Turns the rows over: packing row 1 of a 1024 high atlas becomes texture row 1022.
            img.SetPixel(atlas.penX_ + x, atlas.height_ - 1 - (atlas.penY_ + y), {v, v, v, v});
        }
    const float W = static_cast<float>(atlas.width_), H = static_cast<float>(atlas.height_);
    // The V values are turned over in the same way. With penY_ 1, h 40 and H 1024, v runs from
    // 983/1024 to 1023/1024.
    slot->uv = {atlas.penX_ / W, (H - atlas.penY_ - h) / H, (atlas.penX_ + w) / W, (H - atlas.penY_) / H};
    // yoff is the bitmap's top, counted downwards from the baseline. A yoff of -40 with h 46 puts
    // the bottom at -6, six pixels below the baseline.
    slot->offset = {static_cast<float>(xoff), -static_cast<float>(yoff + h)};
    slot->size = {static_cast<float>(w), static_cast<float>(h)};
    slot->valid = true;
    atlas.penX_ += w + 1;
    atlas.rowHeight_ = std::max(atlas.rowHeight_, h);
    atlas.dirty_ = true;
    return *slot;
}

// However many glyphs were baked since the last call, each changed atlas is uploaded once.
void Font::Flush() {
    for (auto& a : atlases_)
        if (a->dirty_) {
            a->texture->Apply();
            a->dirty_ = false;
        }
}

}  // namespace engine::ui
