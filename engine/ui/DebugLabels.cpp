/*
 * Turns world-space debug labels into screen quads appended to a draw list. Each label passes
 * through projection, an off-screen test, measuring and plate placement, then emits its plate
 * before its glyphs so the text lies on top. Glyph placement starts from the plate after it has
 * been shifted, so text and plate move together. Nothing is kept between calls except what the
 * font and its atlas hold.
 */
#include "engine/ui/DebugLabels.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/ui/Font.h"
#include "engine/ui/ShapeQuad.h"

namespace engine::ui {

namespace {

const Vec4 kPlateColor{0.0f, 0.0f, 0.0f, 0.62f};

}  // namespace

int AppendDebugLabels(DrawList& list, Font& font, const render::DebugDraw& draw, const render::Camera& camera, float fontSize) {
    const float size = std::max(fontSize, 1.0f);
    const Vec2 screen = Vec2(camera.pixelSize());
    GlyphAtlas& atlas = font.AtlasFor(size);
    // Scales only the atlas glyph offsets and sizes; advances and kerning are requested at the
    // final size.
    const float k = size / atlas.bakeSize;  // pixels per bake pixel
    const float ascent = font.Ascent(size), descent = font.Descent(size);
    const float padX = size * 0.35f, padY = size * 0.15f;
    int placed = 0;
    for (const render::DebugDraw::Label& label : draw.labels()) {
        if (label.text.empty()) continue;
        const Vec3 at = camera.WorldToScreenPoint(label.position);
        // The point alone decides, so a label whose plate would still overlap the screen is
        // dropped.
        if (at.z <= camera.nearClipPlane || at.x < 0.0f || at.y < 0.0f || at.x > screen.x || at.y > screen.y) continue;
        const float width = font.MeasureLine(label.text, size);
        // The plate's bottom edge sits on the point: the text stands above what it names.
        Rect plate;
        plate.min = Vec2(at.x - width * 0.5f - padX, at.y);
        plate.size = Vec2(width + 2.0f * padX, ascent - descent + 2.0f * padY);
        // A point near an edge keeps its whole plate on the screen (shifted inwards), so the
        // name of a character at the border stays readable.
        plate.min = glm::clamp(plate.min, Vec2(0.0f), glm::max(screen - plate.size, Vec2(0.0f)));

        ShapeQuad back;
        back.quad = plate;
        back.shape = plate;
        back.color = kPlateColor;
        back.code = ShapeCode::RoundedRect;
        back.paramPx = padY * 2.0f;
        back.marginPx = 1.0f;
        list.UseTexture(nullptr);
        EmitShapeQuad(list, back);

        list.UseTexture(atlas.texture.get());
        float x = plate.min.x + padX;
        // Descent is negative below the baseline: with padY 3 and descent -5, the baseline sits 8
        // pixels above the plate's bottom.
        const float baseline = plate.min.y + padY - descent;
        uint32_t prev = 0;
        // NextCodepoint moves i past the bytes it decodes, so the loop has no increment.
        for (size_t i = 0; i < label.text.size();) {
            const uint32_t cp = Font::NextCodepoint(label.text, i);
            if (prev) x += font.Kerning(prev, cp, size);
            prev = cp;
            const GlyphInfo& g = font.Glyph(atlas, cp);
            // Blank glyphs emit no quad but still advance the pen.
            if (g.valid && g.size.x > 0.0f) {
                ShapeQuad q;
                q.quad.min = Vec2(x, baseline) + g.offset * k;
                q.quad.size = g.size * k;
                q.shape = q.quad;
                q.uv = g.uv;
                q.color = label.color;
                q.code = ShapeCode::Glyph;
                q.paramPx = 0.5f;
                EmitShapeQuad(list, q);
            }
            x += font.Advance(cp, size);
        }
        ++placed;
    }
    return placed;
}

}  // namespace engine::ui
