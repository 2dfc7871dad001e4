#pragma once
// ReplayRecorder: keeps the last ReplayBuffer::kSeconds of every match in memory, for the
// lose screen's replay. From a match's start button to its decision it samples every
// character at ReplayBuffer::kRate Hz of game time (the --trace records, with the speed since
// the previous frame), and one last frame at the moment the match is decided (the catch of
// the player's hider, or the end of the clock). The ring is made with the component, so
// recording allocates nothing. Lives on the GameFlow's object (BuildGameScene adds it).
//
//   auto& rec = flow.gameObject().AddComponent<ReplayRecorder>();
//   rec.flow = &flow;
//   if (rec.hasDecidedMatch()) { const ReplayBuffer& ring = rec.buffer(); ... }
#include "core/GameMode.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "replay/ReplayBuffer.h"

class GameFlow;
struct MatchResult;

class ReplayRecorder : public engine::Component {
public:
    engine::Ref<GameFlow> flow;

    const ReplayBuffer& buffer() const { return ring_; }
    // The last match was decided and its end is in the ring.
    bool hasDecidedMatch() const { return decided_ && !ring_.empty(); }
    // Game seconds since the start button at the decision (the ring's newest frame).
    float endTime() const { return endTime_; }
    GameMode mode() const { return mode_; }
    bool won() const { return won_; }
    bool recording() const { return recording_; }
    // World game time of the recorded match's start button (sample time 0).
    double startWorldTime() const { return start_; }

    // Samples every character of the flow's roster now (tests and benchmarks call it
    // directly; LateUpdate calls it on the 30 Hz grid).
    void SampleFrame(float time);

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Begin();
    void Decided(const MatchResult& result);
    float Now() const;

    ReplayBuffer ring_;
    bool attached_ = false;
    bool recording_ = false;
    bool decided_ = false;
    double start_ = 0.0;
    double nextSample_ = 0.0;
    float endTime_ = 0.0f;
    GameMode mode_ = GameMode::Hide;
    bool won_ = false;
};
