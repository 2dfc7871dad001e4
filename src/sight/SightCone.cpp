/*
 * Assembles the sight cone rig: a root object, a depth camera and two floor renderers beneath it,
 * and the components that drive them. Children and material are made first because the root's
 * components are configured with references to them. One material serves both renderers, so its
 * colours and inputs are set in one place. The finished root is switched off, and the caller sets
 * a target and activates it.
 */
#include "sight/SightCone.h"

#include "engine/core/World.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "sight/RadarVisualizer.h"
#include "sight/SightFan.h"
#include "sight/SightReveal.h"
#include "sight/SightShaders.h"

using namespace engine;
using namespace engine::render;

namespace {

SceneObject& Child(SceneObject& parent, const char* name, const Vec3& localPosition) {
    SceneObject& o = parent.world().CreateObject(name);
    // The local position is set after parenting, so it counts from the parent.
    o.transform().SetParent(&parent.transform(), false);
    o.transform().SetLocalPosition(localPosition);
    return o;
}

}  // namespace

RadarVisualizer& BuildSightCone(World& world, const SightConeDef& def) {
    using physics::Layers;
    SceneObject& root = world.CreateObject(def.name);

    SceneObject& camObject = Child(root, "DepthCamera", {0.0f, def.eyeHeight, 0.0f});
    auto& cam = camObject.AddComponent<Camera>();
    cam.fieldOfView = def.depthFieldOfView;
    cam.nearClipPlane = 0.05f;
    cam.farClipPlane = def.depthFarClip;
    cam.depth = -100.0f;
    // SightFan casts its rays against the same two layers; change both together, or the mesh and
    // the depth image will disagree about what blocks sight.
    cam.cullingMask = Layers::GetMask({"Wall", "Door"});
    // Where nothing was drawn the image says "farther than anything".
    cam.clearFlags = CameraClearFlags::SolidColor;
    // The distance goes in red, the one channel an R32F target stores.
    cam.backgroundColor = Color(SightShaders::kNothingDistance, 0.0f, 0.0f, 1.0f);

    auto material = std::make_shared<Material>(SightShaders::View());
    material->name = "SightView";
    material->SetColor("_ColorInSight", def.inSightColor);
    material->SetColor("_ColorOutOfSight", def.outOfSightColor);

    // SightFan gives both their meshes every frame.
    auto floorRenderer = [&](const char* name, float lift) -> MeshRenderer& {
        auto& r = Child(root, name, {0.0f, lift, 0.0f}).AddComponent<MeshRenderer>();
        r.sharedMaterials = {material};
        return r;
    };
    // The blind spots sit a hair below the fan so the two never fight where both draw.
    MeshRenderer& inSight = floorRenderer("ConeInSight", def.floorLift + 0.005f);
    MeshRenderer& outOfSight = floorRenderer("ConeOutOfSight", def.floorLift);

    // The fields are filled in the callback because RadarVisualizer uses the camera, image size,
    // material and renderers as soon as it is created.
    RadarVisualizer& radar = root.AddComponentWith<RadarVisualizer>([&](RadarVisualizer& v) {
        v.depthRenderCamera = &cam;
        v.textureWith = def.textureWith;
        v.textureHeight = def.textureHeight;
        v.fov = def.fov;
        v.depthReplacementShader = SightShaders::Depth();
        v.materialView = material;
        v.renderer1 = &inSight;
        v.renderer2 = &outOfSight;
    });
    root.AddComponentWith<SightFan>([&](SightFan& f) {
        f.radar = &radar;
        f.radius = def.coneRadius;
    });
    if (def.revealInvisible) {
        root.AddComponentWith<SightReveal>([&](SightReveal& s) {
            s.radar = &radar;
            s.viewCamera = def.viewCamera;
        });
        // Clears just this layer's bit and keeps the rest of the mask. It takes effect at build
        // time, even while the rig is inactive; with no viewCamera given, no camera's mask is
        // changed here.
        if (def.viewCamera) def.viewCamera->cullingMask &= ~Layers::Bit(Layers::NameToLayer("Invisible"));
    }
    root.SetActive(false);
    return radar;
}
