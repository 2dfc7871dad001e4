/*
 * Turns a label's string into textured glyph quads. The text is first cut into line spans held in
 * one scratch vector per thread; measuring and drawing both refill it, so its contents hold only
 * until the next break on that thread. Drawing settles the font size before it picks a glyph atlas
 * and a first baseline, then emits the lines once per pass, shadow first and face last.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeQuad.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {

// Line spans of `text` (byte ranges), reused between frames so drawing allocates nothing
// once warm. Breaks at '\n' and, when maxWidth > 0, at spaces before overflowing.
struct LineSpan {
    size_t begin, end;
    float width;
};

// With glyphs 10 wide and maxWidth 55, "aa bb cc" tries bytes 0-2 (20), 0-5 (50) and 0-8 (80), so
// it keeps 0-5 and restarts at 6 for a second span 6-8. A maxWidth of 0 or less turns wrapping
// off.
void BreakLines(const Font& font, std::string_view text, float size, float maxWidth, std::vector<LineSpan>& out) {
    out.clear();
    size_t lineStart = 0;
    // The test is <= so that empty text or a trailing newline still yields an empty last line.
    while (lineStart <= text.size()) {
        size_t nl = text.find('\n', lineStart);
        size_t hardEnd = nl == std::string_view::npos ? text.size() : nl;
        std::string_view para = text.substr(lineStart, hardEnd - lineStart);
        if (maxWidth <= 0.0f || font.MeasureLine(para, size) <= maxWidth) {
            out.push_back({lineStart, hardEnd, font.MeasureLine(para, size)});
        } else {
            // Greedy word wrap inside the paragraph.
            size_t start = 0;
            while (start < para.size()) {
                size_t best = std::string_view::npos;
                size_t pos = start;
                while (true) {
                    size_t sp = para.find(' ', pos);
                    size_t end = sp == std::string_view::npos ? para.size() : sp;
                    // The first candidate is accepted whatever its width, so a word wider than
                    // maxWidth overflows on its own line instead of being cut.
                    if (font.MeasureLine(para.substr(start, end - start), size) > maxWidth && best != std::string_view::npos) break;
                    best = end;
                    if (sp == std::string_view::npos) break;
                    pos = sp + 1;
                }
                std::string_view line = para.substr(start, best - start);
                out.push_back({lineStart + start, lineStart + best, font.MeasureLine(line, size)});
                start = best;
                while (start < para.size() && para[start] == ' ') ++start;
            }
        }
        if (nl == std::string_view::npos) break;
        lineStart = nl + 1;
    }
}

thread_local std::vector<LineSpan> tLines;

}  // namespace

Font* Text::ResolveFont() const {
    if (font) return font.get();
    return UiSystem::Of(world()).defaultFont();
}

Vec2 Text::PreferredSize() const {
    Font* f = ResolveFont();
    if (!f || text.empty()) return Vec2(0.0f);
    BreakLines(*f, text, fontSize, 0.0f, tLines);
    float w = 0.0f;
    for (auto& l : tLines) w = std::max(w, l.width);
    // Three lines with ascent 40, descent -10 and a line step of 60 need 50 + 2 * 60 = 170. The
    // unsigned size() - 1 relies on BreakLines giving at least one span.
    float h = f->Ascent(fontSize) - f->Descent(fontSize) + (tLines.size() - 1) * f->LineHeight(fontSize) * lineSpacing;
    return {w, h};
}

void Text::Populate(DrawList& list) const {
    if (text.empty()) return;
    Font* f = ResolveFont();
    if (!f) return;
    const RectTransform& rt = rectTransform();
    const Rect r = rt.rect();
    const glm::mat3& m = rt.screenMatrix();
    const Vec2 px = PixelScale(m);

    float size = std::max(fontSize, 1.0f);
    auto blockHeight = [&](float s) {
        return f->Ascent(s) - f->Descent(s) + (tLines.size() - 1) * f->LineHeight(s) * lineSpacing;
    };
    BreakLines(*f, text, size, wrap ? r.size.x : 0.0f, tLines);
    if (autoShrink) {
        auto fits = [&] {
            float w = 0.0f;
            for (auto& l : tLines) w = std::max(w, l.width);
            return w <= r.size.x + 0.01f && blockHeight(size) <= r.size.y + 0.01f;
        };
        // Each step takes 8% off (48, 44.16, 40.6) and breaks again, because smaller glyphs may
        // put more words on a line. At minFontSize the loop stops even if the text still
        // overflows.
        while (size > minFontSize && !fits()) {
            size = std::max(minFontSize, size * 0.92f);
            BreakLines(*f, text, size, wrap ? r.size.x : 0.0f, tLines);
        }
    }

    GlyphAtlas& atlas = f->AtlasFor(size * px.y);
    const float k = size / atlas.bakeSize;  // element units per bake pixel
    const float ascent = f->Ascent(size), descent = f->Descent(size);
    const float lineH = f->LineHeight(size) * lineSpacing;
    const float blockH = blockHeight(size);
    float baseline0;
    // y points up and the baseline lies one ascent below the block's top: centred on 0 with a
    // block of 50 and ascent 40, it is 25 - 40 = -15.
    switch (verticalAlign) {
        case VerticalAlign::Top: baseline0 = r.max().y - ascent; break;
        case VerticalAlign::Bottom: baseline0 = r.min.y + blockH - ascent; break;
        default: baseline0 = r.center().y + blockH * 0.5f - ascent; break;
    }
    (void)descent;

    // Distance field value per element unit: 0.5 at the edge, 0 at `spread` bake pixels out.
    const float perUnit = 0.5f / (atlas.spread * k);
    const float alpha = rt.groupAlpha();
    struct Pass {
        Vec2 offset;
        Vec4 color;
        float edge;
    };
    Pass passes[3];
    int passCount = 0;
    // A lower threshold moves the drawn edge outwards. With spread 8 and k 0.5, perUnit is 0.125,
    // so a width of 2 gives 0.25; a width of 4 would reach 0 and is held at 0.08.
    const float outlineEdge = std::max(0.08f, 0.5f - std::max(outlineWidth, 0.0f) * perUnit);
    const bool outlined = outlineWidth > 0.0f && outlineColor.a > 0.0f;
    // Passes are stored back to front. The shadow takes the outline's edge when there is one, so
    // it matches the widened silhouette.
    if (shadowOffset != Vec2(0.0f) && shadowColor.a > 0.0f)
        passes[passCount++] = {shadowOffset, shadowColor * Vec4(1, 1, 1, alpha * tint_.a * color.a), outlined ? outlineEdge : 0.5f};
    if (outlined) passes[passCount++] = {Vec2(0.0f), outlineColor * Vec4(1, 1, 1, alpha * tint_.a * color.a), outlineEdge};
    passes[passCount++] = {Vec2(0.0f), EffectiveColor(), 0.5f};

    list.UseTexture(atlas.texture.get());
    // A pass covers all lines before the next begins, so no glyph's outline is painted over its
    // neighbour's face.
    for (int p = 0; p < passCount; ++p) {
        const Pass& pass = passes[p];
        for (size_t li = 0; li < tLines.size(); ++li) {
            const LineSpan& line = tLines[li];
            float x = r.min.x;
            if (horizontalAlign == HorizontalAlign::Center) x = r.center().x - line.width * 0.5f;
            else if (horizontalAlign == HorizontalAlign::Right) x = r.max().x - line.width;
            const float baseline = baseline0 - static_cast<float>(li) * lineH;
            std::string_view s(text.data() + line.begin, line.end - line.begin);
            uint32_t prev = 0;
            for (size_t i = 0; i < s.size();) {
                uint32_t cp = Font::NextCodepoint(s, i);
                if (prev) x += f->Kerning(prev, cp, size);
                prev = cp;
                const GlyphInfo& g = f->Glyph(atlas, cp);
                if (g.valid && g.size.x > 0.0f) {
                    ShapeQuad q;
                    q.matrix = m;
                    q.pxScale = px;
                    q.quad.min = Vec2(x, baseline) + g.offset * k + pass.offset;
                    q.quad.size = g.size * k;
                    q.shape = q.quad;
                    q.uv = g.uv;
                    q.color = pass.color;
                    q.code = ShapeCode::Glyph;
                    // For glyphs this field carries the distance field threshold, not a length in
                    // pixels.
                    q.paramPx = pass.edge;
                    EmitShapeQuad(list, q);
                }
                x += f->Advance(cp, size);
            }
        }
    }
}

}  // namespace engine::ui
