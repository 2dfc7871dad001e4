/*
 * Draws the chart straight into an RGBA image with filled rectangles as the one primitive: lines
 * are stamped from small squares, and text comes from the pixel font. DrawBalancePlot maps level
 * and win rate to pixels with two lambdas and paints back to front, from the shaded bands through
 * grid and axes to the data lines and their dots, so later layers cover earlier ones. Coordinates
 * run top-down throughout, and Put flips them for the image.
 */
#include "balance/BalancePlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "balance/PixelFont.h"

using engine::render::Image;

namespace {

using Rgba = glm::u8vec4;

constexpr int kWidth = 960, kHeight = 600;
// They leave a chart 620 pixels wide and 460 high; the wide right margin holds the legend, the
// left one the percent labels.
constexpr int kLeft = 90, kRight = 250, kTop = 60, kBottom = 80;  // margins around the chart
constexpr Rgba kInk{40, 40, 48, 255}, kGrid{222, 222, 228, 255}, kBand{214, 240, 214, 255};

// Top-down pixel access (y = 0 is the top row).
void Put(Image& image, int x, int y, Rgba c) { image.SetPixel(x, image.height - 1 - y, c); }

// Both corners are included and may come in either order, so equal corners paint one pixel.
void FillRect(Image& image, int x0, int y0, int x1, int y1, Rgba c) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Put(image, x, y, c);
}

// A line `thickness` pixels wide; with dash > 0, drawn dash pixels on and dash off.
void Line(Image& image, float x0, float y0, float x1, float y1, int thickness, Rgba c, int dash = 0) {
    const float length = std::hypot(x1 - x0, y1 - y0);
    // Two samples per pixel of length leave no gaps after rounding; the minimum of one keeps the
    // division by steps valid for a line of zero length.
    const int steps = std::max(1, static_cast<int>(length * 2.0f));
    const int r = thickness / 2;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        // With dash 8, the first 8 pixels of length fall in slot 0 and are drawn, the next 8 in
        // slot 1 and are skipped. The pattern starts anew with each call, so each segment of a
        // series begins with a drawn dash.
        if (dash > 0 && static_cast<int>(t * length / dash) % 2 == 1) continue;
        const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
        const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
        // Thickness 3 covers x - 1 to x + 1; an even thickness has no middle pixel, so 2 covers x
        // - 1 and x.
        FillRect(image, x - r, y - r, x - r + thickness - 1, y - r + thickness - 1, c);
    }
}

struct Series {
    GameMode mode;
    BotSkill skill;
    Rgba colour;
    int dash;
    const char* label;
};

constexpr Series kSeries[] = {
    {GameMode::Hide, BotSkill::Casual, {30, 90, 200, 255}, 0, "HIDE CASUAL"},
    {GameMode::Hide, BotSkill::Expert, {120, 170, 240, 255}, 8, "HIDE EXPERT"},
    {GameMode::Seek, BotSkill::Casual, {220, 100, 20, 255}, 0, "SEEK CASUAL"},
    {GameMode::Seek, BotSkill::Expert, {245, 175, 110, 255}, 8, "SEEK EXPERT"},
};

}  // namespace

Image DrawBalancePlot(const BalanceReport& report) {
    Image image(kWidth, kHeight);
    image.Fill({255, 255, 255, 255});
    const int x0 = kLeft, x1 = kWidth - kRight, y0 = kTop, y1 = kHeight - kBottom;
    // A report of a single level would make last - first zero and px divide by it, so the axis
    // spans at least one level; the loops over levels still stop at report.lastLevel.
    const int first = report.firstLevel, last = std::max(report.lastLevel, report.firstLevel + 1);
    auto px = [&](double level) { return x0 + static_cast<float>((level - first) / (last - first) * (x1 - x0)); };
    // Rate 0 lands on y1 = 520 and rate 1 on y0 = 60, so 0.5 gives 290: higher rates have smaller
    // y.
    auto py = [&](double rate) { return y1 - static_cast<float>(rate * (y1 - y0)); };

    // Aimed-for bands of the casual profile.
    auto band = [&](int a, int b, double lo, double hi) {
        // Clips the band to the reported levels and drops it when none are left. An edge inside
        // the chart is widened by 0.4 of a level, an edge at the chart's border is not: on levels
        // 1-20 the band 1-3 runs from level 1 to 3.4.
        a = std::max(a, first);
        b = std::min(b, report.lastLevel);
        if (a > b) return;
        FillRect(image, static_cast<int>(px(a - (a > first ? 0.4 : 0.0))), static_cast<int>(py(hi)),
                 static_cast<int>(px(b + (b < last ? 0.4 : 0.0))), static_cast<int>(py(lo)), kBand);
    };
    band(1, 3, 0.85, 1.0);
    band(16, 20, 0.45, 0.70);

    // Grid, axes and their labels.
    char text[64];
    for (int p = 0; p <= 100; p += 10) {
        const int y = static_cast<int>(py(p / 100.0));
        Line(image, x0, y, x1, y, 1, p % 50 == 0 ? Rgba{190, 190, 200, 255} : kGrid);
        // Grid lines come at each 10 %, labels at each 20 %; subtracting the text width aligns the
        // labels on the right, 12 pixels from the axis.
        if (p % 20 == 0) {
            std::snprintf(text, sizeof text, "%d %%", p);
            DrawPixelText(image, x0 - 12 - PixelTextWidth(text, 2), y - 7, text, 2, kInk);
        }
    }
    for (int level = first; level <= report.lastLevel; ++level) {
        const int x = static_cast<int>(px(level));
        Line(image, x, y1, x, y1 + 6, 2, kInk);
        std::snprintf(text, sizeof text, "%d", level);
        DrawPixelText(image, x - PixelTextWidth(text, 2) / 2, y1 + 12, text, 2, kInk);
    }
    Line(image, x0, y0, x0, y1, 2, kInk);
    Line(image, x0, y1, x1, y1, 2, kInk);
    DrawPixelText(image, (x0 + x1) / 2 - PixelTextWidth("LEVEL", 2) / 2, y1 + 40, "LEVEL", 2, kInk);
    DrawPixelText(image, 12, y0 - 24, "WIN RATE", 2, kInk);
    std::snprintf(text, sizeof text, "BOT WIN RATE BY LEVEL - %d MATCHES EACH, SEED %llu", report.matches,
                  static_cast<unsigned long long>(report.seed));
    DrawPixelText(image, x0, 10, text, 2, kInk);

    // One line per mode and skill, with a dot per level, and the legend.
    int legendY = y0 + 10;
    for (const Series& s : kSeries) {
        std::vector<std::pair<float, float>> points;
        // Points keep the order of the rows, and the lines join neighbours in that order, so the
        // rows have to come sorted by level, as SummariseBalance returns them.
        for (const BalanceRow& r : report.rows)
            if (r.mode == s.mode && r.skill == s.skill) points.push_back({px(r.level), py(r.winRate)});
        // A mode and skill that was not played gets neither a line nor a legend entry, and legendY
        // stays put, so the legend has no hole.
        if (points.empty()) continue;
        for (size_t i = 1; i < points.size(); ++i)
            Line(image, points[i - 1].first, points[i - 1].second, points[i].first, points[i].second, 3, s.colour, s.dash);
        for (const auto& [x, y] : points)
            FillRect(image, static_cast<int>(x) - 3, static_cast<int>(y) - 3, static_cast<int>(x) + 3,
                     static_cast<int>(y) + 3, s.colour);
        Line(image, x1 + 24, legendY + 7, x1 + 64, legendY + 7, 3, s.colour, s.dash);
        DrawPixelText(image, x1 + 74, legendY, s.label, 2, kInk);
        legendY += 30;
    }
    FillRect(image, x1 + 24, legendY, x1 + 64, legendY + 14, kBand);
    DrawPixelText(image, x1 + 74, legendY, "CASUAL AIM", 2, kInk);
    return image;
}

bool WriteBalancePlot(const BalanceReport& report, const std::string& path, std::string* error) {
    return DrawBalancePlot(report).WritePng(path, error);
}
