/*
 * Keeps a timeline of input events keyed by frame number and replays the due ones into the world's
 * Input through its ordinary feeding calls. The constructor registers the object as a source, so
 * Input polls it without further setup. Tap, KeyPress and Drag only queue combinations of the
 * single events.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/core/Log.h"

namespace engine::input {

ScriptedInput::ScriptedInput(World& world) { Input::Of(world).AddSource(*this); }

void ScriptedInput::PointerDown(uint64_t frame, Vec2 pos, int button) {
    events_.emplace(frame, Event{Type::PointerDown, button, pos});
}
void ScriptedInput::PointerMove(uint64_t frame, Vec2 pos) { events_.emplace(frame, Event{Type::PointerMove, 0, pos}); }
void ScriptedInput::PointerUp(uint64_t frame, Vec2 pos, int button) {
    events_.emplace(frame, Event{Type::PointerUp, button, pos});
}
void ScriptedInput::KeyDown(uint64_t frame, Key k) { events_.emplace(frame, Event{Type::KeyDown, static_cast<int>(k), {}}); }
void ScriptedInput::KeyUp(uint64_t frame, Key k) { events_.emplace(frame, Event{Type::KeyUp, static_cast<int>(k), {}}); }

void ScriptedInput::Tap(uint64_t frame, Vec2 pos) {
    PointerDown(frame, pos);
    PointerUp(frame + 1, pos);
}

void ScriptedInput::KeyPress(uint64_t frame, Key k) {
    KeyDown(frame, k);
    KeyUp(frame + 1, k);
}

// Drag(5, (0,0), (100,0), 4) presses at frame 5, moves to x 25, 50, 75 and 100 in frames 6 to 9,
// and releases at 10.
void ScriptedInput::Drag(uint64_t frame, Vec2 from, Vec2 to, int frames) {
    if (frames < 1) {
        Log::Warn("ScriptedInput::Drag: frames must be at least 1 (got {}); nothing queued", frames);
        return;
    }
    PointerDown(frame, from);
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        PointerMove(frame + static_cast<uint64_t>(i), from + (to - from) * t);
    }
    PointerUp(frame + static_cast<uint64_t>(frames) + 1, to);
}

void ScriptedInput::PollInput(Input& input, World& world) {
    const uint64_t now = world.time().frameCount;
    // The first event later than now, so overdue ones are included: at frame 7, events for 5 and 7
    // are fed, in that order, and one for 8 stays.
    auto end = events_.upper_bound(now);
    for (auto it = events_.begin(); it != end; ++it) {
        const Event& e = it->second;
        switch (e.type) {
            case Type::PointerDown: input.PointerDown(e.pos, e.code); break;
            case Type::PointerMove: input.PointerMove(e.pos); break;
            case Type::PointerUp: input.PointerUp(e.pos, e.code); break;
            case Type::KeyDown: input.KeyDown(static_cast<Key>(e.code)); break;
            case Type::KeyUp: input.KeyUp(static_cast<Key>(e.code)); break;
        }
    }
    // Erasing what was fed keeps it from being fed again at the next poll.
    events_.erase(events_.begin(), end);
}

}  // namespace engine::input
