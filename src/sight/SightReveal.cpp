/*
 * Redraws the bodies on the "Invisible" layer into the view camera with materials that discard
 * whatever the cone does not see. The layer is taken out of that camera's culling mask, and
 * LateUpdate queues one draw per usable renderer. The cone's inputs are copied from the material
 * that RadarVisualizer fills in its Update, so both judge sight by the same numbers.
 */
#include "sight/SightReveal.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "sight/RadarVisualizer.h"
#include "sight/SightShaders.h"

using namespace engine;
using namespace engine::render;

namespace {

int InvisibleLayer() {
    static const int layer = physics::Layers::NameToLayer("Invisible");
    return layer;
}

// The renderer's own mesh wins over a MeshFilter on the same object; null means there is nothing
// to draw.
std::shared_ptr<const Mesh> MeshOf(const MeshRenderer& r) {
    if (r.mesh) return r.mesh;
    if (auto* filter = r.gameObject().GetComponent<MeshFilter>()) return filter->sharedMesh;
    return nullptr;
}

}  // namespace

Camera* SightReveal::ViewCamera() const {
    if (Camera* c = viewCamera.get()) return c;
    return Camera::Main(world());
}

void SightReveal::OnEnable() {
    if (Camera* cam = ViewCamera()) cam->cullingMask &= ~physics::Layers::Bit(InvisibleLayer());
}

void SightReveal::LateUpdate() {
    // Cleared before the early returns, so a frame without cone or camera reports 0.
    revealedCount_ = 0;
    RadarVisualizer* cone = radar.get();
    if (!cone || !cone->materialView || !cone->depthTexture) return;
    Camera* cam = ViewCamera();
    if (!cam) return;
    // The bodies on the layer are drawn here only; a camera made after OnEnable learns it now.
    cam->cullingMask &= ~physics::Layers::Bit(InvisibleLayer());

    // Drops entries whose renderer is gone, along with their materials.
    std::erase_if(bodies_, [](const Body& b) { return !b.renderer; });
    const Material& view = *cone->materialView;
    RenderSystem& rs = RenderSystem::Of(world());
    const int invisible = InvisibleLayer();
    for (MeshRenderer* r : rs.renderers()) {
        if (r->layer() != invisible || !r->isActiveAndEnabled()) continue;
        auto mesh = MeshOf(*r);
        if (!mesh || mesh->vertexCount() == 0) continue;
        auto it = std::find_if(bodies_.begin(), bodies_.end(), [r](const Body& b) { return b.renderer.get() == r; });
        const auto& own = r->sharedMaterial();
        // A part without a material or shader counts as opaque.
        const bool translucent = own && own->shader() && own->shader()->def().blend != BlendMode::Opaque;
        // The shader is chosen once, when a renderer is first met; later frames reuse that
        // material and refresh only its values.
        if (it == bodies_.end()) {
            bodies_.push_back({r, std::make_shared<Material>(translucent ? SightShaders::RevealTransparent() : SightShaders::Reveal())});
            it = bodies_.end() - 1;
        }
        Material& m = *it->material;
        if (own) m.SetColor(own->color());
        m.SetTexture(RadarVisualizer::DepthTexId(), cone->depthTexture);
        m.SetVector(RadarVisualizer::CamPosId(), view.GetVector(RadarVisualizer::CamPosId()));
        m.SetFloat(RadarVisualizer::FovCosineId(), view.GetFloat(RadarVisualizer::FovCosineId()));
        m.SetMatrix(RadarVisualizer::VMatId(), view.GetMatrix(RadarVisualizer::VMatId()));
        m.SetMatrix(RadarVisualizer::VPMatId(), view.GetMatrix(RadarVisualizer::VPMatId()));
        // Each body needs its own material because the draw is queued: with a shared one, a later
        // body's colour would replace an earlier one's.
        rs.DrawMesh(std::move(mesh), r->transform().localToWorldMatrix(), it->material, r->layer(), cam);
        ++revealedCount_;
    }
}
