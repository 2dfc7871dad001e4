/*
 * Builds low-poly character bodies from unit shapes and recolours them in place.
 * BuildCharacterBody turns a definition into a Shape, which fixes where face and parts sit, and
 * asks MeshesFor for the matching body and trim meshes. Those come from a process-wide cache keyed
 * by shape and not by colour, so bodies differing only in colour share geometry. Colour enters
 * only with the materials of the scene objects made under "Visual". SetCharacterBodyColors later
 * finds these objects by name, so the names given while building must match the names looked up
 * there.
 */
#include "look/CharacterBody.h"

#include "engine/core/MathUtil.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace look {

using namespace engine;
using namespace engine::render;

namespace {

using engine::math::kPi;
// Has to stay in step with the name chain in AddPart: a name listed only here passes
// IsCharacterPart but adds no geometry, and one handled only there is reported as unknown.
constexpr std::array<std::string_view, 9> kPartNames = {"ears", "catEars", "tail", "beanie", "cap", "visor", "horns", "antenna", "crown"};
// Vertex colour of the seeker's brows: a dark shade of the body colour.
constexpr Color kBrowShade{0.22f, 0.2f, 0.24f, 1.0f};

// ---- unit shapes, shared ------------------------------------------------------------------

const std::shared_ptr<Mesh>& SphereMesh() {
    // Radius 0.5 makes the sphere one unit across, so a size given to Place is the part's full
    // width, height and depth. The dome and tube below have radius 1, so for them the x and z
    // sizes are radii.
    static auto m = Mesh::Sphere(0.5f, 16, 10);
    return m;
}
const std::shared_ptr<Mesh>& ConeMesh() {  // base radius 0.5 on y = 0, tip at y = 1
    // The middle point lies on the straight line from rim to tip, so it adds a ring of vertices
    // without changing the outline.
    static const std::array<Vec2, 3> profile = {Vec2(0.5f, 0.0f), Vec2(0.25f, 0.5f), Vec2(0.0f, 1.0f)};
    static auto m = Mesh::Lathe(profile, 14);
    return m;
}
const std::shared_ptr<Mesh>& DomeMesh() {  // a half sphere of radius 1 over y = 0
    static auto m = [] {
        std::vector<Vec2> profile;
        for (int i = 0; i <= 6; ++i) {
            float a = 0.5f * kPi * static_cast<float>(i) / 6.0f;
            profile.push_back({std::cos(a), std::sin(a)});
        }
        // The cosine of a rounded quarter turn is a tiny non-zero number; setting it to 0 puts the
        // last ring exactly on the axis and closes the pole.
        profile.back().x = 0.0f;
        return Mesh::Lathe(profile, 18);
    }();
    return m;
}
const std::shared_ptr<Mesh>& TubeMesh() {  // an open band of radius 1 from y = 0 to 1
    static const std::array<Vec2, 2> profile = {Vec2(1.0f, 0.0f), Vec2(1.0f, 1.0f)};
    static auto m = Mesh::Lathe(profile, 18);
    return m;
}
const std::shared_ptr<Mesh>& StickMesh() {
    static auto m = Mesh::Cylinder(0.5f, 1.0f, 8);
    return m;
}
const std::shared_ptr<Mesh>& ShadowMesh() {
    static auto m = Mesh::Disc(0.5f, 20);
    return m;
}
// A smile one unit wide: beads along an arc whose ends curve up, centred on the origin.
const std::shared_ptr<Mesh>& MouthMesh() {
    static auto m = [] {
        std::vector<Mesh::Part> beads;
        // Chosen so that the outermost bead centres land at x = -0.5 and 0.5: radius * sin(60°) =
        // 0.5, which gives a radius of about 0.577.
        const float reach = glm::radians(60.0f), radius = 0.5f / std::sin(reach);
        for (int i = 0; i <= 8; ++i) {
            float a = -reach + 2.0f * reach * static_cast<float>(i) / 8.0f;
            // The middle bead sits at y = -0.15 and the end beads at about 0.577 * 0.5 - 0.15 =
            // 0.14, so the ends turn up. Rolling the mouth by 180 degrees therefore makes a frown.
            Vec3 at(radius * std::sin(a), radius * (1.0f - std::cos(a)) - 0.15f, 0.0f);
            beads.push_back({SphereMesh(), glm::scale(glm::translate(Mat4(1.0f), at), Vec3(0.17f, 0.17f, 0.12f))});
        }
        return Mesh::Combine(beads, "Mouth");
    }();
    return m;
}

// Scales first, then rolls about Z, then moves, so `size` is measured along the part's own axes
// and `at` is where the unit shape's origin ends up: the centre of a sphere, but the base of a
// cone, dome or tube. A positive roll is counter-clockwise seen from the front (+Z).
Mat4 Place(const Vec3& at, float rollDegrees, const Vec3& size) {
    Mat4 m = glm::translate(Mat4(1.0f), at);
    if (rollDegrees != 0.0f) m = glm::rotate(m, glm::radians(rollDegrees), Vec3(0, 0, 1));
    return glm::scale(m, size);
}

// ---- the body's shape ---------------------------------------------------------------------

// Where the face and the parts sit, from the body's size and kind.
struct Shape {
    // The height is raised to at least two radii. That keeps the dome's base above the rounded
    // bottom in TorsoMesh, so the outline runs upwards without folding back, however small a
    // height is asked for.
    float h, r;
    float bottom, top;   // radius of the lower and the upper body
    float topSquash;     // height of the head's dome over its radius
    float width;         // x over z of the whole body (the seeker is broad)
    float eyeY, frontZ;  // eye height; how far forward the face is

    explicit Shape(const CharacterBodyDef& d) : h(std::max(d.height, 2.0f * d.radius)), r(d.radius) {
        // The round body is wider below (1.04 r against 0.96 r) and the seeker wider above (0.86 r
        // against 1.06 r). With the seeker's radius of 0.42 that is about 0.36 below and 0.45
        // above.
        bottom = r * (d.seeker ? 0.86f : 1.04f);
        top = r * (d.seeker ? 1.06f : 0.96f);
        topSquash = d.seeker ? 0.7f : 1.0f;
        width = d.seeker ? 1.12f : 1.0f;
        eyeY = h - r * (d.seeker ? 0.92f : 0.82f);
        // Slightly less than the upper radius, so the eyes sink partly into the head instead of
        // floating in front of it.
        frontZ = top * 0.84f;
    }
    float headTop() const { return h; }
};

// Draws the side outline from the bottom pole to the top pole and spins it around the Y axis. No
// points are needed for the flank: the last bottom point and the first dome point are simply
// joined. With the default height 1.1 and radius 0.32 it runs from y = 0.20 to y = 0.79.
std::shared_ptr<Mesh> TorsoMesh(const Shape& s) {
    std::vector<Vec2> profile;
    const float bottomHeight = s.bottom * 0.6f;
    for (int i = 0; i <= 4; ++i) {  // a flattened round bottom, from the pole out
        float a = -0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / 4.0f;
        // Adding bottomHeight lifts the curve so that its pole rests on y = 0, the ground level of
        // "Visual".
        profile.push_back({std::cos(a) * s.bottom, bottomHeight + std::sin(a) * bottomHeight});
    }
    const float domeHeight = s.top * s.topSquash, domeBase = s.h - domeHeight;
    for (int i = 0; i <= 7; ++i) {  // the head's dome, from the equator up to the pole
        float a = 0.5f * kPi * static_cast<float>(i) / 7.0f;
        profile.push_back({std::cos(a) * s.top, domeBase + std::sin(a) * domeHeight});
    }
    // Both ends must lie exactly on the axis; the rounded cosines would leave them a hair beside
    // it.
    profile.front().x = 0.0f;
    profile.back().x = 0.0f;
    return Mesh::Lathe(profile, 22);
}

// The parts of one body, sorted into those in the body colour and those in the accent colour.
struct PartLists {
    std::vector<Mesh::Part> body, trim;
};

// A flattened sphere pushed forward by 0.78 of the head's radius: its rear half is hidden in the
// head and the front sticks out as the peak. Shared by the cap and the visor.
void AddBill(PartLists& p, const Shape& s, float y) {
    p.trim.push_back({SphereMesh(), Place({0, y, s.top * 0.78f}, 0, {s.r * 1.25f * s.width, s.r * 0.1f, s.r * 1.1f})});
}

// Appends the geometry of one named part; a name that matches no branch adds nothing. Offsets are
// multiples of the radius, so parts grow with the body, and sideways ones also take the width
// factor to stay on the broad seeker's head.
void AddPart(PartLists& p, const Shape& s, std::string_view name) {
    const float r = s.r, h = s.headTop(), w = s.width;
    if (name == "ears") {
        for (float side : {-1.0f, 1.0f}) {
            // The roll is -side * 25, so the right ear (side = 1) turns clockwise and the left one
            // counter-clockwise: both lean outwards. The accent inside sits 0.11 r further forward
            // so that it shows on the front.
            p.body.push_back({SphereMesh(), Place({side * 0.62f * r * w, h - 0.12f * r, -0.05f * r}, -side * 25.0f, {0.56f * r, 0.56f * r, 0.3f * r})});
            p.trim.push_back({SphereMesh(), Place({side * 0.62f * r * w, h - 0.13f * r, 0.06f * r}, -side * 25.0f, {0.32f * r, 0.32f * r, 0.16f * r})});
        }
    } else if (name == "catEars") {
        for (float side : {-1.0f, 1.0f}) {
            p.body.push_back({ConeMesh(), Place({side * 0.5f * r * w, h - 0.32f * r, 0}, -side * 22.0f, {0.55f * r, 0.68f * r, 0.32f * r})});
            p.trim.push_back({ConeMesh(), Place({side * 0.5f * r * w, h - 0.3f * r, 0.08f * r}, -side * 22.0f, {0.3f * r, 0.5f * r, 0.14f * r})});
        }
    } else if (name == "tail") {
        p.trim.push_back({SphereMesh(), Place({0, 0.32f * h, -s.bottom * 1.02f}, 0, Vec3(0.46f * r))});
    } else if (name == "beanie") {
        // The dome rises 0.64 r from a rim 0.5 r below the head's top, so it ends 0.14 r above the
        // head and covers it. The pompom, 0.36 r across and centred at 0.18 r, starts level with
        // the head's top and overlaps the dome.
        const float rim = h - 0.5f * r;
        p.trim.push_back({DomeMesh(), Place({0, rim, 0}, 0, {s.top * 1.05f * w, 0.64f * r, s.top * 1.05f})});
        p.trim.push_back({TubeMesh(), Place({0, rim - 0.06f * r, 0}, 0, {s.top * 1.1f * w, 0.16f * r, s.top * 1.1f})});
        p.trim.push_back({SphereMesh(), Place({0, h + 0.18f * r, 0}, 0, Vec3(0.36f * r))});
    } else if (name == "cap") {
        const float rim = h - 0.42f * r;
        p.trim.push_back({DomeMesh(), Place({0, rim, 0}, 0, {s.top * 1.04f * w, 0.54f * r, s.top * 1.04f})});
        AddBill(p, s, rim + 0.02f * r);
    } else if (name == "visor") {
        const float rim = h - 0.46f * r;
        // The band is an open tube, so the top of the head stays visible, unlike under the cap's
        // dome.
        p.trim.push_back({TubeMesh(), Place({0, rim, 0}, 0, {s.top * 1.02f * w, 0.17f * r, s.top * 1.02f})});
        AddBill(p, s, rim + 0.03f * r);
    } else if (name == "horns") {
        for (float side : {-1.0f, 1.0f})
            p.trim.push_back({ConeMesh(), Place({side * 0.44f * r * w, h - 0.14f * r, 0.05f * r}, -side * 28.0f, {0.3f * r, 0.6f * r, 0.3f * r})});
    } else if (name == "antenna") {
        p.trim.push_back({StickMesh(), Place({0, h + 0.2f * r, 0}, 0, {0.07f * r, 0.5f * r, 0.07f * r})});
        p.trim.push_back({SphereMesh(), Place({0, h + 0.48f * r, 0}, 0, Vec3(0.28f * r))});
    } else if (name == "crown") {
        // `ring` already includes the width factor and is the radius along x; dividing by w gives
        // back the plain radius for z, so the crown follows the oval head.
        const float ring = s.top * 0.6f * w, base = h - 0.16f * r;
        p.trim.push_back({TubeMesh(), Place({0, base, 0}, 0, {ring, 0.24f * r, ring / w})});
        for (int i = 0; i < 5; ++i) {
            float a = 2.0f * kPi * static_cast<float>(i) / 5.0f;
            // The five points stand 72 degrees apart, the first one at the front (sin 0 = 0, cos 0
            // = 1). They start at 0.2 r on a band 0.24 r high, so no gap opens between them.
            p.trim.push_back({ConeMesh(), Place({std::sin(a) * ring, base + 0.2f * r, std::cos(a) * ring / w}, 0, {0.2f * r, 0.34f * r, 0.2f * r})});
        }
    }
}

struct BodyMeshes {
    std::shared_ptr<Mesh> body, trim;  // trim may be null
};

// One pair of meshes per shape, built once: bodies of the same skin share them.
const BodyMeshes& MeshesFor(const CharacterBodyDef& d) {
    static std::map<std::string, BodyMeshes> cache;
    // Everything that changes geometry has to be in the key, or two different bodies would share
    // one mesh. Default proportions with ears give "1.100000/0.320000/h/ears". Parts count in the
    // order given, so the same set in another order gets its own entry.
    std::string key = std::to_string(d.height) + "/" + std::to_string(d.radius) + (d.seeker ? "/s" : "/h");
    for (const std::string& p : d.parts) key += "/" + p;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;

    const Shape s(d);
    PartLists parts;
    // Only the torso is stretched here; the parts apply s.width themselves in their positions and
    // sizes.
    parts.body.push_back({TorsoMesh(s), glm::scale(Mat4(1.0f), Vec3(s.width, 1.0f, 1.0f))});
    if (d.seeker) {  // heavy brows, inner ends low: the hunter's frown
        // The roll of side * 18 has the opposite sign to the ears', which lowers the end nearer
        // the nose on both sides. The brows go into the body mesh with their own vertex colour, so
        // a recoloured body darkens them along with it.
        for (float side : {-1.0f, 1.0f})
            parts.body.push_back({SphereMesh(), Place({side * 0.3f * s.r, s.eyeY + 0.34f * s.r, s.frontZ + 0.14f * s.r}, side * 18.0f,
                                                      {0.42f * s.r, 0.12f * s.r, 0.16f * s.r}),
                                  kBrowShade});
    }
    for (const std::string& p : d.parts) AddPart(parts, s, p);
    BodyMeshes meshes{Mesh::Combine(parts.body, "CharacterBody"), nullptr};
    if (!parts.trim.empty()) meshes.trim = Mesh::Combine(parts.trim, "CharacterTrim");
    // The returned reference stays valid when later shapes are added, because std::map does not
    // move its entries and nothing here erases them.
    return cache.emplace(std::move(key), std::move(meshes)).first->second;
}

// ---- scene objects ------------------------------------------------------------------------

MeshRenderer& AddRenderer(SceneObject& parent, const char* name, const std::shared_ptr<Mesh>& mesh, const Color& color, int layer) {
    SceneObject& o = parent.world().CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    o.SetLayer(layer);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.sharedMaterials = {Material::Create("LitSmooth", color)};
    return r;
}

// Accepts null, so callers can pass a Child result directly even when the object is absent, as
// "Trim" is on a body without accent parts.
void Recolor(SceneObject* o, const Color& c) {
    if (!o) return;
    if (auto* r = o->GetComponent<MeshRenderer>()) r->material().SetColor(c);
}

SceneObject* Child(SceneObject* o, const char* name) {
    if (!o) return nullptr;
    Transform* t = o->transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

std::span<const std::string_view> CharacterPartNames() { return kPartNames; }

bool IsCharacterPart(std::string_view name) {
    return std::find(kPartNames.begin(), kPartNames.end(), name) != kPartNames.end();
}

SceneObject& BuildCharacterBody(SceneObject& parent, const CharacterBodyDef& def) {
    for (Transform* t : parent.transform().children())
        if (t->gameObject().name() == "Visual" && !t->gameObject().IsDestroying()) {
            // The old object stays among the children until the end of the frame. Renaming it
            // first keeps lookups for "Visual", such as the one in SetCharacterBodyColors, from
            // finding the outgoing body.
            t->gameObject().SetName("Visual (old)");
            Destroy(t->gameObject());
            break;
        }
    const int layer = def.layer >= 0 ? def.layer : parent.layer();
    const Shape s(def);
    const BodyMeshes& meshes = MeshesFor(def);

    SceneObject& visual = parent.world().CreateObject("Visual");
    visual.transform().SetParent(&parent.transform(), false);
    visual.SetLayer(layer);
    AddRenderer(visual, "Body", meshes.body, def.bodyColor, layer);
    if (meshes.trim) AddRenderer(visual, "Trim", meshes.trim, def.accentColor, layer);

    // Eyes on the front (+Z) of the head, a little apart, looking forward.
    const float eyeSize = s.r * 0.62f;
    for (int side = 0; side < 2; ++side) {
        float x = (side == 0 ? -1.0f : 1.0f) * s.r * 0.4f * s.width;
        MeshRenderer& eye = AddRenderer(visual, side == 0 ? "EyeLeft" : "EyeRight", SphereMesh(), def.eyeColor, layer);
        eye.transform().SetLocalPosition({x, s.eyeY, s.frontZ});
        eye.transform().SetLocalScale(Vec3(eyeSize));
        MeshRenderer& pupil = AddRenderer(eye.gameObject(), "Pupil", SphereMesh(), def.pupilColor, layer);
        // Measured in eye units, as the pupil is a child of the eye: its front reaches 0.3 + 0.29
        // = 0.59, just beyond the eye's surface at 0.5. Scaling or moving the eye carries the
        // pupil along.
        pupil.transform().SetLocalPosition({0, 0.02f, 0.3f});
        pupil.transform().SetLocalScale(Vec3(0.58f));
    }
    MeshRenderer& mouth = AddRenderer(visual, "Mouth", MouthMesh(), def.pupilColor, layer);
    mouth.transform().SetLocalPosition({0, s.eyeY - 0.46f * s.r, s.frontZ + 0.1f * s.r});
    mouth.transform().SetLocalScale(Vec3(0.46f * s.r));

    // A soft round shadow on the ground grounds the body in the flat-lit scene.
    const Color shade(0.1f, 0.12f, 0.2f, 0.22f);
    SceneObject& shadow = parent.world().CreateObject("Shadow");
    shadow.transform().SetParent(&visual.transform(), false);
    shadow.SetLayer(layer);
    auto& shadowRenderer = shadow.AddComponent<MeshRenderer>();
    shadowRenderer.mesh = ShadowMesh();
    shadowRenderer.sharedMaterials = {Material::Create("UnlitTransparent", shade)};
    // Lifted slightly so that the disc does not lie in the same plane as a floor at y = 0 and
    // flicker against it.
    shadow.transform().SetLocalPosition({0, 0.02f, 0});
    shadow.transform().SetLocalScale(Vec3(s.r * 2.6f * s.width, 1, s.r * 2.6f));
    return visual;
}

// Reads only the four colours of `def`. Height, radius, seeker and parts are ignored, so a skin
// with other parts needs BuildCharacterBody instead. The shadow keeps its colour.
bool SetCharacterBodyColors(SceneObject& parent, const CharacterBodyDef& def) {
    SceneObject* visual = nullptr;
    for (Transform* t : parent.transform().children())
        if (t->gameObject().name() == "Visual") visual = &t->gameObject();
    if (!visual) return false;
    Recolor(Child(visual, "Body"), def.bodyColor);
    Recolor(Child(visual, "Trim"), def.accentColor);
    Recolor(Child(visual, "Mouth"), def.pupilColor);
    for (const char* eye : {"EyeLeft", "EyeRight"}) {
        SceneObject* e = Child(visual, eye);
        Recolor(e, def.eyeColor);
        Recolor(Child(e, "Pupil"), def.pupilColor);
    }
    return true;
}

}  // namespace look
