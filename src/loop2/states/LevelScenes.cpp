/*
 * Turns the second loop's JSON content into definitions and a level definition into a playable
 * scene. The readers check keys, ranges and names through cursors that collect errors in their
 * ContentReader, so one pass can report several mistakes. LoadLoop2Content reads the loop
 * settings, the behaviour graphs and the levels, then checks that the graphs named by the levels
 * exist. BuildLevelScene takes such a level and creates ground, walls, navigation mesh, doors,
 * coins and units in that order, handing the last three to the LevelView that the play states work
 * with.
 */
#include "loop2/states/LevelScenes.h"

#include <filesystem>

#include "engine/anim/AnimatorController.h"
#include "engine/content/ContentFolder.h"
#include "engine/content/ContentReader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/nav.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "loop2/control/Node.h"
#include "loop2/enemy/EnemyGraphs.h"
#include "loop2/enemy/RotateByNode.h"
#include "loop2/enemy/TimeNode.h"
#include "loop2/enemy/WalkingNodes.h"
#include "loop2/props/props.h"
#include "loop2/units/UnitBuilder.h"
#include "loop2/units/UnitView.h"

namespace Game::States {

using engine::content::JsonCursor;
using engine::content::Range;

namespace {

// The level's navigation data, placed while the level scene lives.
class LevelNavigation : public engine::Component {
public:
    engine::nav::NavInstance instance;
    // Ties the mesh to the life of the level's root object, so that it does not stay behind for
    // the next level.
    void OnDestroy() override { engine::nav::NavigationSystem::Of(world()).RemoveNavigationData(instance); }
};

// A null list only drops the texts. Callers still learn of the failure through reader.ok().
void Collect(engine::content::ContentReader& reader, std::vector<std::string>* errors) {
    if (!errors) return;
    for (const auto& e : reader.errors()) errors->push_back(e.ToString());
}

// Points in a level file lie on the ground: their x is the scene's x and their y is the scene's z.
engine::Vec2 ReadPoint(const JsonCursor& c) { return c.AsVec2(); }

// Twice the widest floor: walls stay near their floor, and so does the navigation grid.
constexpr float kMaxWallLength = 180.0f;

// Reads the whole level even after a mistake and reports through the cursors, so the caller has to
// ask the reader whether out can be used. Walls, doors, coins and units are appended, so out
// should start empty.
void ReadLevel(JsonCursor root, LevelSceneDef& out) {
    root.ExpectOnlyKeys({"name", "duration", "floor", "background", "walls", "doors", "coins", "units", "seekerGraph",
                         "hiderGraph"});
    out.name = root["name"].AsString();
    // Reports a name that is present but empty; a missing name passes this test.
    root["name"].Expect(!out.name.empty() || !root["name"].IsPresent(), "expected a non-empty name");
    out.duration = root["duration"].AsFloat(30.0f, Range{0.0, 600.0});
    JsonCursor floor = root["floor"];
    floor.ExpectOnlyKeys({"size", "color", "wallColor"});
    out.floorSize = floor["size"].AsVec2();
    floor["size"].Expect(out.floorSize.x >= 4.0f && out.floorSize.y >= 4.0f && out.floorSize.x <= 90.0f &&
                             out.floorSize.y <= 90.0f,
                         "expected a floor of 4 to 90 units a side");
    out.floorColor = floor["color"].AsColor(out.floorColor);
    out.wallColor = floor["wallColor"].AsColor(out.wallColor);
    out.background = root["background"].AsColor(out.background);
    for (const JsonCursor& w : root["walls"].ItemsOrEmpty()) {
        w.ExpectOnlyKeys({"center", "size", "height"});
        WallDef wall;
        wall.center = ReadPoint(w["center"]);
        wall.size = w["size"].AsVec2();
        w["size"].Expect(wall.size.x > 0.0f && wall.size.y > 0.0f && wall.size.x <= kMaxWallLength &&
                             wall.size.y <= kMaxWallLength,
                         fmt::format("expected a size above 0 and at most {} units a side", kMaxWallLength));
        wall.height = w["height"].AsFloat(1.4f, Range{0.5, 10.0});
        out.walls.push_back(wall);
    }
    for (const JsonCursor& d : root["doors"].ItemsOrEmpty()) {
        d.ExpectOnlyKeys({"hinge", "yaw", "width", "angleOffset", "lerpFactor", "speedFading"});
        DoorDef door;
        door.hinge = ReadPoint(d["hinge"]);
        door.yaw = d["yaw"].AsFloat(0.0f, Range{-360.0, 360.0});
        door.width = d["width"].AsFloat(2.0f, Range{0.5, 6.0});
        door.angleOffset = d["angleOffset"].AsFloat(30.0f, Range{0.0, 90.0});
        door.lerpFactor = d["lerpFactor"].AsFloat(6.0f, Range{0.0, 50.0});
        door.speedFading = d["speedFading"].AsFloat(0.97f, Range{0.0, 1.0});
        out.doors.push_back(door);
    }
    for (const JsonCursor& c : root["coins"].ItemsOrEmpty()) {
        c.ExpectOnlyKeys({"position", "value"});
        out.coins.push_back({ReadPoint(c["position"]), c["value"].AsInt(1, Range{1, 1000})});
    }
    std::vector<JsonCursor> units = root["units"].Items();
    // The play states use units 0 and 1 without testing the size, so a level with fewer than two
    // would break them. A value that is not an array is excused from this message.
    root["units"].Expect(units.size() >= 2 || !root["units"].IsArray(), "expected at least 2 units (unit 0 is the seeker)");
    for (const JsonCursor& u : units) {
        u.ExpectOnlyKeys({"position", "yaw", "color"});
        UnitPlacement unit;
        unit.position = ReadPoint(u["position"]);
        unit.yaw = u["yaw"].AsFloat(0.0f, Range{-360.0, 360.0});
        unit.color = u["color"].AsColor(unit.color);
        out.units.push_back(unit);
    }
    // The floor is centred on the origin. A floor of 20 by 12 accepts x from -10 to 10 and z from
    // -6 to 6, edges included. For a wall only the centre is tested and for a door only the hinge,
    // so their ends may reach past the edge.
    const float hx = out.floorSize.x / 2, hz = out.floorSize.y / 2;
    auto inside = [&](const JsonCursor& at, engine::Vec2 p) {
        at.Expect(std::abs(p.x) <= hx && std::abs(p.y) <= hz, "expected a point on the floor");
    };
    // The cursors are used again so that an error points at the exact entry in the file. The
    // indexes match because the loops above push exactly one definition for each item.
    for (size_t i = 0; i < out.units.size(); ++i) inside(units[i]["position"], out.units[i].position);
    std::vector<JsonCursor> walls = root["walls"].ItemsOrEmpty();
    for (size_t i = 0; i < out.walls.size(); ++i) inside(walls[i]["center"], out.walls[i].center);
    std::vector<JsonCursor> doors = root["doors"].ItemsOrEmpty();
    for (size_t i = 0; i < out.doors.size(); ++i) inside(doors[i]["hinge"], out.doors[i].hinge);
    std::vector<JsonCursor> coins = root["coins"].ItemsOrEmpty();
    for (size_t i = 0; i < out.coins.size(); ++i) inside(coins[i]["position"], out.coins[i].position);
    // Only the names are read here. Whether such graphs exist can be told only after the graph
    // folder has been read, at the end of LoadLoop2Content.
    out.seekerGraph = root["seekerGraph"].AsString("seeker");
    out.hiderGraph = root["hiderGraph"].AsString("hider");
}

// Returns the factory for a state's node, or an empty one for a state without a node. The
// parameters are read without a default and only for the kind that uses them.
engine::anim::StateBehaviourFactory ReadNode(const JsonCursor& s) {
    using namespace Game::Enemy;
    // The position in this list is the case number below, so "TimeNode" gives 6. A new node
    // belongs at the end of the list, with a matching case.
    const int kind = s["node"].AsEnum({"None", "PathToNode", "GoToRandomPointInRadiusNode", "GoToLastSeePlayerPositionNode",
                                       "PathToRandomPositionNode", "RotateByNode", "TimeNode", "RotateToPlayerNode"},
                                      0);
    switch (kind) {
        case 1: return MakeNode<PathToNode>(s["position"].AsVec3());
        case 2: return MakeNode<GoToRandomPointInRadiusNode>(s["radius"].AsFloat(Range{0.1, 100.0}));
        case 3: return MakeNode<GoToLastSeePlayerPositionNode>();
        case 4: return MakeNode<PathToRandomPositionNode>();
        case 5: return MakeNode<RotateByNode>(s["angle"].AsFloat(Range{0.0, 3600.0}));
        case 6: return MakeNode<TimeNode>(s["time"].AsFloat(Range{0.0, 600.0}));
        case 7: return MakeNode<RotateToPlayerNode>(s["time"].AsFloat(Range{0.0, 600.0}));
        default: return {};
    }
}

// Builds a controller of one layer in which each state carries at most one node and has one
// transition out. May return a controller even when errors were recorded; both callers test the
// reader before they use it.
std::shared_ptr<const engine::anim::AnimatorController> ReadGraph(JsonCursor root) {
    root.ExpectOnlyKeys({"name", "start", "states"});
    engine::anim::AnimatorControllerDef def;
    def.name = root["name"].AsString("Behaviour");
    engine::anim::LayerDef layer;
    std::vector<JsonCursor> states = root["states"].Items();
    root["states"].Expect(!states.empty() || !root["states"].IsArray(), "expected at least one state");
    std::vector<std::string> names;
    // All names are collected before the states are built, since a state may name one that comes
    // later in the file.
    for (const JsonCursor& s : states) names.push_back(s["name"].AsString());
    for (size_t i = 0; i < states.size(); ++i) {
        const JsonCursor& s = states[i];
        s.ExpectOnlyKeys({"name", "node", "next", "position", "radius", "angle", "time"});
        engine::anim::StateDef state;
        state.name = names[i];
        state.length = 1.0f;
        if (auto node = ReadNode(s)) state.behaviours.push_back(std::move(node));
        // Without "next" the states run in file order and wrap round: of three states, the last
        // gets (2 + 1) % 3 = 0, the first. A single state leads back to itself.
        const std::string next = s["next"].AsString(names[(i + 1) % names.size()]);
        s["next"].Expect(std::find(names.begin(), names.end(), next) != names.end(), "expected the name of a state of this graph");
        engine::anim::TransitionDef t;
        t.destination = next;
        // The transition has no condition: it is taken at the state's exit time and without a
        // blend.
        t.hasExitTime = true;
        t.exitTime = 1.0f;
        t.duration = 0.0f;
        state.transitions.push_back(t);
        layer.states.push_back(std::move(state));
    }
    layer.defaultState = root["start"].AsString("");
    if (!layer.defaultState.empty())
        root["start"].Expect(std::find(names.begin(), names.end(), layer.defaultState) != names.end(),
                             "expected the name of a state of this graph");
    def.layers.push_back(std::move(layer));
    // A graph without states has been reported above or is not an array; no controller is created
    // for it.
    if (states.empty()) return nullptr;
    return engine::anim::AnimatorController::Create(def);
}

// Each field is passed as its own default, so a key left out of the file keeps the value
// LoopSceneDef starts with, and the file needs to hold only what differs.
void ReadLoop(JsonCursor root, LoopSceneDef& out) {
    root.ExpectOnlyKeys({"title", "camera", "pools", "outline", "clock", "colors"});
    out.title = root["title"].AsString(out.title);
    JsonCursor cam = root["camera"];
    cam.ExpectOnlyKeys({"position", "lookAt", "lerpFactor", "radius", "zoomDuration"});
    out.cameraPosition = cam["position"].AsVec3(out.cameraPosition);
    out.cameraLookAt = cam["lookAt"].AsVec3(out.cameraLookAt);
    out.lerpFactor = cam["lerpFactor"].AsFloat(out.lerpFactor, Range{0.0, 1.0});
    out.radius = cam["radius"].AsFloat(out.radius, Range{1.0, 1000.0});
    out.zoomDuration = cam["zoomDuration"].AsFloat(out.zoomDuration, Range{0.0, 10.0});
    JsonCursor pools = root["pools"];
    pools.ExpectOnlyKeys({"cages", "sparks", "footsteps"});
    out.cages = pools["cages"].AsInt(out.cages, Range{1, 64});
    out.sparks = pools["sparks"].AsInt(out.sparks, Range{1, 64});
    out.steps = pools["footsteps"].AsInt(out.steps, Range{1, 256});
    JsonCursor outline = root["outline"];
    outline.ExpectOnlyKeys({"color", "width"});
    out.outlineColor = outline["color"].AsColor(out.outlineColor);
    out.outlineWidth = outline["width"].AsFloat(out.outlineWidth, Range{0.0, 0.5});
    JsonCursor clock = root["clock"];
    clock.ExpectOnlyKeys({"regular", "green", "pink"});
    out.clockRegular = clock["regular"].AsColor(out.clockRegular);
    out.clockGreen = clock["green"].AsColor(out.clockGreen);
    out.clockPink = clock["pink"].AsColor(out.clockPink);
    JsonCursor colors = root["colors"];
    colors.ExpectOnlyKeys({"accent", "hide", "seek"});
    out.accent = colors["accent"].AsColor(out.accent);
    out.hideColor = colors["hide"].AsColor(out.hideColor);
    out.seekColor = colors["seek"].AsColor(out.seekColor);
}

// Creates a new material on each call, so recolouring one object leaves the others alone. Coins do
// not use this helper because they share a material.
engine::render::MeshRenderer& Renderer(engine::SceneObject& o, std::shared_ptr<engine::render::Mesh> mesh,
                                       const engine::render::Color& color, const char* shader = "Lit") {
    auto& r = o.AddComponent<engine::render::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.sharedMaterials = {engine::render::Material::Create(shader, color)};
    return r;
}

// Falls back to the built-in behaviour when the name is not in the content. After LoadLoop2Content
// has returned true, the names used by its levels are found, so the fallback serves content that
// was put together in another way.
std::shared_ptr<const engine::anim::AnimatorController> GraphOf(const Loop2Content& content, const std::string& name,
                                                                bool seeker) {
    auto it = content.graphs.find(name);
    if (it != content.graphs.end()) return it->second;
    return seeker ? Game::Enemy::SeekerBehaviourController() : Game::Enemy::HiderBehaviourController();
}

}  // namespace

// Returns true only when the text parsed and no check failed. On false, out may be partly filled.
// The file name is set in both cases, so later messages can name it.
bool ReadLevelScene(const std::string& file, const std::string& text, LevelSceneDef& out,
                    std::vector<std::string>* errors) {
    engine::content::ContentReader reader(file);
    if (reader.Parse(text)) ReadLevel(reader.root(), out);
    out.file = file;
    Collect(reader, errors);
    return reader.ok();
}

std::shared_ptr<const engine::anim::AnimatorController> ReadBehaviourGraph(const std::string& file,
                                                                           const std::string& text,
                                                                           std::vector<std::string>* errors) {
    engine::content::ContentReader reader(file);
    std::shared_ptr<const engine::anim::AnimatorController> graph;
    if (reader.Parse(text)) graph = ReadGraph(reader.root());
    Collect(reader, errors);
    // A graph that was built in spite of an error is dropped here, for instance one whose "next"
    // names an unknown state.
    return reader.ok() ? graph : nullptr;
}

// Goes on after a failure so that one call reports the mistakes of the loop file, the graphs and
// the levels together; ok remembers that one of them failed. Results are added to out, so it
// should be new, and it can hold faulty levels when the return value is false.
bool LoadLoop2Content(const std::string& contentDir, Loop2Content& out, std::vector<std::string>* errors) {
    engine::content::ContentFolder folder(contentDir);
    bool ok = true;
    {
        engine::content::ContentReader reader = folder.Read("loop2/loop.json");
        if (reader.parsed()) ReadLoop(reader.root(), out.loop);
        out.loop.file = reader.fileName();
        Collect(reader, errors);
        ok = ok && reader.ok();
    }
    auto graphs = folder.LoadFolder("loop2/graphs", [&](engine::content::ContentReader& reader) {
        auto graph = ReadGraph(reader.root());
        // The file name without folder and extension is the key: seeker.json is stored as
        // "seeker", the name a level uses in seekerGraph.
        const std::string name = std::filesystem::path(reader.fileName()).stem().string();
        // A faulty graph is not stored, so levels that name it are reported below as well.
        if (graph && reader.ok()) out.graphs[name] = graph;
    });
    for (const auto& e : graphs.errors)
        if (errors) errors->push_back(e.ToString());
    ok = ok && graphs.ok();
    auto levels = folder.LoadFolder("loop2/levels", [&](engine::content::ContentReader& reader) {
        LevelSceneDef level;
        level.file = reader.fileName();
        ReadLevel(reader.root(), level);
        // The level is kept even if it has errors, so its graph names are still checked below.
        out.levels.push_back(std::move(level));
    });
    for (const auto& e : levels.errors)
        if (errors) errors->push_back(e.ToString());
    ok = ok && levels.ok();
    // An empty folder gives no reading error of its own to rely on, yet the loop cannot be played
    // without a level.
    if (levels.files == 0) {
        if (errors) errors->push_back(folder.DisplayName("loop2/levels") + ": /: expected at least one level file");
        ok = false;
    }
    // Runs after both folders have been read. The address of the string, not its text, tells which
    // key the message names, so it is right even when both keys hold the same name.
    for (const LevelSceneDef& level : out.levels)
        for (const std::string* graph : {&level.seekerGraph, &level.hiderGraph})
            if (!out.graphs.count(*graph)) {
                if (errors)
                    errors->push_back(level.file + ": /" + (graph == &level.seekerGraph ? "seekerGraph" : "hiderGraph") +
                                      ": expected the name of a file in loop2/graphs, got \"" + *graph + "\"");
                ok = false;
            }
    return ok;
}

// Returns whether the navigation mesh was placed. The rest of the scene is built even when it was
// not, so a caller must test the result before starting play.
bool BuildLevelScene(engine::World& world, const LevelSceneDef& level, const Loop2Content& content,
                     std::vector<std::string>* errors) {
    using engine::render::Mesh;
    // Created first because GameLoadState looks for the LevelView on the scene's first root
    // object. Everything built below is attached under it.
    engine::SceneObject& root = world.CreateObject("Level");
    Game::LevelView& view = root.AddComponent<Game::LevelView>();
    view.Duration = level.duration;
    engine::render::RenderSystem::Of(world).settings.backgroundColor = level.background;
    // Fog and background share one colour, so distant ground fades into the background without a
    // visible edge.
    engine::render::RenderSystem::Of(world).settings.fogColor = level.background;

    // Ground: the arena floor on a wider, darker lawn.
    engine::SceneObject& lawn = world.CreateObject("Lawn");
    lawn.transform().SetParent(&root.transform(), false);
    // The lawn's top is at -0.16 + 0.1 = -0.06, just under the floor's top at 0, so the two
    // surfaces do not flicker where they overlap. It reaches 45 units past the floor on each side
    // and is not part of the navigation mesh.
    lawn.transform().SetLocalPosition({0.0f, -0.16f, 0.0f});
    Renderer(lawn, Mesh::Box({level.floorSize.x + 90.0f, 0.2f, level.floorSize.y + 90.0f}),
             level.floorColor * engine::render::Color(0.78f, 0.82f, 0.78f, 1.0f));
    engine::SceneObject& floor = world.CreateObject("Floor");
    floor.transform().SetParent(&root.transform(), false);
    floor.transform().SetLocalPosition({0.0f, -0.1f, 0.0f});
    Renderer(floor, Mesh::Box({level.floorSize.x, 0.2f, level.floorSize.y}), level.floorColor);

    engine::nav::NavGeometry geometry;
    // The same box as the visible floor, with its top at height 0, where the units walk.
    geometry.AddBox({0.0f, -0.1f, 0.0f}, {level.floorSize.x, 0.2f, level.floorSize.y});
    const int wallLayer = engine::physics::Layers::NameToLayer("Default");
    for (size_t i = 0; i < level.walls.size(); ++i) {
        const WallDef& w = level.walls[i];
        engine::SceneObject& wall = world.CreateObject("Wall" + std::to_string(i));
        wall.transform().SetParent(&root.transform(), false);
        // A box is placed by its centre, so half the height puts the foot on the ground: a wall
        // 1.4 high is centred at 0.7.
        wall.transform().SetLocalPosition({w.center.x, w.height / 2, w.center.y});
        wall.SetLayer(wallLayer);
        Renderer(wall, Mesh::Box({w.size.x, w.height, w.size.y}), level.wallColor);
        wall.AddComponentWith<engine::physics::BoxCollider>(
            [&](engine::physics::BoxCollider& b) { b.size = {w.size.x, w.height, w.size.y}; });
        // Drawing, collider and navigation use the same box. Change all three together, or units
        // will walk through walls they can see or avoid ones that are not there.
        geometry.AddBox({w.center.x, w.height / 2, w.center.y}, {w.size.x, w.height, w.size.y});
    }

    // Navigation first, so the units' agents find the mesh under them when they are made.
    auto built = engine::nav::BuildNavigationData(level.name, geometry);
    if (!built && errors) errors->push_back(level.file + ": /: the navigation mesh could not be built: " + built.error);
    bool placed = false;
    if (built) {
        // Sits on the root, so the mesh is removed when the level goes.
        auto& nav = root.AddComponent<LevelNavigation>();
        nav.instance = engine::nav::NavigationSystem::Of(world).AddNavigationData(*built.data, {0.0f, 0.0f, 0.0f});
        // The mesh can be built and still not be accepted by the navigation system, which leaves a
        // null instance.
        placed = !nav.instance.IsNull();
    }

    // Doors are not added to the navigation geometry, so the mesh runs through the doorways and
    // paths can lead through them.
    const int doorLayer = engine::physics::Layers::NameToLayer("Door");
    for (size_t i = 0; i < level.doors.size(); ++i) {
        const DoorDef& d = level.doors[i];
        engine::SceneObject& leaf = world.CreateObject("Door" + std::to_string(i));
        leaf.transform().SetParent(&root.transform(), false);
        // The leaf's origin is the hinge, so turning the leaf swings the door about its post and
        // not about its middle.
        leaf.transform().SetLocalPosition({d.hinge.x, 0.0f, d.hinge.y});
        leaf.transform().SetLocalEulerAngles({0.0f, d.yaw, 0.0f});
        leaf.SetLayer(doorLayer);
        engine::SceneObject& panel = world.CreateObject("Panel");
        panel.transform().SetParent(&leaf.transform(), false);
        // The panel is shifted by half its width to start at the hinge. With a width of 2 it is
        // centred at 1 and, being 0.05 shorter, spans 0.025 to 1.975.
        panel.transform().SetLocalPosition({d.width / 2, 0.6f, 0.0f});
        panel.SetLayer(doorLayer);
        Renderer(panel, Mesh::Box({d.width - 0.05f, 1.1f, 0.1f}), engine::render::colors::Hex(0xb5794a));
        engine::SceneObject& post = world.CreateObject("Post");
        post.transform().SetParent(&leaf.transform(), false);
        post.transform().SetLocalPosition({0.0f, 0.7f, 0.0f});
        post.SetLayer(doorLayer);
        Renderer(post, Mesh::Cylinder(0.08f, 1.4f, 8), engine::render::colors::Hex(0x7a4e2d));
        auto& box = leaf.AddComponentWith<engine::physics::BoxCollider>([&](engine::physics::BoxCollider& b) {
            b.center = {d.width / 2, 0.6f, 0.0f};
            b.size = {d.width, 1.2f, 0.1f};
            // As a trigger the box detects units without blocking them. It covers the full width
            // from the ground up to 1.2.
            b.isTrigger = true;
        });
        // Comes after the collider because the door is configured with a pointer to it.
        auto& door = leaf.AddComponentWith<Game::DoorView>([&](Game::DoorView& v) {
            v.Configure({.box = &box, .angleOffset = d.angleOffset, .lerpFactor = d.lerpFactor, .speedFading = d.speedFading});
        });
        view.Doors.emplace_back(&door);
    }

    // One mesh and one material serve all coins of the level, so a change to either shows on every
    // coin.
    auto coinMesh = Mesh::Cylinder(0.28f, 0.07f, 14);
    auto coinMaterial = engine::render::Material::Create("Unlit", engine::render::colors::Hex(0xffc400));
    for (size_t i = 0; i < level.coins.size(); ++i) {
        engine::SceneObject& coin = world.CreateObject("Coin" + std::to_string(i));
        coin.transform().SetParent(&root.transform(), false);
        coin.transform().SetLocalPosition({level.coins[i].position.x, 0.5f, level.coins[i].position.y});
        // The cylinder is a flat disc lying on its side plane; a quarter turn about x stands it on
        // its edge like a coin.
        coin.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
        auto& r = coin.AddComponent<engine::render::MeshRenderer>();
        r.mesh = coinMesh;
        r.sharedMaterials = {coinMaterial};
        auto& c = coin.AddComponent<Game::CoinView>();
        c.Value = level.coins[i].value;
        view.Coins.emplace_back(&c);
    }

    // The order of the level file decides the roles, since the play states pick units by index: 0
    // is the seeker and 1 is the player when hiding. Units must therefore be added to the view in
    // this order.
    for (size_t i = 0; i < level.units.size(); ++i) {
        const UnitPlacement& u = level.units[i];
        const bool seeker = i == 0;
        Game::UnitView& unit = Game::BuildUnit(world, {.name = seeker ? "Seeker" : "Hider" + std::to_string(i),
                                                       .position = u.position,
                                                       .yaw = u.yaw,
                                                       .seekerLook = seeker,
                                                       .color = u.color,
                                                       .behaviour = GraphOf(content, seeker ? level.seekerGraph : level.hiderGraph, seeker)});
        // Unlike the objects above, the unit has already been placed by BuildUnit, so it keeps its
        // world position when it is attached.
        unit.transform().SetParent(&root.transform(), true);
        // Hiders see in no match: only the seeker's cones are drawn before one starts.
        if (!seeker) unit.SetViewsActive(false);
        view.Units.emplace_back(&unit);
    }

    return placed;
}

}  // namespace Game::States
