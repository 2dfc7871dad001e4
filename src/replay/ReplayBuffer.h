#pragma once
// ReplayBuffer: the last seconds of a match in memory, as frames of CharacterSample (one per
// character, the same records --trace writes). A fixed ring of kCapacity frames made once:
// pushing a frame never allocates, and once full each push overwrites the oldest. At the
// recorder's 30 Hz the ring spans exactly kSeconds between its oldest and newest frame.
//
// PoseAt reads a character's pose at any time inside the ring, interpolating position and
// heading between the two frames around it (the state and boosters are the earlier frame's),
// so a slowed-down playback moves smoothly.
//
//   ReplayBuffer ring;                         // ~kBytes, made once
//   ReplayFrame& f = ring.Push(t);             // fill f.samples[0..f.count)
//   ReplayPose pose;
//   if (ring.PoseAt(kTraceSeekerId, t - 2.5f, pose)) { ... }
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/MathUtil.h"
#include "trace/TraceRecord.h"

// Six hiders and the seeker.
inline constexpr int kReplayCharacters = 7;

struct ReplayFrame {
    float time = 0.0f;  // game seconds since the match's start button
    uint8_t count = 0;  // samples in use
    std::array<CharacterSample, kReplayCharacters> samples{};
    const CharacterSample* Find(int8_t id) const;
};

// A character's pose at one moment of the replay.
struct ReplayPose {
    engine::Vec3 position{0.0f};
    float heading = 0.0f;  // degrees in [0, 360)
    uint8_t state = 0;
    uint8_t boosters = 0;
    float speed = 0.0f;
    bool player = false;
    TraceRole role = TraceRole::Hider;
};

class ReplayBuffer {
public:
    static constexpr int kRate = 30;       // frames per second of game time
    static constexpr int kSeconds = 8;     // span kept
    static constexpr int kCapacity = kRate * kSeconds + 1;
    static constexpr size_t kBytes = sizeof(ReplayFrame) * kCapacity;

    ReplayBuffer();

    void Clear();
    // The slot of a new newest frame at `time` (count 0); the oldest goes when full.
    ReplayFrame& Push(float time);
    int size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // 0 is the oldest frame kept, size() - 1 the newest.
    const ReplayFrame& operator[](int index) const;
    const ReplayFrame& newest() const { return (*this)[size_ - 1]; }
    const ReplayFrame& oldest() const { return (*this)[0]; }

    // The pose of character `id` at `time` (clamped to the ring); false when it has no sample.
    bool PoseAt(int8_t id, float time, ReplayPose& pose) const;

private:
    std::vector<ReplayFrame> frames_;  // kCapacity, made by the constructor
    int head_ = 0;                     // index of the oldest frame
    int size_ = 0;
};
