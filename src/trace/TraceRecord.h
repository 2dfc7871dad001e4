#pragma once
// TraceRecord: what a match trace holds, as plain values: the header of a match, one sample
// of one character, and the serializer that writes each as one JSON line. The samples are
// fixed-size structs with no pointers, so a later feature can keep the last seconds of them
// in a ring buffer and replay or write them out with the same serializer.
//
//   {"type":"header","level":3,"mode":"hide","seed":1,"bounds":{"min":[x,y,z],"max":[x,y,z]}}
//   {"type":"sample","t":1.2,"id":2,"role":"hider","player":false,"skin":"hider_1",
//    "pos":[x,y,z],"heading":87.5,"state":"Move","speed":8.9,"boosters":["wall"]}
//   {"type":"match_end","t":35.7,"result":"win"}
#include <cstdint>
#include <string>

#include "core/GameMode.h"
#include "engine/core/MathUtil.h"

enum class TraceRole : uint8_t { Hider, Seeker };

// Boosters active on a character, as bits.
enum TraceBooster : uint8_t { kTraceSpeed = 1, kTraceInvisible = 2, kTraceWall = 4 };

struct TraceHeader {
    int level = 1;
    GameMode mode = GameMode::Hide;
    uint64_t seed = 0;
    // The walkable surface of the level, world coordinates.
    engine::Vec3 boundsMin{0.0f}, boundsMax{0.0f};
};

struct CharacterSample {
    float time = 0.0f;      // game seconds since the match's start button
    int8_t id = 0;          // hider index in the roster (0..5); the seeker is 6
    TraceRole role = TraceRole::Hider;
    bool player = false;    // the player's character
    uint8_t state = 0;      // Hider::State or Seeker::State
    uint8_t boosters = 0;   // TraceBooster bits
    char skin[31] = {};     // skin id, cut to 30 characters
    engine::Vec3 position{0.0f};
    float heading = 0.0f;   // degrees in [0, 360)
    float speed = 0.0f;     // horizontal units per second since the previous sample
};

inline constexpr int8_t kTraceSeekerId = 6;

// One JSON line each (no newline).
std::string ToJsonLine(const TraceHeader& header);
std::string ToJsonLine(const CharacterSample& sample);
std::string MatchEndJsonLine(float time, bool won);

// The state's name as the character's enumeration spells it ("Move", "Seek", ...).
const char* StateName(TraceRole role, uint8_t state);
