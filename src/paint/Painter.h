#pragma once
// Painter: paints with the pointer onto the textures of PaintedSubject meshes. While the
// primary pointer button is held, every frame runs Paint(): the paint camera (a copy of the
// main camera's view, made when the painter is created) renders the distances it sees into
// `depthTexture`, then each subject's mesh is drawn in its own texture space with
// `uvSpaceMaterial`, which adds the brush where the brush rectangle around the pointer covers
// the visible surface and keeps the texture elsewhere.
// Fill `subjects` before the painter is created (AddComponentWith): the first subject's layer
// is what the paint camera sees. A painter created without subjects logs and stays idle.
//
//   auto& painter = obj.AddComponentWith<Painter>([&](Painter& p) {
//       p.subjects = {ballSubject};
//       p.brushTexture = Painter::SoftBrush(64);
//       p.color = colors::kRed;
//   });
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "paint/PaintedSubject.h"

class Painter : public engine::Component {
public:
    // The paint material (a "Paint/UVSpace" material is made when none is given).
    std::shared_ptr<engine::render::Material> uvSpaceMaterial;
    // Kept for scenes that set it; no step uses it.
    std::shared_ptr<engine::render::Material> fixUVIslandMaterial;
    // Side of the square brush in screen pixels.
    float brushSize = 50.0f;
    engine::render::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    // The meshes to paint, in painting order; at least one when the painter is created.
    std::vector<engine::Ref<PaintedSubject>> subjects;
    // The paint camera's target (created: textureSize x textureSize, R32F, 16-bit depth;
    // released when the painter is destroyed).
    std::shared_ptr<engine::render::RenderTexture> depthTexture;
    // Side of depthTexture in pixels (1..8192).
    int textureSize = 1024;
    // The brush shape (nullptr: a full square).
    std::shared_ptr<engine::render::Texture> brushTexture;
    // What the paint camera draws every object with; the default writes distances from the
    // camera, which the paint shader compares against. nullptr draws the objects' own
    // shaders and turns the visibility test off (paint then reaches hidden faces too).
    std::shared_ptr<engine::render::Shader> depthReplacementShader = engine::render::Shader::Find("DepthDistance");

    // The brush rectangle in screen fractions for a pointer at `pointer` (pixels) on a
    // `screen`-sized screen: rect = (x0, y0, w, h) and clamp = rect's corners limited to
    // [0, 1] as (x0, y0, x1, y1). Only the clamp is limited; the rect may leave the screen.
    struct BrushRect {
        engine::Vec4 rect{0.0f};
        engine::Vec4 clamp{0.0f};
    };
    static BrushRect BrushRectFor(engine::Vec2 pointer, engine::Vec2 screen, float brushSize);

    // One painting step at the current pointer position. Does nothing when the painter is idle.
    void Paint();

    // The paint camera (nullptr while idle). It stays disabled and renders only in Paint().
    engine::render::Camera* paintCamera() const { return camera_.get(); }

    // A round brush with a soft rim, white, alpha falling to 0 at the edge.
    static std::shared_ptr<engine::render::Texture> SoftBrush(int size = 64);

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::render::Camera> camera_;
};
