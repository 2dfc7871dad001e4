/*
 * Turns queued pointer and key events into per-frame state: held flags, one-frame down and up
 * edges, and a single touch that follows button 0. The feeding methods only append to queue_; in
 * the PlatformEvents phase RunPhase clears old edges, lets the sources add events and then applies
 * the queue. A key or button event that would put a press and a release of the same key or button
 * in one frame is kept for the next, so a quick tap is seen as a press and then a release.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine::input {
namespace {

int KeyIndex(Key k) { return static_cast<int>(k); }
// Guards the array lookups, since a Key cast from an arbitrary integer may lie outside the table.
bool ValidKey(Key k) { return KeyIndex(k) >= 0 && KeyIndex(k) < kKeyCount; }

// Per-frame queries must not flood the log: complain about a bad argument once.
void WarnOnce(bool& warned, const char* message) {
    if (warned) return;
    warned = true;
    Log::Warn("{}", message);
}

}  // namespace

Input::Input(World& world) { world.Subscribe(FramePhase::PlatformEvents, *this); }

const Touch& Input::GetTouch(int i) const {
    // A static fallback keeps the returned reference valid; its fingerId of -1 tells it from the
    // real touch, which has 0.
    static const Touch none{.fingerId = -1, .phase = TouchPhase::Ended};
    static bool warned = false;
    if (i < 0 || i >= touchCount()) {
        WarnOnce(warned, "Input::GetTouch: index out of range; check touchCount() first");
        return none;
    }
    return touch_;
}

bool Input::ValidButton(int b) {
    static bool warned = false;
    if (b >= 0 && b < kPointerButtonCount) return true;
    WarnOnce(warned, "Input: pointer button must be 0 (left), 1 (right) or 2 (middle)");
    return false;
}

bool Input::GetPointerButton(int b) const { return ValidButton(b) && buttonHeld_[b]; }
bool Input::GetPointerButtonDown(int b) const { return ValidButton(b) && buttonDown_[b]; }
bool Input::GetPointerButtonUp(int b) const { return ValidButton(b) && buttonUp_[b]; }

bool Input::GetKey(Key k) const { return ValidKey(k) && keyHeld_[KeyIndex(k)]; }
bool Input::GetKeyDown(Key k) const { return ValidKey(k) && keyDown_[KeyIndex(k)]; }
bool Input::GetKeyUp(Key k) const { return ValidKey(k) && keyUp_[KeyIndex(k)]; }

void Input::SetScreenSize(Vec2 size) {
    if (!(size.x > 0.0f && size.y > 0.0f)) {
        Log::Warn("Input::SetScreenSize({}, {}): the size must be positive pixels; ignored", size.x, size.y);
        return;
    }
    screenSize_ = size;
}

void Input::PointerDown(Vec2 pos, int button) {
    // Checked before queuing because Apply indexes its arrays with the code unchecked.
    if (!ValidButton(button)) return;
    queue_.push_back({EventType::PointerDown, button, pos});
}
void Input::PointerMove(Vec2 pos) { queue_.push_back({EventType::PointerMove, 0, pos}); }
void Input::PointerUp(Vec2 pos, int button) {
    if (!ValidButton(button)) return;
    queue_.push_back({EventType::PointerUp, button, pos});
}
void Input::KeyDown(Key k) {
    if (!ValidKey(k)) {
        Log::Warn("Input::KeyDown: unknown key {}; ignored", KeyIndex(k));
        return;
    }
    queue_.push_back({EventType::KeyDown, KeyIndex(k), {}});
}
void Input::KeyUp(Key k) {
    if (!ValidKey(k)) {
        Log::Warn("Input::KeyUp: unknown key {}; ignored", KeyIndex(k));
        return;
    }
    queue_.push_back({EventType::KeyUp, KeyIndex(k), {}});
}
void Input::CancelAll() { queue_.push_back({EventType::CancelAll, 0, {}}); }

void Input::AddSource(InputSource& source) {
    // Sources aren't owned, so one must be removed before it is destroyed; a second add is
    // ignored, which keeps it to one poll per frame.
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}
void Input::RemoveSource(InputSource& source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), &source), sources_.end());
}

void Input::RunPhase(FramePhase phase, World& world) {
    if (phase != FramePhase::PlatformEvents) return;
    // Roll has to run first: after ApplyQueue it would wipe the edges just set.
    Roll();
    for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->PollInput(*this, world);
    ApplyQueue();
}

// Last frame's edges are over; a released touch disappears, a held one rests until it moves.
void Input::Roll() {
    std::fill(std::begin(keyDown_), std::end(keyDown_), false);
    std::fill(std::begin(keyUp_), std::end(keyUp_), false);
    std::fill(std::begin(buttonDown_), std::end(buttonDown_), false);
    std::fill(std::begin(buttonUp_), std::end(buttonUp_), false);
    if (!touchActive_) return;
    if (touch_.phase == TouchPhase::Ended || touch_.phase == TouchPhase::Canceled) {
        touchActive_ = false;
        return;
    }
    touch_.phase = TouchPhase::Stationary;
    touch_.deltaPosition = Vec2(0.0f);
}

// An event that must wait for the next frame holds back the later events of the same key
// (or of the pointer) so their order is kept; unrelated events still apply now.
void Input::ApplyQueue() {
    // Down, up, down of one key queued together spreads over three frames: the first down applies
    // now, the up waits because keyDown_ is set, and the last down waits behind it, then once more
    // because keyUp_ is set.
    bool keyBlocked[kKeyCount] = {};
    bool pointerBlocked = false, allBlocked = false;
    size_t kept = 0;
    for (size_t i = 0; i < queue_.size(); ++i) {
        const Event e = queue_[i];
        const bool isKey = e.type == EventType::KeyDown || e.type == EventType::KeyUp;
        const bool isCancel = e.type == EventType::CancelAll;
        bool& blocked = isKey ? keyBlocked[e.code] : pointerBlocked;
        // A cancel waits if any earlier event is held, since it must not overtake a press or
        // release; once it waits, everything behind it waits too.
        const bool waits = allBlocked || (!isCancel && blocked) || (isCancel && (pointerBlocked || kept > 0));
        if (waits || !Apply(e)) {
            queue_[kept++] = e;
            if (isCancel) allBlocked = true;
            else blocked = true;
        }
    }
    queue_.resize(kept);
}

void Input::MovePointer(Vec2 pos) {
    // Deltas add up within a frame: moves from 10 to 14 to 20 leave 10. A touch that began this
    // frame follows the pointer but keeps Began and a zero delta, and an ended one stays where it
    // was released.
    if (touchActive_ && (touch_.phase == TouchPhase::Stationary || touch_.phase == TouchPhase::Moved) &&
        pos != touch_.position) {
        touch_.deltaPosition += pos - touch_.position;
        touch_.phase = TouchPhase::Moved;
    }
    if (touchActive_ && touch_.phase != TouchPhase::Ended && touch_.phase != TouchPhase::Canceled)
        touch_.position = pos;
    pointer_ = pos;
}

// Returns true when the event is dealt with, including when it is ignored, and false to keep it
// for the next frame.
bool Input::Apply(const Event& e) {
    switch (e.type) {
        case EventType::PointerDown: {
            const int b = e.code;
            if (buttonHeld_[b]) return true;  // a repeated press changes nothing
            if (buttonUp_[b]) return false;   // released this frame: the new press waits
            if (b == 0 && touchActive_) return false;  // touch 0 still shows its end this frame
            MovePointer(e.pos);
            buttonHeld_[b] = buttonDown_[b] = true;
            if (b == 0) {
                touchActive_ = true;
                touch_ = Touch{.fingerId = 0, .position = e.pos, .deltaPosition = Vec2(0.0f), .phase = TouchPhase::Began};
            }
            return true;
        }
        case EventType::PointerMove:
            MovePointer(e.pos);
            return true;
        case EventType::PointerUp: {
            const int b = e.code;
            if (!buttonHeld_[b]) return true;  // a release without a press is noise
            if (buttonDown_[b]) return false;  // pressed this frame: the release waits a frame
            // Moving first puts the last stretch into the touch's delta, because MovePointer no
            // longer changes an ended touch.
            MovePointer(e.pos);
            buttonHeld_[b] = false;
            buttonUp_[b] = true;
            if (b == 0 && touchActive_) touch_.phase = TouchPhase::Ended;
            return true;
        }
        case EventType::KeyDown:
            if (keyHeld_[e.code]) return true;
            if (keyUp_[e.code]) return false;
            keyHeld_[e.code] = keyDown_[e.code] = true;
            return true;
        case EventType::KeyUp:
            if (!keyHeld_[e.code]) return true;
            if (keyDown_[e.code]) return false;
            keyHeld_[e.code] = false;
            keyUp_[e.code] = true;
            return true;
        case EventType::CancelAll:
            // Only held keys and buttons get an up edge. One pressed this frame then shows both
            // down and up, since a cancel doesn't test the down flags.
            for (int k = 0; k < kKeyCount; ++k)
                if (keyHeld_[k]) keyHeld_[k] = false, keyUp_[k] = true;
            for (int b = 0; b < kPointerButtonCount; ++b)
                if (buttonHeld_[b]) buttonHeld_[b] = false, buttonUp_[b] = true;
            if (touchActive_ && touch_.phase != TouchPhase::Ended) touch_.phase = TouchPhase::Canceled;
            return true;
    }
    return true;
}

void Input::AppendStateHash(StateHasher& hasher) const {
    uint64_t keys = 0;
    for (int k = 0; k < kKeyCount; ++k)
        if (keyHeld_[k]) keys |= uint64_t{1} << k;
    hasher.Add(keys);
    for (int b = 0; b < kPointerButtonCount; ++b) hasher.Add(buttonHeld_[b]);
    hasher.Add(pointer_.x);
    hasher.Add(pointer_.y);
    hasher.Add(touchActive_);
    // touch_ keeps its old contents after the touch is gone, so its phase counts only while
    // active.
    if (touchActive_) hasher.Add(static_cast<int>(touch_.phase));
}

}  // namespace engine::input
