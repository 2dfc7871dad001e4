/*
 * Keeps a paintable copy of an object's texture and applies strokes to it. OnCreate allocates the
 * targets, Start finds the mesh, puts mainTexture into the material and fills the targets with the
 * earlier picture, and RenderUVSpace then adds one stroke per call. A stroke is drawn into
 * targetTexture1 while the shader reads mainTexture, and is then copied back, so both hold the
 * same picture between strokes.
 */
#include "paint/PaintedSubject.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "paint/PaintShaders.h"

using namespace engine;
using namespace engine::render;

std::shared_ptr<RenderTexture> PaintedSubject::NewTarget() const {
    auto t = std::make_shared<RenderTexture>(textureSize, textureSize, 0, TextureFormat::RGBA8);
    t->wrapMode = WrapMode::Repeat;
    return t;
}

void PaintedSubject::OnCreate() {
    if (textureSize < 1 || textureSize > 8192) {
        Log::Warn("PaintedSubject on '{}': textureSize {} is outside 1..8192; using 512", name(), textureSize);
        textureSize = 512;
    }
    mainTexture = NewTarget();
    targetTexture1 = NewTarget();
    targetTexture2 = NewTarget();
}

void PaintedSubject::Start() {
    auto* renderer = gameObject().GetComponent<MeshRenderer>();
    // A MeshFilter's mesh wins over the renderer's own when both are set.
    if (auto* filter = gameObject().GetComponent<MeshFilter>(); filter && filter->sharedMesh) mesh_ = filter->sharedMesh;
    else if (renderer && renderer->mesh) mesh_ = renderer->mesh;
    if (!mesh_) Log::Warn("PaintedSubject on '{}': the object has no mesh; give it a MeshFilter or a MeshRenderer mesh", name());
    if (!renderer) {
        Log::Warn("PaintedSubject on '{}': no MeshRenderer shows the painted texture", name());
        return;
    }
    Material& material = renderer->material(0);
    // Must be read before the next line replaces it, or the old picture would be lost and
    // mainTexture would be copied onto itself.
    std::shared_ptr<Texture> previous = material.GetTexture(Material::MainTexId());
    material.SetTexture(Material::MainTexId(), mainTexture);

    // Both targets start as the old picture: the copy after each stroke takes the whole of
    // targetTexture1, so texels no triangle covers must already hold the texture.
    auto& rs = RenderSystem::Of(world());
    RenderTexture* before = rs.activeRenderTarget();
    static Material copy(PaintShaders::Copy());
    for (RenderTexture* t : {mainTexture.get(), targetTexture1.get()}) {
        rs.SetRenderTarget(t);
        if (previous) {
            copy.SetTexture(Material::MainTexId(), previous);
            rs.DrawMeshNow(PaintShaders::FullTargetQuad(), Mat4(1.0f), copy);
        } else {
            rs.ClearRenderTarget(false, true, colors::kWhite);
        }
    }
    // The static material outlives this subject, so its texture is unset instead of staying tied
    // to the last one copied.
    copy.SetTexture(Material::MainTexId(), nullptr);
    rs.SetRenderTarget(before);
}

void PaintedSubject::RenderUVSpace(const Material& uvSpaceMaterial, const Material* /*fixUVIslandMaterial*/) {
    if (!mesh_ || !targetTexture1 || !mainTexture) return;
    auto& rs = RenderSystem::Of(world());
    RenderTexture* before = rs.activeRenderTarget();
    // The paint shader samples mainTexture, and a texture must not be read and drawn to in the
    // same pass, hence the detour through targetTexture1. It is not cleared, so texels outside the
    // mesh's triangles keep their picture.
    rs.SetRenderTarget(targetTexture1.get());
    // The identity matrix is enough because the paint shader takes its output position from the
    // uv.
    rs.DrawMeshNow(*mesh_, Mat4(1.0f), uvSpaceMaterial);
    rs.SetRenderTarget(before);
    rs.CopyTexture(*targetTexture1, *mainTexture);
}

void PaintedSubject::OnDestroy() {
    for (auto* t : {&mainTexture, &targetTexture1, &targetTexture2}) {
        if (*t) (*t)->Release();
    }
}
