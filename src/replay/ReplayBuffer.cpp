/*
 * Keeps the recorded frames in a circular store and reads poses back from it. Push hands out the
 * slot after the newest frame, or reuses the oldest once the store is full, and indexing hides the
 * wrap so that 0 is the oldest. PoseAt relies on this: it searches by time, so frames must be
 * pushed in rising time order.
 */
#include "replay/ReplayBuffer.h"

#include <algorithm>
#include <cmath>

namespace {

ReplayPose PoseOf(const CharacterSample& s) {
    ReplayPose p;
    p.position = s.position;
    p.heading = s.heading;
    p.state = s.state;
    p.boosters = s.boosters;
    p.speed = s.speed;
    p.player = s.player;
    p.role = s.role;
    return p;
}

// The heading a fraction t of the way from a to b, along the shorter turn.
float LerpHeading(float a, float b, float t) {
    // From 350 to 10 the sum is 200, so the turn is +20 and halfway gives 360, wrapped to 0.
    // Adding 540 keeps the fmod argument positive for headings in [0, 360).
    float turn = std::fmod(b - a + 540.0f, 360.0f) - 180.0f;
    return engine::math::Repeat360(a + turn * t);
}

}  // namespace

const CharacterSample* ReplayFrame::Find(int8_t id) const {
    // Samples are stored by id when all characters are there; search otherwise.
    if (id >= 0 && id < count && samples[static_cast<size_t>(id)].id == id) return &samples[static_cast<size_t>(id)];
    for (int i = 0; i < count; ++i)
        if (samples[static_cast<size_t>(i)].id == id) return &samples[static_cast<size_t>(i)];
    return nullptr;
}

ReplayBuffer::ReplayBuffer() : frames_(kCapacity) {}

void ReplayBuffer::Clear() {
    head_ = 0;
    size_ = 0;
}

ReplayFrame& ReplayBuffer::Push(float time) {
    int slot;
    if (size_ < kCapacity) {
        slot = (head_ + size_) % kCapacity;
        ++size_;
    } else {
        // When full, the oldest slot becomes the newest and head_ steps to the next oldest; size_
        // stays put.
        slot = head_;
        head_ = (head_ + 1) % kCapacity;
    }
    ReplayFrame& f = frames_[static_cast<size_t>(slot)];
    f.time = time;
    // Old samples stay in the slot; the zero count is what hides them.
    f.count = 0;
    return f;
}

const ReplayFrame& ReplayBuffer::operator[](int index) const {
    return frames_[static_cast<size_t>((head_ + index) % kCapacity)];
}

bool ReplayBuffer::PoseAt(int8_t id, float time, ReplayPose& pose) const {
    if (size_ == 0) return false;
    // The last frame at or before `time` (the first when `time` is earlier than all).
    int lo = 0, hi = size_ - 1;
    if (time <= (*this)[0].time) {
        hi = 0;
    } else {
        while (lo < hi) {
            // Rounding up matters: with lo = 3 and hi = 4, rounding down would give mid = 3 and lo
            // = mid would loop forever.
            int mid = (lo + hi + 1) / 2;
            if ((*this)[mid].time <= time) lo = mid;
            else hi = mid - 1;
        }
    }
    const ReplayFrame& a = (*this)[hi];
    const CharacterSample* sa = a.Find(id);
    if (!sa) return false;
    pose = PoseOf(*sa);
    if (hi + 1 >= size_) return true;
    const ReplayFrame& b = (*this)[hi + 1];
    const CharacterSample* sb = b.Find(id);
    // From here the earlier frame's pose already stands as the answer, so a character missing from
    // the later frame is held, not lost.
    if (!sb || b.time <= a.time || time <= a.time) return true;
    const float t = std::clamp((time - a.time) / (b.time - a.time), 0.0f, 1.0f);
    pose.position = glm::mix(sa->position, sb->position, t);
    pose.heading = LerpHeading(sa->heading, sb->heading, t);
    pose.speed = sa->speed + (sb->speed - sa->speed) * t;
    return true;
}
