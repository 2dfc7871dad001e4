/*
 * Watches the game flow each frame and records the characters into a ring while a match is played.
 * LateUpdate starts a recording, samples it on a fixed time grid and drops it when the level is
 * left undecided. The match-end event closes it through Decided, which adds a last frame and
 * stores the result. All times in the ring are relative to start_.
 */
#include "replay/ReplayRecorder.h"

#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/Hider.h"
#include "characters/Seeker.h"
#include "engine/core/World.h"
#include "game/GameFlow.h"
#include "trace/CharacterSampler.h"

void ReplayRecorder::Start() {
    if (GameFlow* f = flow.get()) {
        f->OnMatchEnd.Attach(*this, [this](const MatchResult& r) { Decided(r); });
        // Lets OnDestroy detach only if this attach happened.
        attached_ = true;
    }
}

void ReplayRecorder::OnDestroy() {
    if (GameFlow* f = flow.get(); f && attached_) f->OnMatchEnd.DetachAll(*this);
}

float ReplayRecorder::Now() const { return static_cast<float>(world().time().time - start_); }

void ReplayRecorder::Begin() {
    ring_.Clear();
    recording_ = true;
    decided_ = false;
    start_ = world().time().time;
    // Zero makes the LateUpdate that called Begin take the first sample at once.
    nextSample_ = 0.0;
}

void ReplayRecorder::LateUpdate() {
    GameFlow* f = flow.get();
    if (!f) return;
    if (!recording_) {
        // A match already ended is not recorded anew, and none starts before its level exists.
        if (!f->isPlaying || f->gameEnd || !f->levelInstance) return;
        Begin();
    } else if (!f->isPlaying && !f->gameEnd) {
        recording_ = false;  // the level was left before the match was decided
        return;
    }
    const double now = world().time().time - start_;
    if (now + 1e-6 < nextSample_) return;
    // On the grid of the rate; a long frame skips the grid points it jumped over.
    const double step = 1.0 / ReplayBuffer::kRate;
    // With a step of 1/30 s and a sample due at 0.033, a frame at 0.1 sets the next to 0.133, not
    // 0.067, so no burst of late samples follows.
    nextSample_ = std::max(nextSample_ + step, std::floor(now / step + 1e-6) * step + step);
    SampleFrame(static_cast<float>(now));
}

void ReplayRecorder::SampleFrame(float time) {
    GameFlow* f = flow.get();
    if (!f || !f->characterManager) return;
    // Must be fetched before Push, after which newest() is the frame being filled.
    const ReplayFrame* previous = ring_.empty() ? nullptr : &ring_.newest();
    const float previousTime = previous ? previous->time : 0.0f;
    ReplayFrame& frame = ring_.Push(time);
    // A full ring overwrites its oldest frame, never the newest: `previous` stays valid.
    auto add = [&](const Character& c, int8_t id) {
        CharacterSample s = SampleCharacter(c, id, time);
        if (previous && time > previousTime)
            if (const CharacterSample* p = previous->Find(id)) {
                // Only ground movement counts, so a change of height adds no speed.
                const engine::Vec2 moved(s.position.x - p->position.x, s.position.z - p->position.z);
                s.speed = glm::length(moved) / (time - previousTime);
            }
        frame.samples[frame.count++] = s;
    };
    const auto& hiders = *f->characterManager->hiders;
    // The list index is the hider's id; the bound keeps it from reaching the seeker's.
    for (size_t i = 0; i < hiders.size() && i < static_cast<size_t>(kTraceSeekerId); ++i)
        if (const Hider* h = hiders[i].get()) add(*h, static_cast<int8_t>(i));
    if (const Seeker* s = f->characterManager->seeker.get()) add(*s, kTraceSeekerId);
}

void ReplayRecorder::Decided(const MatchResult& result) {
    if (!recording_) return;
    // The decision's own frame: the catch as it happened, whatever the grid.
    const float now = Now();
    // When the grid already sampled this instant, a second frame at the same time is not added.
    if (ring_.empty() || ring_.newest().time < now - 1e-6f) SampleFrame(now);
    recording_ = false;
    decided_ = true;
    // The ring is empty here only if SampleFrame found no flow or no character manager.
    endTime_ = ring_.empty() ? now : ring_.newest().time;
    mode_ = result.mode;
    won_ = result.won;
}
