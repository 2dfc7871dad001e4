/*
 * Assembles a character's look from scaled copies of a few shared unit meshes and recolours it
 * later. BuildCharacterBody retires an earlier "Visual" child, creates a new one and hangs the
 * parts below it through AddPart. SetCharacterBodyColors finds those parts again purely by object
 * name, so the names used while building and recolouring must stay the same.
 */
#include "engine/render/CharacterBody.h"

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace engine::render {

namespace {

// Shared meshes: every body uses the same unit shapes, scaled by its transforms.
const std::shared_ptr<Mesh>& BodyMesh() {
    static auto m = Mesh::Capsule(0.5f, 2.0f, 14, 4);
    return m;
}
const std::shared_ptr<Mesh>& EyeMesh() {
    static auto m = Mesh::Sphere(0.5f, 10, 6);
    return m;
}

const std::shared_ptr<Mesh>& ShadowMesh() {
    static auto m = Mesh::Disc(0.5f, 20);
    return m;
}

// Attaches the part without keeping its world pose, so the caller's local position and scale are
// relative to the parent. The mesh is shared, but each part gets its own material and so its own
// colour.
MeshRenderer& AddPart(SceneObject& parent, const char* name, const std::shared_ptr<Mesh>& mesh, const Color& color, int layer) {
    SceneObject& o = parent.world().CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    o.SetLayer(layer);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.sharedMaterials = {Material::Create("Lit", color)};
    return r;
}

// Tolerates a null object or one without a renderer, so a body lacking some part is still
// recoloured as far as it goes.
void Recolor(SceneObject* o, const Color& c) {
    if (!o) return;
    if (auto* r = o->GetComponent<MeshRenderer>()) r->material().SetColor(c);
}

// Passes null through, so lookups can be chained: a missing eye simply yields a missing pupil.
SceneObject* Child(SceneObject* o, const char* name) {
    if (!o) return nullptr;
    Transform* t = o->transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

SceneObject& BuildCharacterBody(SceneObject& parent, const CharacterBodyDef& def) {
    for (Transform* t : parent.transform().children())
        if (t->gameObject().name() == "Visual" && !t->gameObject().IsDestroying()) {
            // Destruction is deferred to the end of the frame, so the old object is renamed at
            // once; otherwise a name lookup in the same frame could still find it beside the new
            // "Visual".
            t->gameObject().SetName("Visual (old)");
            Destroy(t->gameObject());
            break;
        }
    int layer = def.layer >= 0 ? def.layer : parent.layer();
    // A capsule cannot be shorter than its two caps: height 0.5 with radius 0.42 becomes 0.84.
    float h = std::max(def.height, 2.0f * def.radius), r = def.radius;

    SceneObject& visual = parent.world().CreateObject("Visual");
    visual.transform().SetParent(&parent.transform(), false);
    visual.SetLayer(layer);

    // The unit capsule is 1 wide and 2 tall; stand it on y = 0.
    MeshRenderer& body = AddPart(visual, "Body", BodyMesh(), def.bodyColor, layer);
    // With the default height 1.1 and radius 0.32 the scale is (0.64, 0.55, 0.64), giving a body
    // 0.64 wide and 1.1 tall, raised by 0.55 so its bottom touches y = 0.
    body.transform().SetLocalScale({2.0f * r, h * 0.5f, 2.0f * r});
    body.transform().SetLocalPosition({0, h * 0.5f, 0});

    // Eyes on the front (+Z) of the upper body, a little apart, looking forward.
    float eyeSize = r * 0.62f;
    float eyeY = h - r * 0.8f;
    for (int side = 0; side < 2; ++side) {
        float x = (side == 0 ? -1.0f : 1.0f) * r * 0.4f;
        MeshRenderer& eye = AddPart(visual, side == 0 ? "EyeLeft" : "EyeRight", EyeMesh(), def.eyeColor, layer);
        eye.transform().SetLocalPosition({x, eyeY, r * 0.8f});
        eye.transform().SetLocalScale(Vec3(eyeSize));
        MeshRenderer& pupil = AddPart(eye.gameObject(), "Pupil", EyeMesh(), def.pupilColor, layer);
        // These values are in the eye's scaled space, where the eye has radius 0.5. The pupil's
        // radius is 0.29, so it reaches z = 0.59 and shows 0.09 in front of the eye.
        pupil.transform().SetLocalPosition({0, 0.02f, 0.3f});
        pupil.transform().SetLocalScale(Vec3(0.58f));
    }
    // A soft round shadow on the ground grounds the body in the flat-lit scene.
    MeshRenderer& shadow = AddPart(visual, "Shadow", ShadowMesh(), Color(0.1f, 0.12f, 0.2f, 0.22f), layer);
    shadow.sharedMaterials = {Material::Create("UnlitTransparent", Color(0.1f, 0.12f, 0.2f, 0.22f))};
    // The small lift keeps the disc from flickering against ground at y = 0.
    shadow.transform().SetLocalPosition({0, 0.02f, 0});
    shadow.transform().SetLocalScale(Vec3(r * 2.6f, 1, r * 2.6f));
    return visual;
}

bool SetCharacterBodyColors(SceneObject& parent, const CharacterBodyDef& def) {
    SceneObject* visual = nullptr;
    for (Transform* t : parent.transform().children())
        if (t->gameObject().name() == "Visual") visual = &t->gameObject();
    if (!visual) return false;
    Recolor(Child(visual, "Body"), def.bodyColor);
    for (const char* eye : {"EyeLeft", "EyeRight"}) {
        SceneObject* e = Child(visual, eye);
        Recolor(e, def.eyeColor);
        Recolor(Child(e, "Pupil"), def.pupilColor);
    }
    return true;
}

}  // namespace engine::render
