#pragma once
// DrawList: the 2D geometry of one frame of screens, built by the UiSystem from the laid-out
// graphics and drawn by the OpenGL back end in one shader. Exposed so tests can look at what
// would be drawn without a GPU.
//
// Every quad carries, besides its screen position, texture coordinates and colour, the
// point's position relative to the shape's centre in screen pixels, the shape's half size and
// a shape code, so the fragment shader draws rounded rectangles, circles, stars, arrows,
// coins and locks by signed distance, and cuts radial fills by angle.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MathUtil.h"

namespace engine::render { class Texture; }

namespace engine::ui {

// Shape codes shared with the fragment shader.
enum class ShapeCode : int {
    Textured = 0,   // texture (white when none) times colour
    Glyph = 1,      // signed-distance glyph; param = edge (0.5 the outline of the glyph, lower = bolder)
    RoundedRect = 2,  // param = corner radius (pixels)
    Circle = 3,     // param = ring thickness (pixels), 0 = a filled disc
    Star = 4,
    Arrow = 5,      // pointing up (+y of the element)
    Coin = 6,
    Lock = 7,
};

struct UiVertex {
    Vec2 position;  // screen pixels
    Vec2 uv;
    Vec4 color;
    Vec2 local;     // pixels from the shape centre, in the shape's own axes
    Vec2 half;      // half size of the shape in pixels
    Vec2 shape;     // x = ShapeCode, y = parameter
    Vec4 fill;      // x = amount (>= 1 draws all), y = start angle (radians), z = +1 clockwise / -1, w = radial flag
};

struct UiBatch {
    // Texture of the batch: nullptr draws with a white texel. GL texture names are used when
    // glTexture != 0 (raw images of render targets made elsewhere).
    const render::Texture* texture = nullptr;
    uint32_t glTexture = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class DrawList {
public:
    void Clear() { vertices.clear(); indices.clear(); batches.clear(); }
    // Starts or continues a batch with this texture.
    void UseTexture(const render::Texture* texture, uint32_t glTexture = 0);
    // Adds a quad: four vertices in order bottom-left, top-left, top-right, bottom-right.
    void AddQuad(const UiVertex (&v)[4]);

    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiBatch> batches;
};

}  // namespace engine::ui
