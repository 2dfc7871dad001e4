/*
 * Serializes trace values with nlohmann::json, one object per call. Numbers pass through Round3
 * and states through StateName, and the caller adds the line break. Objects are kept sorted by
 * key, so the fields come out in alphabetical order and not in the order written here.
 */
#include "trace/TraceRecord.h"

#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

namespace {

// Three decimals are plenty for positions and speeds, and keep the lines short.
double Round3(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

// Each coordinate is rounded on its own, such as 1.23456 to 1.235.
nlohmann::json Point(const engine::Vec3& v) { return nlohmann::json::array({Round3(v.x), Round3(v.y), Round3(v.z)}); }

}  // namespace

// The tables are indexed by the raw state value, so their order must match the characters'
// enumerations. The role picks the table: 3 is "Win" for a hider but "Hear" for a seeker. Values
// past the end give "?".
const char* StateName(TraceRole role, uint8_t state) {
    static const char* const kHider[] = {"Idle", "Move", "Caught", "Win"};
    static const char* const kSeeker[] = {"Start", "Seek", "Look", "Hear", "Win", "Lose"};
    if (role == TraceRole::Hider) return state < 4 ? kHider[state] : "?";
    return state < 6 ? kSeeker[state] : "?";
}

std::string ToJsonLine(const TraceHeader& h) {
    nlohmann::json j = {{"type", "header"},
                        {"level", h.level},
                        {"mode", h.mode == GameMode::Seek ? "seek" : "hide"},
                        {"seed", h.seed},
                        {"bounds", {{"min", Point(h.boundsMin)}, {"max", Point(h.boundsMax)}}}};
    return j.dump();
}

std::string ToJsonLine(const CharacterSample& s) {
    // Starts as an array so that a character with no boosters still writes [] and not null.
    nlohmann::json boosters = nlohmann::json::array();
    if (s.boosters & kTraceSpeed) boosters.push_back("speed");
    if (s.boosters & kTraceInvisible) boosters.push_back("invisible");
    if (s.boosters & kTraceWall) boosters.push_back("wall");
    nlohmann::json j = {{"type", "sample"},
                        {"t", Round3(s.time)},
                        {"id", s.id},
                        {"role", s.role == TraceRole::Seeker ? "seeker" : "hider"},
                        {"player", s.player},
                        {"skin", std::string(s.skin, strnlen(s.skin, sizeof s.skin))},
                        {"pos", Point(s.position)},
                        {"heading", Round3(s.heading)},
                        {"state", StateName(s.role, s.state)},
                        {"speed", Round3(s.speed)},
                        {"boosters", std::move(boosters)}};
    return j.dump();
}

std::string MatchEndJsonLine(float time, bool won) {
    return nlohmann::json({{"type", "match_end"}, {"t", Round3(time)}, {"result", won ? "win" : "lose"}}).dump();
}
