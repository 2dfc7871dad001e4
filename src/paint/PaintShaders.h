#pragma once
// The shaders of the paint tools, registered in the renderer's registry on first use.
//
// "Paint/UVSpace" draws a mesh into its own texture: each vertex lands at its texture
// coordinate, while its object position goes through "_MVMatrix" and "_PMatrix" to the paint
// camera's screen. A texel takes "_BrushColor" through "_BrushTex" where that screen point lies
// inside "_BrushUVRect" (x, y, width, height in screen fractions) and inside "_BrushUVClamp"
// (x0, y0, x1, y1), and where the surface is the one the paint camera saw in "_DepthTex"
// (distances from the camera in world units, sampled through "_DepthUVRect"); elsewhere the
// texel keeps "_MainTex". The brush's strength is its alpha times its brightness (the largest
// of its colour channels) times the brush colour's alpha. "_DepthTest" 0 paints through
// hidden surfaces (for a depth texture that holds no distances).
//
// "Paint/Copy" copies "_MainTex" over the whole active target (a full-target quad from
// FullTargetQuad()); the painted subjects use it to start from their material's texture.
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"

struct PaintShaders {
    static constexpr const char* kUVSpaceName = "Paint/UVSpace";
    static constexpr const char* kCopyName = "Paint/Copy";

    // The registered shaders (registered on the first call).
    static std::shared_ptr<engine::render::Shader> UVSpace();
    static std::shared_ptr<engine::render::Shader> Copy();
    // A fresh material of the texture-space paint shader.
    static std::shared_ptr<engine::render::Material> NewUVSpaceMaterial();
    // A quad covering clip space (-1..1), uv 0..1, for copies with "Paint/Copy".
    static const engine::render::Mesh& FullTargetQuad();
};
