/*
 * Turns a parsed level file into a LevelDef, checking each value as it is read. ReadLevelDef walks
 * the keys from match settings to puddles, and small helpers read the points, sizes and headings
 * that several kinds of piece share. The floor size has to be settled first, because PointReader
 * takes its bounds from it. A failed check is recorded through the cursor and reading goes on, so
 * one pass can report many problems. The result therefore comes back even for a bad file, and the
 * caller must look at the recorded errors before using it.
 */
#include "level/LevelDef.h"

#include <cmath>

#include <spdlog/fmt/fmt.h>

using engine::Vec2;
using engine::Vec3;
using engine::content::JsonCursor;
using engine::content::Range;

const char* BoosterPickupTypeName(BoosterPickupType type) {
    switch (type) {
        case BoosterPickupType::Invisible: return "invisibility";
        case BoosterPickupType::SpeedUp: return "speed";
        case BoosterPickupType::IgnoreWall: return "ignoreWall";
    }
    // Reached only by a value outside the enum; it gives the same kind that BoosterPickupDef
    // starts with.
    return "speed";
}

namespace {

// Reads a level-space point and checks that it lies on the floor.
class PointReader {
public:
    explicit PointReader(const Vec2& floorSize) : half_(floorSize * 0.5f) {}

    // The bounds are checked only on a three-element array, so a fallback value is not judged as
    // if the file had given it. The margin narrows the floor on every side: a width of 30 with
    // margin 0.5 allows |x| up to 14.5. A point that fails is still returned unchanged.
    Vec3 Point(const JsonCursor& c, float margin = 0.0f) const {
        Vec3 p = c.AsVec3();
        if (c.IsPresent() && c.IsArray() && c.size() == 3) {
            c.Expect(std::fabs(p.x) <= half_.x - margin && std::fabs(p.z) <= half_.y - margin,
                     fmt::format("expected a point on the floor (|x| <= {}, |z| <= {}), got [{}, {}, {}]", half_.x - margin,
                                 half_.y - margin, p.x, p.y, p.z));
            c.Expect(p.y >= -0.01f && p.y <= 3.0f, fmt::format("expected a height in [0, 3], got {}", p.y));
        }
        return p;
    }

private:
    // Half the width in x and half the depth in y, so half_.y is the limit for a point's z.
    Vec2 half_;
};

// Like PointReader::Point, this reports a bad size but returns it as read, so callers that
// calculate with it must guard against zero themselves.
Vec3 PositiveSize(const JsonCursor& c, float maxHeight) {
    Vec3 s = c.AsVec3();
    if (c.IsPresent() && c.IsArray() && c.size() == 3) {
        c.Expect(s.x > 0 && s.y > 0 && s.z > 0, fmt::format("expected 3 sizes above 0, got [{}, {}, {}]", s.x, s.y, s.z));
        c.Expect(s.y <= maxHeight, fmt::format("expected a height of at most {}, got {}", maxHeight, s.y));
        c.Expect(s.x <= LevelDef::kMaxPieceSize && s.z <= LevelDef::kMaxPieceSize,
                 fmt::format("expected a width and depth of at most {}, got [{}, {}, {}]", LevelDef::kMaxPieceSize, s.x,
                             s.y, s.z));
    }
    return s;
}

float Heading(const JsonCursor& c) { return c.AsFloat(0.0f, Range{-360, 360}); }

LevelBoxDef ReadBox(const JsonCursor& c, const PointReader& points, float maxHeight) {
    c.ExpectOnlyKeys({"position", "size", "rotation"});
    LevelBoxDef b;
    b.position = points.Point(c["position"]);
    b.size = PositiveSize(c["size"], maxHeight);
    b.rotation = Heading(c["rotation"]);
    return b;
}

}  // namespace

LevelDef ReadLevelDef(const JsonCursor& root, const std::string& defaultName) {
    LevelDef d;
    // A new key has to be added to this list as well as read below, or files that use it are
    // reported.
    root.ExpectOnlyKeys({"name", "duration", "minHiderSeekCount", "offsetY", "colors", "floorSize", "border", "wallHeight",
                         "walls", "doors", "water", "ramps", "platforms", "hidingPoints", "spawn", "coins", "boosters",
                         "teleports", "puddles"});
    d.name = root["name"].AsString(defaultName);
    // The default covers a file without the key, so this check catches a name that is given but
    // empty.
    root["name"].Expect(!d.name.empty(), "expected a non-empty name");

    d.duration = root["duration"].AsFloat(30.0f, Range{0.5, 600});
    d.minHiderSeekCount = root["minHiderSeekCount"].AsFloat(6.0f, Range{1, 6});
    d.offsetY = root["offsetY"].AsFloat(0.0f, Range{-10, 10});

    if (JsonCursor c = root["colors"]; c.IsPresent()) {
        c.ExpectOnlyKeys({"wall", "floor", "floorAccent", "door", "ramp", "water"});
        LevelColors def;
        d.colors.wall = c["wall"].AsColor();
        d.colors.floor = c["floor"].AsColor();
        // Without its own colour the accent is the floor darkened by 8 percent. The scaling also
        // lowers alpha, so 0.08 is added back: an opaque floor gives 0.92 + 0.08 = 1.
        d.colors.floorAccent = c["floorAccent"].AsColor(d.colors.floor * 0.92f + engine::Vec4(0, 0, 0, 0.08f));
        d.colors.door = c["door"].AsColor(def.door);
        d.colors.ramp = c["ramp"].AsColor(def.ramp);
        d.colors.water = c["water"].AsColor(def.water);
    } else {
        c.Error("missing (expected an object with the colours \"wall\" and \"floor\")");
    }

    JsonCursor floor = root["floorSize"];
    d.floorSize = floor.AsVec2();
    if (floor.IsPresent() && floor.IsArray() && floor.size() == 2) {
        floor.Expect(d.floorSize.x >= 10 && d.floorSize.x <= 60 && d.floorSize.y >= 10 && d.floorSize.y <= LevelDef::kMaxDepth,
                     fmt::format("expected a width in [10, 60] and a depth in [10, {}], got [{}, {}]", LevelDef::kMaxDepth,
                                 d.floorSize.x, d.floorSize.y));
    }
    // Done after the error is recorded and before PointReader copies the size. A floor given as 0
    // by 0 is reported once and then treated as 10 by 10, so points near the centre do not all
    // fail as well.
    d.floorSize = glm::clamp(d.floorSize, Vec2(10.0f), Vec2(60.0f, LevelDef::kMaxDepth));
    d.border = root["border"].AsBool(true);
    d.wallHeight = root["wallHeight"].AsFloat(1.2f, Range{0.2, LevelDef::kMaxObstacleHeight});

    PointReader points(d.floorSize);
    for (const JsonCursor& c : root["walls"].ItemsOrEmpty()) d.walls.push_back(ReadBox(c, points, LevelDef::kMaxObstacleHeight));
    for (const JsonCursor& c : root["doors"].ItemsOrEmpty()) d.doors.push_back(ReadBox(c, points, LevelDef::kMaxObstacleHeight));
    for (const JsonCursor& c : root["platforms"].ItemsOrEmpty()) d.platforms.push_back(ReadBox(c, points, 1.2f));
    for (const JsonCursor& c : root["water"].ItemsOrEmpty()) {
        c.ExpectOnlyKeys({"position", "size", "rotation"});
        LevelWaterDef w;
        w.position = points.Point(c["position"]);
        JsonCursor size = c["size"];
        w.size = size.AsVec2();
        if (size.IsPresent() && size.IsArray() && size.size() == 2)
            size.Expect(w.size.x > 0 && w.size.y > 0 && w.size.x <= LevelDef::kMaxPieceSize && w.size.y <= LevelDef::kMaxPieceSize,
                        fmt::format("expected 2 sizes above 0 and at most {}, got [{}, {}]", LevelDef::kMaxPieceSize,
                                    w.size.x, w.size.y));
        w.rotation = Heading(c["rotation"]);
        d.water.push_back(w);
    }
    for (const JsonCursor& c : root["ramps"].ItemsOrEmpty()) {
        c.ExpectOnlyKeys({"position", "size", "rotation"});
        LevelRampDef r;
        r.position = points.Point(c["position"]);
        r.size = PositiveSize(c["size"], 1.2f);
        // The guard keeps a zero run out of the division. A rise of 0.8 over a run of 3 is about
        // 0.27 and passes, while 1.2 over 1.5 is 0.8 and is reported.
        if (r.size.x > 0 && r.size.z > 0)
            c["size"].Expect(r.size.y / r.size.z <= 0.7f,
                             fmt::format("expected a rise of at most 0.7 per unit of run (35 degrees), got {} over {}", r.size.y,
                                         r.size.z));
        r.rotation = Heading(c["rotation"]);
        d.ramps.push_back(r);
    }

    JsonCursor hiding = root["hidingPoints"];
    // The margin keeps hiding points out of the strip the border walls occupy, and it applies even
    // when the border is switched off.
    for (const JsonCursor& c : hiding.Items()) d.hidingPoints.push_back(points.Point(c, LevelDef::kBorderThickness));
    // Counts entries, not valid points: one that lies off the floor has its own error but still
    // counts here.
    if (hiding.IsArray())
        hiding.Expect(static_cast<int>(d.hidingPoints.size()) >= LevelDef::kMinHidingPoints,
                      fmt::format("expected at least {} hiding points, got {}", LevelDef::kMinHidingPoints, d.hidingPoints.size()));

    if (JsonCursor s = root["spawn"]; s.IsPresent()) {
        s.ExpectOnlyKeys({"position", "radius", "startAnimation"});
        // Read before the position because it sets that check's margin, which keeps the whole
        // circle of hiders inside the border. With radius 1.6 the margin is 2.1, so on a floor 30
        // wide the centre may reach |x| = 12.9.
        d.spawn.radius = s["radius"].AsFloat(1.6f, Range{0.5, 5});
        d.spawn.position = points.Point(s["position"], d.spawn.radius + LevelDef::kBorderThickness);
        d.spawn.startAnimation = s["startAnimation"].AsString("Idle");
        s["startAnimation"].Expect(!d.spawn.startAnimation.empty(), "expected the name of an animation state");
    } else {
        s.Error("missing (expected an object with \"position\")");
    }

    for (const JsonCursor& c : root["coins"].ItemsOrEmpty()) {
        c.ExpectOnlyKeys({"position", "value"});
        CoinDef coin;
        coin.position = points.Point(c["position"]);
        coin.value = c["value"].AsInt(1, Range{1, 100});
        d.coins.push_back(coin);
    }
    for (const JsonCursor& c : root["boosters"].ItemsOrEmpty()) {
        c.ExpectOnlyKeys({"position", "type"});
        BoosterPickupDef b;
        b.position = points.Point(c["position"]);
        // The place in this list is cast straight to the enum, so the order must stay that of
        // BoosterPickupType: "ignoreWall" is third and becomes 2.
        b.type = static_cast<BoosterPickupType>(c["type"].AsEnum({"invisibility", "speed", "ignoreWall"}));
        d.boosters.push_back(b);
    }
    for (const JsonCursor& c : root["teleports"].ItemsOrEmpty()) {
        c.ExpectOnlyKeys({"a", "b", "twoWay"});
        TeleportGateDef t;
        t.a = points.Point(c["a"]);
        t.b = points.Point(c["b"]);
        t.twoWay = c["twoWay"].AsBool(true);
        // The distance is taken in all three axes, so a height difference counts too. Gates at [0,
        // 0, 0] and [1, 0, 1] are about 1.41 apart and are reported.
        c["b"].Expect(glm::distance(t.a, t.b) >= 2.0f, "expected a gate at least 2 units away from gate a");
        d.teleports.push_back(t);
    }
    for (const JsonCursor& c : root["puddles"].ItemsOrEmpty()) {
        c.ExpectOnlyKeys({"position", "radius", "color"});
        PaintPuddleDef p;
        p.position = points.Point(c["position"]);
        p.radius = c["radius"].AsFloat(1.0f, Range{0.3, 3});
        p.color = c["color"].AsColor(p.color);
        d.puddles.push_back(p);
    }
    return d;
}
