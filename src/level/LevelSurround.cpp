#include "level/LevelSurround.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/render.h"

using namespace engine;
using namespace engine::render;

namespace {

// How far the field reaches past the floor's edges: beyond what the playing camera sees
// from the edge and what the start-screen camera sees past the spawn.
constexpr float kFieldMargin = 26.0f;
// The field's top, just under the floor's top and the decoration strips' grass.
constexpr float kFieldTop = -0.12f;
// Props stand this far out from the floor's edge...
constexpr float kPropNear = 2.5f;
constexpr float kPropFar = 15.0f;
// ...but along Z no further than half the spacing of levels less the deepest floor's half.
constexpr float kPropFarAlongZ = 20.0f - 1.0f;

const Color kGrass = colors::Hex(0x8fd99a);
const Color kTrunk = colors::Hex(0xa8744f);
const Color kCrowns[] = {colors::Hex(0x4fb86a), colors::Hex(0x5cc777), colors::Hex(0x43a95f)};
const Color kBush = colors::Hex(0x6fcf7f);
const Color kRock = colors::Hex(0xb8c0cc);

Mat4 Place(const Vec3& at, const Vec3& scale) { return glm::scale(glm::translate(Mat4(1.0f), at), scale); }

// A point of the band round the floor (half sizes hw, hd), or nothing when the side drawn
// has no room along Z.
bool BandPoint(Random& random, float hw, float hd, Vec2& out) {
    const float zFar = std::min(kPropFar, kPropFarAlongZ - hd);
    const bool alongX = random.Range(0.0f, 1.0f) < 0.65f;  // the sides show most
    const float side = random.Range(0, 2) ? 1.0f : -1.0f;
    if (alongX) {
        out = {side * (hw + random.Range(kPropNear, kPropFar)), random.Range(-hd - zFar, hd + zFar)};
        return true;
    }
    if (zFar < kPropNear) return false;
    out = {random.Range(-hw - kPropFar, hw + kPropFar), side * (hd + random.Range(kPropNear, zFar))};
    return true;
}

}  // namespace

void BuildLevelSurround(SceneObject& root, const LevelDef& def) {
    World& world = root.world();
    const float hw = def.floorSize.x * 0.5f, hd = def.floorSize.y * 0.5f;
    auto child = [&](const char* name) -> SceneObject& {
        SceneObject& o = world.CreateObject(name);
        o.transform().SetParent(&root.transform(), false);
        return o;
    };

    SceneObject& field = child("Field");
    field.transform().SetLocalPosition({0, kFieldTop - 0.2f, 0});
    auto& fieldRenderer = field.AddComponent<MeshRenderer>();
    fieldRenderer.mesh = Mesh::Box({def.floorSize.x + 2 * kFieldMargin, 0.4f, def.floorSize.y + 2 * kFieldMargin});
    // Unlit: a flat field facing up takes the same colour from the scene's light anyway, and
    // it covers much of the screen, so it is drawn at the cheapest.
    fieldRenderer.sharedMaterials = {Material::Create("Unlit", kGrass)};

    static const auto trunk = Mesh::Cylinder(0.5f, 1.0f, 7);
    static const auto crown = Mesh::Sphere(0.5f, 9, 6);
    Random random(std::hash<std::string>{}(def.name) | 1);
    std::vector<Mesh::Part> parts;
    const int trees = 34, bushes = 22, rocks = 8;
    for (int i = 0; i < trees + bushes + rocks; ++i) {
        Vec2 p;
        if (!BandPoint(random, hw, hd, p)) continue;
        const Vec3 ground(p.x, kFieldTop, p.y);
        if (i < trees) {
            const float h = random.Range(0.9f, 1.5f), size = random.Range(2.0f, 3.0f);
            parts.push_back({trunk, Place(ground + Vec3(0, h * 0.5f, 0), {0.45f, h, 0.45f}), kTrunk});
            parts.push_back({crown, Place(ground + Vec3(0, h + size * 0.35f, 0), {size, size * 0.9f, size}),
                             kCrowns[random.Range(0, 3)]});
        } else if (i < trees + bushes) {
            const float size = random.Range(0.9f, 1.6f);
            parts.push_back({crown, Place(ground + Vec3(0, size * 0.3f, 0), {size * 1.2f, size * 0.8f, size}), kBush});
        } else {
            const float size = random.Range(0.8f, 1.5f);
            parts.push_back({crown, Place(ground + Vec3(0, size * 0.15f, 0), {size, size * 0.55f, size * 0.8f}), kRock});
        }
    }
    if (parts.empty()) return;
    auto& props = child("Props").AddComponent<MeshRenderer>();
    props.mesh = Mesh::Combine(parts, "Surround");
    props.sharedMaterials = {Material::Create("Lit", colors::kWhite)};
}
