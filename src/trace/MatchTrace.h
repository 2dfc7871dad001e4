#pragma once
// MatchTrace: writes a trace of every match to a file as JSON lines (trace/TraceRecord.h):
// a header when a match starts (level, mode, seed, the level's walkable bounds), then every
// 0.1 s of game time one sample per character (id, role, skin, position, heading, state,
// speed, boosters), and a match_end line when the match is decided. Nothing is written
// between matches. Lives on the GameFlow's object; the format is in docs/CONTENT.md.
//
//   std::string error;
//   if (!AttachMatchTrace(*flow, "trace.jsonl", seed, &error)) { ... }
#include <array>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "trace/TraceRecord.h"

class Character;
class GameFlow;
struct MatchResult;

class MatchTrace : public engine::Component {
public:
    static constexpr double kSampleInterval = 0.1;  // game seconds between samples

    // Opens (truncates) the file and follows the flow's matches; false with a message.
    bool Open(const std::string& path, GameFlow& flow, uint64_t seed, std::string* error);

    void LateUpdate() override;
    void OnDestroy() override;

private:
    void BeginMatch(GameFlow& flow);
    void SampleAll(GameFlow& flow, float time);
    CharacterSample SampleOf(const Character& character, int8_t id, float time);
    void EndMatch(const MatchResult& result);
    void WriteLine(const std::string& line);

    std::ofstream out_;
    engine::Ref<GameFlow> flow_;
    uint64_t seed_ = 0;
    bool tracing_ = false;
    double start_ = 0.0;
    double nextSample_ = 0.0;
    // Per id: the previous sample's position and time, for the speed.
    std::array<engine::Vec3, 7> lastPosition_{};
    std::array<float, 7> lastTime_{};
};

// Adds a MatchTrace to the flow's object and opens the file; nullptr with a message.
MatchTrace* AttachMatchTrace(GameFlow& flow, const std::string& path, uint64_t seed, std::string* error);
