/*
 * Turns the matches of a GameFlow into JSON lines, driven from LateUpdate. The first frame that
 * finds a match in play writes the header and takes the first samples; later frames sample when
 * the next one is due, until the match-end event writes the result and lets the start check run
 * again. tracing_ tells the two phases apart, and times are counted from start_, the world time at
 * the header.
 */
#include "trace/MatchTrace.h"

#include <cstring>

#include "characters/CharacterManager.h"
#include "characters/Hider.h"
#include "characters/Seeker.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationData.h"
#include "game/GameFlow.h"
#include "level/LevelController.h"
#include "trace/CharacterSampler.h"

bool MatchTrace::Open(const std::string& path, GameFlow& flow, uint64_t seed, std::string* error) {
    out_.open(path, std::ios::out | std::ios::trunc);
    if (!out_) {
        if (error) *error = "cannot write the trace file " + path;
        return false;
    }
    flow_ = &flow;
    seed_ = seed;
    // Reached only once the file is open, so a failed first Open leaves flow_ unset and LateUpdate
    // idle. The handler captures this, hence the detach in OnDestroy.
    flow.OnMatchEnd.Attach(*this, [this](const MatchResult& r) { EndMatch(r); });
    return true;
}

void MatchTrace::LateUpdate() {
    GameFlow* flow = flow_.get();
    if (!flow) return;
    if (!tracing_) {
        if (!flow->isPlaying || flow->gameEnd || !flow->levelInstance) return;
        BeginMatch(*flow);
    }
    const double now = world().time().time - start_;
    if (now + 1e-6 < nextSample_) return;
    // Stepping from the due time, not from now, keeps the average rate: with frames at 0.00, 0.07
    // and 0.14 s, samples fall at 0.00 and 0.14 and the next is due at 0.20.
    nextSample_ += kSampleInterval;
    SampleAll(*flow, static_cast<float>(now));
}

void MatchTrace::BeginMatch(GameFlow& flow) {
    tracing_ = true;
    start_ = world().time().time;
    nextSample_ = 0.0;
    TraceHeader header;
    header.level = flow.level();
    header.mode = flow.mode;
    header.seed = seed_;
    const LevelController& level = *flow.levelInstance;
    const engine::Vec3 at = level.transform().position();
    if (level.navMeshData) {
        header.boundsMin = at + level.navMeshData->boundsMin();
        header.boundsMax = at + level.navMeshData->boundsMax();
    } else {
        header.boundsMin = header.boundsMax = at;
    }
    WriteLine(ToJsonLine(header));
    // A negative time marks an id with no previous sample, so a first sample never measures a jump
    // from the last match.
    lastTime_.fill(-1.0f);
}

void MatchTrace::SampleAll(GameFlow& flow, float time) {
    if (!flow.characterManager) return;
    const auto& hiders = *flow.characterManager->hiders;
    for (size_t i = 0; i < hiders.size() && i < kTraceSeekerId; ++i)
        if (const Hider* h = hiders[i].get()) WriteLine(ToJsonLine(SampleOf(*h, static_cast<int8_t>(i), time)));
    if (const Seeker* s = flow.characterManager->seeker.get()) WriteLine(ToJsonLine(SampleOf(*s, kTraceSeekerId, time)));
}

CharacterSample MatchTrace::SampleOf(const Character& c, int8_t id, float time) {
    CharacterSample s = SampleCharacter(c, id, time);
    // Speed over the ground since this character's previous sample.
    float& last = lastTime_[static_cast<size_t>(id)];
    engine::Vec3& from = lastPosition_[static_cast<size_t>(id)];
    // Height is left out: 0.3 in x and 0.4 in z over 0.1 s gives 5 units per second.
    if (last >= 0.0f && time > last) {
        const engine::Vec2 moved(s.position.x - from.x, s.position.z - from.z);
        s.speed = glm::length(moved) / (time - last);
    }
    last = time;
    from = s.position;
    return s;
}

void MatchTrace::EndMatch(const MatchResult& result) {
    // A match decided before its header was written leaves no line.
    if (!tracing_) return;
    WriteLine(MatchEndJsonLine(static_cast<float>(world().time().time - start_), result.won));
    out_.flush();
    tracing_ = false;
}

void MatchTrace::WriteLine(const std::string& line) { out_ << line << '\n'; }

void MatchTrace::OnDestroy() {
    if (GameFlow* flow = flow_.get()) flow->OnMatchEnd.DetachAll(*this);
    out_.flush();
}

MatchTrace* AttachMatchTrace(GameFlow& flow, const std::string& path, uint64_t seed, std::string* error) {
    auto& trace = flow.gameObject().AddComponent<MatchTrace>();
    if (trace.Open(path, flow, seed, error)) return &trace;
    engine::Destroy(trace);
    return nullptr;
}
