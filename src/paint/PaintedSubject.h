#pragma once
// PaintedSubject: a mesh whose texture can be painted by a Painter. It owns the painted
// texture `mainTexture` and shows it through "_MainTex" of its renderer's material (the
// renderer gets its own material copy). The painted texture starts as the material's previous
// "_MainTex" (white when there was none), so strokes are added to the existing picture.
//
//   auto& subject = ball.AddComponent<PaintedSubject>();     // ball has a MeshRenderer
//   painter.subjects = {subject};
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

class PaintedSubject : public engine::Component {
public:
    // The painted texture (created; RGBA8, no depth buffer, repeating).
    std::shared_ptr<engine::render::RenderTexture> mainTexture;
    // Side of the square textures in pixels (1..8192), read when the subject is created.
    int textureSize = 512;
    // The target the texture-space pass draws into before it is copied to mainTexture.
    std::shared_ptr<engine::render::RenderTexture> targetTexture1;
    // Created like the others; no step uses it.
    std::shared_ptr<engine::render::RenderTexture> targetTexture2;

    // Draws the subject's mesh into targetTexture1 with `uvSpaceMaterial` (its properties as
    // the painter set them), restores the previous target, then copies targetTexture1 into
    // mainTexture on the GPU. `fixUVIslandMaterial` is not used. Does nothing before the
    // subject's first frame or without a mesh.
    void RenderUVSpace(const engine::render::Material& uvSpaceMaterial, const engine::render::Material* fixUVIslandMaterial = nullptr);

    // The mesh taken at the first frame (nullptr before it, or when the object has none).
    const engine::render::Mesh* mesh() const { return mesh_.get(); }

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<engine::render::RenderTexture> NewTarget() const;

    std::shared_ptr<engine::render::Mesh> mesh_;
};
