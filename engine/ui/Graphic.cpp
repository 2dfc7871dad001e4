/*
 * Turns a screen element's latest layout into quads for the draw list. Each Populate reads the
 * rectangle and matrix from the RectTransform and describes the picture as a ShapeQuad, which
 * EmitShapeQuad expands into four vertices. Graphic and RectTransform hold raw pointers to each
 * other: the link is made on first use, and each side clears the other's pointer when destroyed.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeQuad.h"

namespace engine::ui {

void Graphic::OnCreate() { rectTransform(); }

RectTransform& Graphic::rectTransform() const {
    if (!rect_) {
        rect_ = &RectOf(gameObject());
        // The back pointer lets the rectangle clear rect_ when it is destroyed first; the cast is
        // needed because const methods bind too.
        rect_->graphic_ = const_cast<Graphic*>(this);
    }
    return *rect_;
}

void Graphic::OnDestroy() {
    // Another graphic may have registered on the same rectangle since, so only this one's own link
    // is cleared.
    if (auto* r = gameObject().GetComponent<RectTransform>(); r && r->graphic_ == this) r->graphic_ = nullptr;
}

render::Color Graphic::EffectiveColor() const {
    render::Color c = color * tint_;
    // With no rectangle bound there is no group alpha to read, so the colour passes unfaded.
    c.a *= rect_ ? rect_->groupAlpha() : 1.0f;
    return c;
}

// The length of a matrix column is the pixels covered by one element unit along that axis, so
// rotation does not affect it.
Vec2 PixelScale(const glm::mat3& m) { return {glm::length(Vec2(m[0])), glm::length(Vec2(m[1]))}; }

void EmitShapeQuad(DrawList& list, const ShapeQuad& q) {
    // The margin is given in pixels but the corners are in element units: 1.5 px at scale 3 widens
    // the quad by 0.5 units a side. The floor avoids dividing by zero on an element scaled to
    // nothing.
    Vec2 margin = q.marginPx > 0.0f ? Vec2(q.marginPx) / glm::max(q.pxScale, Vec2(1e-6f)) : Vec2(0.0f);
    Vec2 lo = q.quad.min - margin, hi = q.quad.max() + margin;
    const Vec2 corners[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
    Vec2 center = q.shape.center();
    Vec2 size = glm::max(q.shape.size, Vec2(1e-6f));
    UiVertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 c = corners[i];
        // Measured against the shape, not the quad, so a quad cut to a quarter of the width ends
        // at t.x = 0.25 and crops the texture instead of squeezing it. In the margin t runs
        // slightly outside 0..1.
        Vec2 t = (c - q.shape.min) / size;  // 0..1 over the shape
        v[i].position = Vec2(q.matrix * Vec3(c, 1.0f));
        v[i].uv = {q.uv.x + (q.uv.z - q.uv.x) * t.x, q.uv.y + (q.uv.w - q.uv.y) * t.y};
        v[i].color = q.color;
        v[i].local = (c - center) * q.pxScale;
        v[i].half = q.shape.size * 0.5f * q.pxScale;
        v[i].shape = {static_cast<float>(q.code), q.paramPx};
        v[i].fill = q.fill;
    }
    list.AddQuad(v);
}

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

namespace {

ShapeCode CodeOf(ImageShape s) {
    switch (s) {
        case ImageShape::Rectangle: return ShapeCode::Textured;
        case ImageShape::RoundedRectangle: return ShapeCode::RoundedRect;
        case ImageShape::Circle: return ShapeCode::Circle;
        case ImageShape::Star: return ShapeCode::Star;
        case ImageShape::Arrow: return ShapeCode::Arrow;
        case ImageShape::Coin: return ShapeCode::Coin;
        case ImageShape::Lock: return ShapeCode::Lock;
    }
    return ShapeCode::Textured;
}

// Start angle in radians, counter-clockwise from the right; unknown origins fall back to the
// bottom.
float RadialStart(int origin) {
    switch (origin) {
        case 1: return 0.0f;                          // right
        case 2: return glm::half_pi<float>();         // top
        case 3: return glm::pi<float>();              // left
        default: return -glm::half_pi<float>();       // bottom
    }
}

// Moves every edge outwards by the same amount, keeping the centre: width 100 grown by 4 becomes
// 108.
Rect Grow(const Rect& r, float by) { return {r.min - Vec2(by), r.size + Vec2(2.0f * by)}; }

}  // namespace

void Image::Populate(DrawList& list) const {
    const RectTransform& rt = rectTransform();
    const Rect full = rt.rect();
    if (full.size.x <= 0.0f || full.size.y <= 0.0f) return;
    const bool filled = type == ImageType::Filled;
    // fillAmount is a public field that can be set without SetFillAmount, so it is clamped again
    // here.
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (filled && amount <= 0.0f) return;

    Rect quad = full;
    Vec4 fill{1.0f, 0.0f, 1.0f, 0.0f};
    // Linear fills shorten the quad while the shape stays full: width 200 at 0.25 from the right
    // leaves 50 units ending at the right edge. Radial fills keep the whole quad and pass the
    // angle data on in fill.
    if (filled && amount < 1.0f) {
        if (fillMethod == FillMethod::Horizontal) {
            quad.size.x = full.size.x * amount;
            if (fillOrigin == 1) quad.min.x = full.max().x - quad.size.x;
        } else if (fillMethod == FillMethod::Vertical) {
            quad.size.y = full.size.y * amount;
            if (fillOrigin == 1) quad.min.y = full.max().y - quad.size.y;
        } else {
            fill = {amount, RadialStart(fillOrigin), fillClockwise ? 1.0f : -1.0f, 1.0f};
        }
    }

    ShapeQuad q;
    q.matrix = rt.screenMatrix();
    q.pxScale = PixelScale(q.matrix);
    q.code = CodeOf(shape);
    q.fill = fill;
    q.uv = sprite ? sprite.uv : Vec4(0, 0, 1, 1);
    const bool smooth = q.code != ShapeCode::Textured;
    q.marginPx = smooth ? 1.5f : 0.0f;
    const float shortHalfPx = 0.5f * std::min(full.size.x * q.pxScale.x, full.size.y * q.pxScale.y);
    // A rounded corner grows with its outline, so both curves share a centre: radius 24 grown by 4
    // gives 28, still capped at half the grown short side. A ring gains twice the growth, since
    // its outer and inner edges both move.
    auto param = [&](float grow) {
        if (q.code == ShapeCode::RoundedRect) return std::min((cornerRadius + grow) * q.pxScale.x, shortHalfPx + grow * q.pxScale.x);
        if (q.code == ShapeCode::Circle) return ringThickness > 0.0f ? (ringThickness + 2.0f * grow) * q.pxScale.x : 0.0f;
        return 0.0f;
    };
    const float alpha = rt.groupAlpha();

    list.UseTexture(nullptr);
    // Shadow, outline and body are added in that order so that each lies over the one before. The
    // shadow starts from the outlined size, and quad and shape shift together to keep the fill cut
    // in place.
    if (shadowOffset != Vec2(0.0f) && shadowColor.a > 0.0f) {
        ShapeQuad s = q;
        float grow = std::max(outlineWidth, 0.0f);
        s.quad = Grow(quad, grow);
        s.shape = Grow(full, grow);
        s.quad.min += shadowOffset;
        s.shape.min += shadowOffset;
        s.color = shadowColor * Vec4(1, 1, 1, alpha * tint_.a * color.a);
        s.paramPx = param(grow);
        EmitShapeQuad(list, s);
    }
    if (outlineWidth > 0.0f && outlineColor.a > 0.0f) {
        ShapeQuad o = q;
        o.quad = Grow(quad, outlineWidth);
        o.shape = Grow(full, outlineWidth);
        o.color = outlineColor * Vec4(1, 1, 1, alpha * tint_.a);
        o.paramPx = param(outlineWidth);
        EmitShapeQuad(list, o);
    }
    list.UseTexture(sprite ? sprite.texture.get() : nullptr);
    q.quad = quad;
    q.shape = full;
    q.color = EffectiveColor();
    q.paramPx = param(0.0f);
    EmitShapeQuad(list, q);
}

void RawImage::Populate(DrawList& list) const {
    if (!texture && glTexture == 0) return;
    const RectTransform& rt = rectTransform();
    ShapeQuad q;
    q.matrix = rt.screenMatrix();
    q.pxScale = PixelScale(q.matrix);
    q.quad = q.shape = rt.rect();
    q.uv = uvRect;
    q.color = EffectiveColor();
    // The texture object wins over the raw GL name when both are set.
    list.UseTexture(texture.get(), texture ? 0u : glTexture);
    EmitShapeQuad(list, q);
}

}  // namespace engine::ui
