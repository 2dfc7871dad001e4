/*
 * Builds a sheet in memory as packed RGB bytes and writes it out as a PNG. The font is loaded
 * first, so a font failure ends the run before any picture is read. Each tile is then decoded,
 * shrunk into its grid cell and captioned, with all drawing passing through one clipped pixel
 * write. A picture that fails to load gets a placeholder and does not fail the run; only the font
 * and the final write do.
 */
#include "ContactSheetImage.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>

#include "engine/ui/UiSystem.h"

namespace {

constexpr int kTileWidth = 270;
constexpr int kTileHeight = 480;
constexpr int kCaption = 34;
constexpr int kGap = 6;
constexpr int kColumns = 3;

struct Canvas {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // Blends c over the stored pixel with weight a; at 1 it replaces it. Callers rely on the
    // bounds check here and do no clipping of their own.
    void Put(int x, int y, const unsigned char* c, float a = 1.0f) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        for (int i = 0; i < 3; ++i) p[i] = static_cast<unsigned char>(p[i] + (c[i] - p[i]) * a);
    }
    void Fill(int x0, int y0, int w, int h, const unsigned char* c) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) Put(x, y, c);
    }
};

// Box-filtered down-scale of an RGBA picture into the tile at (x0, y0).
void Blit(Canvas& sheet, const unsigned char* src, int sw, int sh, int x0, int y0) {
    for (int y = 0; y < kTileHeight; ++y)
        for (int x = 0; x < kTileWidth; ++x) {
            // Each target pixel averages source columns ax to bx - 1: with sw = 540, x = 10 covers
            // 20 and 21. The max keeps the box at least one pixel wide when the source is smaller
            // than the tile. Width and height scale separately, so the aspect ratio is not kept.
            const int ax = x * sw / kTileWidth, bx = std::max(ax + 1, (x + 1) * sw / kTileWidth);
            const int ay = y * sh / kTileHeight, by = std::max(ay + 1, (y + 1) * sh / kTileHeight);
            int sum[3] = {0, 0, 0}, n = 0;
            for (int sy = ay; sy < by && sy < sh; ++sy)
                for (int sx = ax; sx < bx && sx < sw; ++sx, ++n)
                    for (int i = 0; i < 3; ++i) sum[i] += src[(static_cast<size_t>(sy) * sw + sx) * 4 + i];
            if (n == 0) continue;
            const unsigned char c[3] = {static_cast<unsigned char>(sum[0] / n), static_cast<unsigned char>(sum[1] / n),
                                        static_cast<unsigned char>(sum[2] / n)};
            sheet.Put(x0 + x, y0 + y, c);
        }
}

class Label {
public:
    bool Load(std::string* error) {
        std::ifstream in(engine::ui::kDefaultFontPath, std::ios::binary);
        data_.assign(std::istreambuf_iterator<char>(in), {});
        if (data_.empty() || !stbtt_InitFont(&font_, data_.data(), 0)) {
            *error = std::string("cannot read the font ") + engine::ui::kDefaultFontPath;
            return false;
        }
        return true;
    }
    // Draws one line of ASCII text with its baseline at y.
    void Draw(Canvas& sheet, const std::string& text, int x, int y, float pixels, const unsigned char* colour) {
        const float scale = stbtt_ScaleForPixelHeight(&font_, pixels);
        float pen = static_cast<float>(x);
        for (char ch : text) {
            int w = 0, h = 0, xo = 0, yo = 0, advance = 0, lsb = 0;
            // The offsets xo and yo are relative to the pen and baseline, so yo is usually
            // negative. A space has no bitmap, so the loops are skipped and only the pen moves.
            unsigned char* glyph = stbtt_GetCodepointBitmap(&font_, scale, scale, ch, &w, &h, &xo, &yo);
            for (int gy = 0; gy < h; ++gy)
                for (int gx = 0; gx < w; ++gx)
                    sheet.Put(static_cast<int>(pen) + xo + gx, y + yo + gy, colour, glyph[gy * w + gx] / 255.0f);
            stbtt_FreeBitmap(glyph, nullptr);
            stbtt_GetCodepointHMetrics(&font_, ch, &advance, &lsb);
            // The pen stays fractional so that rounding does not build up along the line.
            pen += advance * scale;
        }
    }

private:
    // font_ keeps a pointer into these bytes, so they must stay unchanged while it is in use.
    std::vector<unsigned char> data_;
    stbtt_fontinfo font_{};
};

}  // namespace

bool WriteContactSheet(const std::vector<SheetTile>& tiles, const std::string& outPath, std::string* error) {
    Label label;
    if (!label.Load(error)) return false;
    // Rounds up: 4 tiles give (4 + 2) / 3 = 2 rows. No tiles give 0 rows and a sheet only one gap
    // high.
    const int rows = (static_cast<int>(tiles.size()) + kColumns - 1) / kColumns;
    Canvas sheet;
    sheet.width = kColumns * kTileWidth + (kColumns + 1) * kGap;
    sheet.height = rows * (kTileHeight + kCaption) + (rows + 1) * kGap;
    sheet.rgb.assign(static_cast<size_t>(sheet.width) * sheet.height * 3, 0);
    const unsigned char background[3] = {32, 34, 44}, caption[3] = {20, 21, 28}, white[3] = {240, 240, 245},
                        missing[3] = {90, 90, 96};
    sheet.Fill(0, 0, sheet.width, sheet.height, background);
    for (size_t i = 0; i < tiles.size(); ++i) {
        // Tile 4 lands in column 1, row 1, at x0 = 6 + 276 = 282 and y0 = 6 + 520 = 526.
        const int x0 = kGap + static_cast<int>(i % kColumns) * (kTileWidth + kGap);
        const int y0 = kGap + static_cast<int>(i / kColumns) * (kTileHeight + kCaption + kGap);
        int w = 0, h = 0, channels = 0;
        // Asking for 4 channels forces RGBA whatever the file holds, which Blit's pixel step
        // depends on.
        unsigned char* pixels = stbi_load(tiles[i].path.c_str(), &w, &h, &channels, 4);
        if (pixels) {
            Blit(sheet, pixels, w, h, x0, y0);
            stbi_image_free(pixels);
        } else {
            sheet.Fill(x0, y0, kTileWidth, kTileHeight, missing);
            label.Draw(sheet, "(not taken)", x0 + 80, y0 + kTileHeight / 2, 22.0f, white);
        }
        // The bar must be filled before the text, which blends into it.
        sheet.Fill(x0, y0 + kTileHeight, kTileWidth, kCaption, caption);
        label.Draw(sheet, tiles[i].label, x0 + 10, y0 + kTileHeight + 24, 21.0f, white);
    }
    if (!stbi_write_png(outPath.c_str(), sheet.width, sheet.height, 3, sheet.rgb.data(), sheet.width * 3)) {
        *error = "cannot write " + outPath;
        return false;
    }
    return true;
}
