#pragma once
// Graphics: what a screen element shows. Each is a component on an element (it adds the
// RectTransform if missing) and is drawn in hierarchy order (parents under their children,
// earlier siblings under later ones), its colour multiplied by the CanvasGroup alphas above.
//   Image     colour, a sprite (texture region) or a procedural shape, fill amount
//   RawImage  a whole texture or render target (RenderTexture), e.g. a camera's picture
//   Text      see Text.h
// raycastTarget decides whether the pointer hits it (see UiSystem::Raycast).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Color.h"

namespace engine::render { class Texture; }

namespace engine::ui {

class DrawList;
class RectTransform;

// A region of a texture: uv = (uMin, vMin, uMax, vMax), v up (row 0 at the bottom).
struct Sprite {
    std::shared_ptr<render::Texture> texture;
    Vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    explicit operator bool() const { return static_cast<bool>(texture); }
};

class Graphic : public Component {
public:
    render::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;

    // Bound on first use, so a graphic made under an inactive parent (whose OnCreate waits
    // for activation) can be set up at once.
    RectTransform& rectTransform() const;
    // Colour with the CanvasGroup alpha of the latest layout applied.
    render::Color EffectiveColor() const;

    // Appends this graphic's quads (called by the UiSystem for laid-out, active graphics).
    virtual void Populate(DrawList& list) const = 0;

    void OnCreate() override;
    void OnDestroy() override;

    // Multiplied onto color by a control's look (a Button's pressed tint); 1 otherwise.
    void SetTint(render::Color tint) { tint_ = tint; }

protected:
    friend class RectTransform;
    mutable RectTransform* rect_ = nullptr;
    render::Color tint_{1.0f, 1.0f, 1.0f, 1.0f};
};

enum class ImageShape { Rectangle, RoundedRectangle, Circle, Star, Arrow, Coin, Lock };
enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left.
enum class FillOrigin { Left = 0, Right = 1, Bottom = 0, Top = 1, RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

class Image : public Graphic {
public:
    // A sprite draws its texture region (tinted by color); without one the shape is drawn.
    Sprite sprite;
    ImageShape shape = ImageShape::Rectangle;
    // Canvas units; the corner radius of RoundedRectangle (clamped to half the short side).
    float cornerRadius = 24.0f;
    // Circle only: ring thickness in canvas units; 0 = a filled disc.
    float ringThickness = 0.0f;

    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;          // see FillOrigin
    float fillAmount = 1.0f;     // [0, 1]; used when type is Filled
    bool fillClockwise = true;   // Radial360 only

    // Optional border drawn around the shape (canvas units, 0 = none) and a drop shadow drawn
    // under it (offset in canvas units, (0, 0) = none). Both follow the fill.
    float outlineWidth = 0.0f;
    render::Color outlineColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vec2 shadowOffset{0.0f};
    render::Color shadowColor{0.0f, 0.0f, 0.0f, 0.35f};

    void SetFillAmount(float amount);  // clamps to [0, 1]
    void Populate(DrawList& list) const override;
};

class RawImage : public Graphic {
public:
    // The texture shown (a RenderTexture works); nothing is drawn without one. Row 0 of the
    // texture is at the bottom, as render targets are.
    std::shared_ptr<render::Texture> texture;
    // A GL texture name made elsewhere, used when texture is empty (0 = none).
    uint32_t glTexture = 0;
    Vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void Populate(DrawList& list) const override;
};

}  // namespace engine::ui
