#pragma once
// Internal: one quad of a graphic in element units, turned into UiVertex by EmitShapeQuad.
#include <glm/mat3x3.hpp>

#include "engine/ui/DrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

struct ShapeQuad {
    glm::mat3 matrix{1.0f};   // element units -> screen pixels
    Vec2 pxScale{1.0f};       // screen pixels per element unit along x and y
    Rect quad;                // the part drawn (element units)
    Rect shape;               // the whole shape (its centre and size feed the shader)
    Vec4 uv{0, 0, 1, 1};      // texture coordinates across `shape`
    Vec4 color{1.0f};
    ShapeCode code = ShapeCode::Textured;
    float paramPx = 0.0f;
    Vec4 fill{1.0f, 0.0f, 1.0f, 0.0f};
    float marginPx = 0.0f;    // quad grown by this many pixels (room for smooth edges)
};

void EmitShapeQuad(DrawList& list, const ShapeQuad& q);
Vec2 PixelScale(const glm::mat3& m);

}  // namespace engine::ui
