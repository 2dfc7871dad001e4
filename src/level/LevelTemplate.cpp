/*
 * Turns a LevelDef into a template whose build function creates the level's objects under a root.
 * The def is used twice: BuildLevelGeometry makes plain triangles for the navigation data, and
 * BuildLevel makes colliders and renderers. Both draw on BorderWalls and AddRamp, so the walkable
 * area matches what characters bump into. Navigation results sit in a cache shared by the whole
 * program. Coins, pickups, gates and puddles are finished by decorators registered in
 * LevelObjectFactory, which must be set before a level is built. LevelController is added last,
 * since it refers to the spawn object, the navigation data and the materials.
 */
#include "level/LevelTemplate.h"

#include <array>
#include <cmath>
#include <cstring>

#include <spdlog/fmt/fmt.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "level/CharacterPoints.h"
#include "level/HidePositionManager.h"
#include "level/LevelController.h"
#include "level/LevelSurround.h"

using engine::Quat;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace math = engine::math;
namespace nav = engine::nav;
namespace physics = engine::physics;
namespace render = engine::render;

// ---- decorators ----

namespace {

// An empty slot is allowed: objects of that kind are then built with their look and trigger alone.
struct Decorators {
    LevelObjectFactory::CoinDecorator coin;
    LevelObjectFactory::BoosterPickupDecorator booster;
    LevelObjectFactory::TeleportGateDecorator gate;
    LevelObjectFactory::PaintPuddleDecorator puddle;
};

// Made on first use, so a registration that runs during static initialisation of another source
// file finds it ready. One set serves every level in the program.
Decorators& decorators() {
    static Decorators d;
    return d;
}

}  // namespace

// Each kind has one slot: a later registration replaces the earlier one. The slot is read while
// BuildLevel runs, so a change does not reach objects already built.
void LevelObjectFactory::RegisterCoin(CoinDecorator fn) { decorators().coin = std::move(fn); }
void LevelObjectFactory::RegisterBoosterPickup(BoosterPickupDecorator fn) { decorators().booster = std::move(fn); }
void LevelObjectFactory::RegisterTeleportGate(TeleportGateDecorator fn) { decorators().gate = std::move(fn); }
void LevelObjectFactory::RegisterPaintPuddle(PaintPuddleDecorator fn) { decorators().puddle = std::move(fn); }
void LevelObjectFactory::Clear() { decorators() = {}; }

void LevelObjectFactory::DecorateCoin(SceneObject& coin, const CoinDef& def) {
    if (decorators().coin) decorators().coin(coin, def);
}
void LevelObjectFactory::DecorateBoosterPickup(SceneObject& pickup, const BoosterPickupDef& def) {
    if (decorators().booster) decorators().booster(pickup, def);
}
// output is null for the far gate of a one-way pair, so a decorator must check it before use.
void LevelObjectFactory::DecorateTeleportGate(SceneObject& gate, SceneObject* output, const TeleportGateDef& def) {
    if (decorators().gate) decorators().gate(gate, output, def);
}
void LevelObjectFactory::DecoratePaintPuddle(SceneObject& puddle, const PaintPuddleDef& def) {
    if (decorators().puddle) decorators().puddle(puddle, def);
}

// ---- geometry ----

namespace {

// Triangle soup: three vertices per triangle.
using Soup = std::vector<Vec3>;

// Adds triangle (a, b, c) wound so that its face points along `facing`.
void AddFacing(Soup& soup, const Vec3& a, Vec3 b, Vec3 c, const Vec3& facing) {
    // The cross product gives the side the triangle faces; on a wrong sign, swapping two corners
    // turns it round. For a = (0,0,0), b = (1,0,0), c = (0,0,1) and facing up, the cross product
    // is (0,-1,0), so b and c change places.
    if (glm::dot(glm::cross(b - a, c - a), facing) < 0.0f) std::swap(b, c);
    soup.insert(soup.end(), {a, b, c});
}

void AddQuadFacing(Soup& soup, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& facing) {
    AddFacing(soup, a, b, c, facing);
    AddFacing(soup, a, c, d, facing);
}

// The eight corners of a box standing on base (centre of its bottom face), turned by heading:
// index bit 0 = +X, bit 1 = +Y, bit 2 = +Z in the box's own axes.
std::array<Vec3, 8> BoxCorners(const Vec3& base, const Vec3& size, float heading) {
    // With base at the origin, size (2, 1, 4) and heading 0, index 5 (bits 0 and 2) is (1, 0, 2).
    // AddBox and AddRamp pick their faces by these indices, so the bit order cannot change without
    // them.
    Quat q = math::FromHeading(heading);
    std::array<Vec3, 8> c;
    for (int i = 0; i < 8; ++i) {
        Vec3 local((i & 1 ? 0.5f : -0.5f) * size.x, (i & 2 ? size.y : 0.0f), (i & 4 ? 0.5f : -0.5f) * size.z);
        c[i] = base + q * local;
    }
    return c;
}

// Side faces and the top of a box; topUp false turns the top face down so that nothing on
// or inside the box counts as walkable (walls and doors).
void AddBox(Soup& soup, const std::array<Vec3, 8>& c, bool topUp, bool bottom = false) {
    // The mean of the corners lies inside the box, so the direction from it to the middle of a
    // side face points outward at any heading.
    Vec3 center(0.0f);
    for (const Vec3& p : c) center += p * 0.125f;
    auto quad = [&](int a, int b, int cc, int d, const Vec3* facing) {
        Vec3 mid = (c[a] + c[b] + c[cc] + c[d]) * 0.25f;
        AddQuadFacing(soup, c[a], c[b], c[cc], c[d], facing ? *facing : mid - center);
    };
    quad(0, 2, 6, 4, nullptr);  // -X
    quad(1, 3, 7, 5, nullptr);  // +X
    quad(0, 1, 3, 2, nullptr);  // -Z
    quad(4, 5, 7, 6, nullptr);  // +Z
    Vec3 up = topUp ? math::kUp : -math::kUp;
    quad(2, 3, 7, 6, &up);
    if (bottom) {
        Vec3 down = -math::kUp;
        quad(0, 1, 5, 4, &down);
    }
}

// A wedge on base rising along its heading: full height at the far (+Z) end.
void AddRamp(Soup& soup, const LevelRampDef& r, bool bottom) {
    // Corners 2 and 3, the top of the near end, are not used: that is what makes the wedge. The
    // reference point is the middle of the bottom face raised by 0.3 of the height; the slope is
    // at 0.5 there, so the point is inside and the end and side faces turn away from it.
    std::array<Vec3, 8> c = BoxCorners(r.position, r.size, r.rotation);
    Vec3 center = (c[0] + c[1] + c[4] + c[5]) * 0.25f + (c[6] - c[4]) * 0.3f;
    // Slope: near bottom edge (0, 1) to far top edge (6, 7).
    AddQuadFacing(soup, c[0], c[1], c[7], c[6], math::kUp);
    // Far wall: 4, 5, 7, 6.
    AddQuadFacing(soup, c[4], c[5], c[7], c[6], (c[4] + c[7]) * 0.5f - center);
    // Sides (triangles).
    AddFacing(soup, c[0], c[4], c[6], (c[0] + c[4] + c[6]) / 3.0f - center);
    AddFacing(soup, c[1], c[5], c[7], (c[1] + c[5] + c[7]) / 3.0f - center);
    if (bottom) AddQuadFacing(soup, c[0], c[1], c[5], c[4], -math::kUp);
}

// The walls stand inside the floor's edge. On a 30 x 30 floor the one at +Z has its centre at 15 -
// 0.25 = 14.75 and covers 14.5 to 15; the two side walls are 30 - 1 = 29 deep, so they fit between
// the others without overlapping at the corners.
std::vector<LevelBoxDef> BorderWalls(const LevelDef& def) {
    std::vector<LevelBoxDef> out;
    if (!def.border) return out;
    const float w = def.floorSize.x, d = def.floorSize.y, t = LevelDef::kBorderThickness, h = def.wallHeight;
    out.push_back({{0, 0, d * 0.5f - t * 0.5f}, {w, h, t}, 0});
    out.push_back({{0, 0, -d * 0.5f + t * 0.5f}, {w, h, t}, 0});
    out.push_back({{w * 0.5f - t * 0.5f, 0, 0}, {t, h, d - 2 * t}, 0});
    out.push_back({{-w * 0.5f + t * 0.5f, 0, 0}, {t, h, d - 2 * t}, 0});
    return out;
}

// A ring just outside the edge: on a 30 x 30 floor the centres are at 15.25 and the two long
// pieces are 31 wide, which closes the corners. It is left out of the navigation geometry, where
// the floor simply ends.
std::vector<LevelBoxDef> EdgeFence(const LevelDef& def) {
    const float w = def.floorSize.x, d = def.floorSize.y, t = LevelDef::kBorderThickness, h = LevelDef::kEdgeHeight;
    return {{{0, 0, d * 0.5f + t * 0.5f}, {w + 2 * t, h, t}, 0},
            {{0, 0, -d * 0.5f - t * 0.5f}, {w + 2 * t, h, t}, 0},
            {{w * 0.5f + t * 0.5f, 0, 0}, {t, h, d}, 0},
            {{-w * 0.5f - t * 0.5f, 0, 0}, {t, h, d}, 0}};
}

void SoupToGeometry(const Soup& soup, nav::NavGeometry& g) {
    for (size_t i = 0; i + 2 < soup.size(); i += 3) g.AddTriangle(soup[i], soup[i + 1], soup[i + 2]);
}

// The bits are mixed in vertex order, so moving a wall, or only reordering two of them, gives
// another key. The cost of that is one more build, not a wrong result.
uint64_t HashGeometry(const nav::NavGeometry& g) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the vertex bits
    for (const Vec3& v : g.vertices) {
        uint32_t bits[3];
        std::memcpy(bits, &v, sizeof bits);
        for (uint32_t b : bits) h = (h ^ b) * 1099511628211ull;
    }
    return h;
}

}  // namespace

// Gives the level in its own space, so one result fits every copy wherever it is placed. The floor
// quad runs on beneath walls and doors; their tops, turned down and lower than the navigation
// clearance, keep the floor under them from being walkable. Water adds nothing here, so the floor
// beneath it stays walkable.
nav::NavGeometry BuildLevelGeometry(const LevelDef& def) {
    Soup soup;
    const float hw = def.floorSize.x * 0.5f, hd = def.floorSize.y * 0.5f;
    AddQuadFacing(soup, {-hw, 0, -hd}, {hw, 0, -hd}, {hw, 0, hd}, {-hw, 0, hd}, math::kUp);
    for (const LevelRampDef& r : def.ramps) AddRamp(soup, r, false);
    for (const LevelBoxDef& p : def.platforms) AddBox(soup, BoxCorners(p.position, p.size, p.rotation), true);
    for (const LevelBoxDef& w : BorderWalls(def)) AddBox(soup, BoxCorners(w.position, w.size, w.rotation), false);
    for (const LevelBoxDef& w : def.walls) AddBox(soup, BoxCorners(w.position, w.size, w.rotation), false);
    for (const LevelBoxDef& w : def.doors) AddBox(soup, BoxCorners(w.position, w.size, w.rotation), false);
    nav::NavGeometry g;
    SoupToGeometry(soup, g);
    return g;
}

// The geometry is made on each call because its hash is part of the key; what the cache saves is
// building the navigation data from it. A level named level_01 gets the key "level_01#" followed
// by 16 hex digits.
const nav::NavBuildResult& LevelNavigation(const LevelDef& def) {
    static nav::NavDataCache cache;
    nav::NavGeometry geometry = BuildLevelGeometry(def);
    // The name alone could hide an edited level of the same name (tests, tools).
    std::string key = fmt::format("{}#{:016x}", def.name, HashGeometry(geometry));
    return cache.Get(key, [&] { return geometry; });
}

// ---- the template ----

namespace {

int Layer(const char* name) { return physics::Layers::NameToLayer(name); }

// A negative layer means the parent's own layer as it stands at this moment, so a group needs its
// layer before it gets children. The position is set after parenting because it is relative to the
// parent.
SceneObject& Child(SceneObject& parent, const char* name, const Vec3& localPosition = Vec3(0.0f), int layer = -1) {
    SceneObject& o = parent.world().CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    o.transform().SetLocalPosition(localPosition);
    o.SetLayer(layer >= 0 ? layer : parent.layer());
    return o;
}

render::MeshRenderer& Renderer(SceneObject& o, std::shared_ptr<render::Mesh> mesh, std::shared_ptr<render::Material> material) {
    auto& r = o.AddComponent<render::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.sharedMaterials = {std::move(material)};
    return r;
}

// Each triangle keeps its own three vertices, so index i is simply i, and no vertex is shared with
// a neighbouring face whose normal could blend in: edges stay sharp.
std::shared_ptr<render::Mesh> MeshFromSoup(const char* name, const Soup& soup) {
    auto mesh = std::make_shared<render::Mesh>(name);
    std::vector<uint32_t> indices(soup.size());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint32_t>(i);
    mesh->SetVertices(soup);
    mesh->SetTriangles(indices);
    mesh->RecalculateNormals();
    return mesh;
}

// The accent squares of the floor's checker pattern, just above the floor's top.
std::shared_ptr<render::Mesh> FloorTiles(const Vec2& size) {
    // Tiles are about 2 units wide and fitted to fill the floor: 30 gives 15 tiles of 2, 25 gives
    // 13 (12.5 rounded up) of 1.92. At least one tile is kept, so the divisions below cannot be by
    // zero.
    const int nx = std::max(1, static_cast<int>(std::lround(size.x / 2.0f)));
    const int nz = std::max(1, static_cast<int>(std::lround(size.y / 2.0f)));
    const float cx = size.x / nx, cz = size.y / nz, y = 0.004f;
    Soup soup;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            // Squares with an even sum are drawn; the gaps show the slab below. y = 0.004 lifts
            // them off its top, as two faces at one height would flicker.
            if ((i + j) % 2) continue;
            float x0 = -size.x * 0.5f + i * cx, z0 = -size.y * 0.5f + j * cz;
            AddQuadFacing(soup, {x0, y, z0}, {x0 + cx, y, z0}, {x0 + cx, y, z0 + cz}, {x0, y, z0 + cz}, math::kUp);
        }
    return MeshFromSoup("FloorTiles", soup);
}

Vec4 BoosterColor(BoosterPickupType type) {
    switch (type) {
        case BoosterPickupType::Invisible: return render::colors::Hex(0xb388ff);
        case BoosterPickupType::SpeedUp: return render::colors::Hex(0xff5722);
        case BoosterPickupType::IgnoreWall: return render::colors::Hex(0x1de9b6);
    }
    return render::colors::kWhite;
}

// Meshes and materials of one built level (every copy gets its own: GPU buffers belong to
// the context that drew them first).
struct LevelAssets {
    std::shared_ptr<render::Mesh> box = render::Mesh::Box();
    std::shared_ptr<render::Material> wall, floor, tiles, door, ramp, water, coin, gateBeam, gateTwoWay, gateOneWay, gateEnd;

    explicit LevelAssets(const LevelColors& c) {
        auto lit = [](const Vec4& color) { return render::Material::Create("Lit", color); };
        wall = lit(c.wall);
        wall->name = "Wall";
        floor = lit(c.floor);
        floor->name = "Floor";
        tiles = lit(c.floorAccent);
        door = lit(c.door);
        ramp = lit(c.ramp);
        water = lit(c.water);
        // Coins glow (unlit) so they read at any angle to the light.
        coin = render::Material::Create("Unlit", render::colors::Hex(0xffc400));
        gateBeam = render::Material::Create("UnlitTransparent", render::Color(0.6f, 0.95f, 1.0f, 0.35f));
        gateTwoWay = lit(render::colors::Hex(0x40c4ff));
        gateOneWay = lit(render::colors::Hex(0xff6e40));
        gateEnd = lit(render::colors::Hex(0x90a4ae));
    }
};

// A solid box object standing on the floor (walls, doors, platforms); the object sits at the
// box's centre and is scaled to its size, so the unit collider and mesh fit it.
SceneObject& SolidBox(SceneObject& group, const char* name, const LevelBoxDef& b, int layer, const LevelAssets& assets,
                      const std::shared_ptr<render::Material>& material) {
    // The def gives the bottom face, the object sits at the middle: height 0.8 at y = 0 puts it at
    // 0.4, covering 0 to 0.8. The scale is the size itself, so a child added to this object would
    // be stretched with it.
    SceneObject& o = Child(group, name, b.position + Vec3(0, b.size.y * 0.5f, 0), layer);
    o.transform().SetLocalRotation(math::FromHeading(b.rotation));
    o.transform().SetLocalScale(b.size);
    o.AddComponent<physics::BoxCollider>();
    Renderer(o, assets.box, material);
    return o;
}

// Makes only an empty object on the Default layer. The caller adds the collider and must set
// isTrigger on it.
SceneObject& Trigger(SceneObject& group, const char* name, const Vec3& position) {
    return Child(group, name, position, Layer("Default"));
}

// Each run makes its own LevelAssets, while def is shared and only read. Groups such as Doors,
// Water or Coins exist only when the def has such pieces, so code that looks them up must allow
// for their absence.
void BuildLevel(SceneObject& root, const LevelDef& def, const std::string& templateName) {
    LevelAssets assets(def.colors);
    const int floorLayer = Layer("Floor"), wallLayer = Layer("Wall"), doorLayer = Layer("Door"), waterLayer = Layer("Water");

    // Floor: a slab whose top is y = 0, checker tiles on it.
    SceneObject& floor = Child(root, "Floor", Vec3(0.0f), floorLayer);
    auto& floorBox = floor.AddComponent<physics::BoxCollider>();
    floorBox.size = {def.floorSize.x, 0.5f, def.floorSize.y};
    floorBox.center = {0, -0.25f, 0};
    Renderer(Child(floor, "Slab", {0, -0.25f, 0}), render::Mesh::Box({def.floorSize.x, 0.5f, def.floorSize.y}), assets.floor);
    Renderer(Child(floor, "Tiles"), FloorTiles(def.floorSize), assets.tiles);

    BuildLevelSurround(root, def);

    // An invisible fence just outside the floor's edge keeps every character on the level,
    // with or without border walls and while walls are passable.
    SceneObject& edges = Child(root, "Edges", Vec3(0.0f), Layer("Border"));
    // Only colliders, nothing drawn. EdgeFence gives every piece rotation 0, so none is set here.
    // The pieces take the layer "Border" from their parent, which sets them apart from the walls.
    for (const LevelBoxDef& e : EdgeFence(def)) {
        SceneObject& o = Child(edges, "Edge", e.position + Vec3(0, e.size.y * 0.5f, 0));
        o.transform().SetLocalScale(e.size);
        o.AddComponent<physics::BoxCollider>();
    }

    SceneObject& walls = Child(root, "Walls", Vec3(0.0f), wallLayer);
    for (const LevelBoxDef& w : BorderWalls(def)) SolidBox(walls, "Wall", w, wallLayer, assets, assets.wall);
    for (const LevelBoxDef& w : def.walls) SolidBox(walls, "Wall", w, wallLayer, assets, assets.wall);
    if (!def.doors.empty()) {
        SceneObject& doors = Child(root, "Doors", Vec3(0.0f), doorLayer);
        for (const LevelBoxDef& d : def.doors) SolidBox(doors, "Door", d, doorLayer, assets, assets.door);
    }

    if (!def.water.empty()) {
        SceneObject& group = Child(root, "Water", Vec3(0.0f), waterLayer);
        for (const LevelWaterDef& w : def.water) {
            SceneObject& o = Child(group, "Water", w.position, waterLayer);
            o.transform().SetLocalRotation(math::FromHeading(w.rotation));
            auto& box = o.AddComponent<physics::BoxCollider>();
            box.isTrigger = true;
            box.size = {w.size.x, 0.3f, w.size.y};
            box.center = {0, 0.05f, 0};  // top 0.2 above the floor: the ground probe meets it first
            // The surface spans 0 to 0.04 above the area's position, so on the floor it covers the
            // checker tiles at 0.004.
            Renderer(Child(o, "Surface", {0, 0.02f, 0}), render::Mesh::Box({w.size.x, 0.04f, w.size.y}), assets.water);
        }
    }

    if (!def.ramps.empty() || !def.platforms.empty()) {
        SceneObject& group = Child(root, "Ramps", Vec3(0.0f), floorLayer);
        for (const LevelRampDef& r : def.ramps) {
            SceneObject& o = Child(group, "Ramp", Vec3(0.0f), floorLayer);
            Soup soup;  // the wedge in the group's space (the object stays at the origin)
            // The vertices already hold the ramp's position and heading, so moving or turning the
            // object to match would apply them twice. The last argument adds the underside, which
            // closes the wedge.
            AddRamp(soup, r, true);
            auto mesh = std::make_shared<physics::TriangleMesh>();
            mesh->vertices = soup;
            for (size_t i = 0; i < soup.size(); ++i) mesh->indices.push_back(static_cast<uint32_t>(i));
            o.AddComponent<physics::MeshCollider>().mesh = std::move(mesh);
            Renderer(o, MeshFromSoup("Ramp", soup), assets.ramp);
        }
        for (const LevelBoxDef& p : def.platforms) SolidBox(group, "Platform", p, floorLayer, assets, assets.ramp);
    }

    SceneObject& hide = Child(root, "HidePositions");
    for (size_t i = 0; i < def.hidingPoints.size(); ++i)
        Child(hide, fmt::format("HidePoint_{}", i).c_str(), def.hidingPoints[i]);
    // Must follow the loop: on creation the component reads the children's positions once, so
    // points added later would be missing from its list.
    hide.AddComponent<HidePositionManager>();

    SceneObject& spawn = Child(root, "CharacterPoints", def.spawn.position);
    auto& points = spawn.AddComponentWith<CharacterPoints>([&](CharacterPoints& p) {
        p.radius = def.spawn.radius;
        p.startAnimation = def.spawn.startAnimation;
    });

    if (!def.coins.empty()) {
        SceneObject& group = Child(root, "Coins", Vec3(0.0f), Layer("Default"));
        auto coinMesh = render::Mesh::Cylinder(0.38f, 0.1f, 14);
        for (const CoinDef& c : def.coins) {
            SceneObject& o = Trigger(group, "Coin", c.position);
            o.AddComponentWith<physics::SphereCollider>([](physics::SphereCollider& s) {
                s.isTrigger = true;
                s.radius = LevelObjectSizes::kCoinRadius;
                s.center = {0, 0.5f, 0};
            });
            // Pivot is left unturned and Face holds the tilt, so turning Pivot about the vertical
            // spins the coin with its tilt kept.
            SceneObject& pivot = Child(o, "Pivot", {0, 0.55f, 0});
            SceneObject& face = Child(pivot, "Face");
            face.transform().SetLocalRotation(math::FromEuler({-35, 0, 0}));  // tipped toward the camera: readable from above while it spins
            Renderer(face, coinMesh, assets.coin);
            // Called once the trigger and the visuals exist, so the decorator gets the whole
            // object. The other kinds follow the same order.
            LevelObjectFactory::DecorateCoin(o, c);
        }
    }

    if (!def.boosters.empty()) {
        SceneObject& group = Child(root, "Boosters", Vec3(0.0f), Layer("Default"));
        for (const BoosterPickupDef& b : def.boosters) {
            SceneObject& o = Trigger(group, "BoosterPickup", b.position);
            o.AddComponentWith<physics::BoxCollider>([](physics::BoxCollider& box) {
                box.isTrigger = true;
                box.size = Vec3(LevelObjectSizes::kBoosterSize);
                box.center = {0, LevelObjectSizes::kBoosterSize * 0.5f, 0};
            });
            SceneObject& visual = Child(o, "Visual", {0, 0.6f, 0});
            // Tipped toward a corner: the 0.6 cube reaches at most 0.6 * 1.732 / 2 = 0.52 from its
            // centre, which is 0.6 up, so it clears the floor at any angle.
            visual.transform().SetLocalRotation(math::FromEuler({45, 0, 45}));
            visual.transform().SetLocalScale(Vec3(0.6f));
            Renderer(visual, assets.box, render::Material::Create("Lit", BoosterColor(b.type)));
            LevelObjectFactory::DecorateBoosterPickup(o, b);
        }
    }

    if (!def.teleports.empty()) {
        SceneObject& group = Child(root, "TeleportGates", Vec3(0.0f), Layer("Default"));
        auto pad = render::Mesh::Cylinder(0.8f, 0.06f, 20);
        auto beam = render::Mesh::Cylinder(0.6f, 1.6f, 20);
        for (const TeleportGateDef& t : def.teleports) {
            auto gate = [&](const Vec3& p, const std::shared_ptr<render::Material>& look) -> SceneObject& {
                SceneObject& o = Trigger(group, "TeleportGate", p);
                o.AddComponentWith<physics::SphereCollider>([](physics::SphereCollider& s) {
                    s.isTrigger = true;
                    s.radius = LevelObjectSizes::kGateRadius;
                    s.center = {0, 0.5f, 0};
                });
                SceneObject& visual = Child(o, "Visual", {0, 0.03f, 0});
                Renderer(visual, pad, look);
                Renderer(Child(visual, "Beam", {0, 0.8f, 0}), beam, assets.gateBeam);
                return o;
            };
            SceneObject& a = gate(t.a, t.twoWay ? assets.gateTwoWay : assets.gateOneWay);
            SceneObject& b = gate(t.b, t.twoWay ? assets.gateTwoWay : assets.gateEnd);
            // Both gates must exist before either is decorated, since each call may be given the
            // other as output. In a one-way pair a gets b, and b gets null.
            LevelObjectFactory::DecorateTeleportGate(a, &b, t);
            LevelObjectFactory::DecorateTeleportGate(b, t.twoWay ? &a : nullptr, t);
        }
    }

    if (!def.puddles.empty()) {
        SceneObject& group = Child(root, "PaintPuddles", Vec3(0.0f), Layer("Default"));
        for (const PaintPuddleDef& p : def.puddles) {
            // Lifted by 0.012 to lie above the checker tiles at 0.004. The trigger sits on the
            // same object and has the radius of the disc.
            SceneObject& o = Trigger(group, "PaintPuddle", p.position + Vec3(0, 0.012f, 0));
            o.AddComponentWith<physics::SphereCollider>([&](physics::SphereCollider& s) {
                s.isTrigger = true;
                s.radius = p.radius;
            });
            Renderer(o, render::Mesh::Disc(p.radius, 28), render::Material::Create("Lit", p.color));
            LevelObjectFactory::DecoratePaintPuddle(o, p);
        }
    }

    const nav::NavBuildResult& built = LevelNavigation(def);
    // A failure is only logged: the level is still built, with navMeshData null, so whoever uses
    // that field must check it.
    if (!built) engine::Log::Error("level {}: no navigation data: {}", templateName, built.error);
    root.AddComponentWith<LevelController>([&](LevelController& level) {
        level.duration = def.duration;
        level.minHiderSeekCount = def.minHiderSeekCount;
        level.offsetY = def.offsetY;
        level.characterPoints = &points;
        level.navMeshData = built.data;
        level.materialWall = assets.wall;
        level.materialFloor = assets.floor;
    });
}

}  // namespace

engine::Template BuildLevelTemplate(const LevelDef& def) {
    // The template keeps its own copy of the def, so it stays usable after the caller's def is
    // gone. The build function holds it by shared pointer, so copying that function does not copy
    // the def again.
    auto shared = std::make_shared<const LevelDef>(def);
    return engine::Template(def.name, [shared](SceneObject& root) { BuildLevel(root, *shared, shared->name); });
}
