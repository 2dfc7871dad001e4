#pragma once
// LevelDef: one level as read from content/levels/<name>.json (see docs/CONTENT.md), and
// its reader with validation. All positions are in the level's own space: the floor is
// centred on the origin with its top at y = 0, +Z is "north" (away from the start camera).
// Rotations are headings in degrees about +Y (0 keeps a box's length along X as given,
// 90 turns +Z toward +X).
#include <string>
#include <vector>

#include "engine/content/ContentReader.h"
#include "engine/core/MathUtil.h"

// A box standing on the floor: walls, doors and walkable platforms.
struct LevelBoxDef {
    engine::Vec3 position{0.0f};  // centre of the box's bottom face
    engine::Vec3 size{1.0f};      // full width (local X), height (Y), depth (local Z); each > 0
    float rotation = 0.0f;        // heading, degrees
};

// A wedge on the floor rising along its heading from the floor to `size.y` at its far end.
struct LevelRampDef {
    engine::Vec3 position{0.0f};  // centre of the wedge's bottom face
    engine::Vec3 size{2.0f, 0.8f, 3.0f};  // width, rise, run (length along the heading)
    float rotation = 0.0f;
};

// A flat water area: hiders wade through it (the floor below stays walkable) and the ground
// probe reports "not on land" above it.
struct LevelWaterDef {
    engine::Vec3 position{0.0f};  // centre of the area on the floor
    engine::Vec2 size{4.0f};      // width (local X) and depth (local Z)
    float rotation = 0.0f;
};

// The spawn object ("CharacterPoints"): the seeker stands at its position, hiders on a circle.
struct LevelSpawnDef {
    engine::Vec3 position{0.0f};
    float radius = 1.6f;
    std::string startAnimation = "Idle";
};

struct CoinDef {
    engine::Vec3 position{0.0f};
    int value = 1;  // coins paid when collected
};

// Booster pickup kinds; the numbers match the pickup component's own type numbers.
enum class BoosterPickupType { Invisible = 0, SpeedUp = 1, IgnoreWall = 2 };
// Text used in level files: "invisibility", "speed", "ignoreWall".
const char* BoosterPickupTypeName(BoosterPickupType type);

struct BoosterPickupDef {
    engine::Vec3 position{0.0f};
    BoosterPickupType type = BoosterPickupType::SpeedUp;
};

// A pair of teleport gates. A two-way pair sends from each to the other; a one-way pair
// sends from `a` to `b` only (gate b has no output).
struct TeleportGateDef {
    engine::Vec3 a{0.0f};
    engine::Vec3 b{0.0f};
    bool twoWay = true;
};

struct PaintPuddleDef {
    engine::Vec3 position{0.0f};
    float radius = 1.0f;                          // units, [0.3, 3]
    engine::Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // paint colour of the footprints
};

struct LevelColors {
    engine::Vec4 wall{0.98f, 0.45f, 0.55f, 1.0f};   // walls; also the background colour
    engine::Vec4 floor{1.0f, 0.92f, 0.7f, 1.0f};    // floor; also the fog colour
    engine::Vec4 floorAccent{1.0f, 0.85f, 0.55f, 1.0f};  // the floor's checker tiles
    engine::Vec4 door{0.55f, 0.45f, 0.85f, 1.0f};
    engine::Vec4 ramp{0.5f, 0.82f, 0.72f, 1.0f};    // ramps and platforms
    engine::Vec4 water{0.3f, 0.72f, 0.96f, 1.0f};
};

struct LevelDef {
    // Template name (the file name without ".json" unless the file sets "name"); unique.
    std::string name;
    // The file as errors name it ("content/levels/level_01.json").
    std::string file;

    // Match settings.
    float duration = 30.0f;           // seconds, (0, 600]
    float minHiderSeekCount = 6.0f;   // catches to win a Seek match, [1, 6]
    float offsetY = 0.0f;             // added to the vertical placement of levels, [-10, 10]

    LevelColors colors;
    // Floor width (X) and depth (Z), each in [10, 60]; the depth at most kMaxDepth so a level
    // and the next one 40 units along Z never overlap.
    engine::Vec2 floorSize{30.0f, 30.0f};
    // Walls all around the floor's edge, wallHeight tall, kBorderThickness thick (inside).
    bool border = true;
    float wallHeight = 1.2f;  // of the border, (0, kMaxObstacleHeight]

    std::vector<LevelBoxDef> walls;      // interior walls (layer "Wall")
    std::vector<LevelBoxDef> doors;      // door panels (layer "Door"), solid like walls
    std::vector<LevelWaterDef> water;    // layer "Water"
    std::vector<LevelRampDef> ramps;     // walkable wedges (layer "Floor")
    std::vector<LevelBoxDef> platforms;  // walkable raised boxes (layer "Floor")
    std::vector<engine::Vec3> hidingPoints;  // at least kMinHidingPoints
    LevelSpawnDef spawn;
    std::vector<CoinDef> coins;
    std::vector<BoosterPickupDef> boosters;
    std::vector<TeleportGateDef> teleports;
    std::vector<PaintPuddleDef> puddles;

    static constexpr int kMinHidingPoints = 6;
    static constexpr float kMaxDepth = 38.0f;
    static constexpr float kBorderThickness = 0.5f;
    // Walls and doors must stay below the navigation clearance (1.6) so that nothing is
    // walkable inside or on top of them.
    static constexpr float kMaxObstacleHeight = 1.5f;
    // Width and depth of any one piece (wall, door, platform, ramp, water): twice the widest
    // floor, which keeps the level and its navigation grid bounded.
    static constexpr float kMaxPieceSize = 120.0f;
};

// Reads one level from a parsed file. Every problem is recorded on the cursor's reader with
// file, JSON path and expectation; the record holds defaults where values were bad.
// defaultName is used when the file sets no "name" (normally the file name's stem).
LevelDef ReadLevelDef(const engine::content::JsonCursor& root, const std::string& defaultName);
