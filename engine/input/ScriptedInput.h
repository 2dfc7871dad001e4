#pragma once
// ScriptedInput: events queued for given frames, fed to the world's Input when those frames
// run (tests, bots, replays). A frame number is Time::frameCount while that frame runs: the
// first Tick is frame 0, and between ticks `world.time().frameCount` is the next frame's.
// Events for a frame already passed are fed at the next frame, in the order they were queued.
//
//   auto& script = engine::input::ScriptedInput::Of(world);
//   const uint64_t next = world.time().frameCount;
//   script.Drag(next, {100, 100}, {200, 100}, 10);   // press, 10 frames of moves, release
//   script.KeyDown(next + 3, Key::Escape);
//   world.RunFrames(20, 1.0f / 60);
#include <cstdint>
#include <map>

#include "engine/input/Input.h"

namespace engine::input {

class ScriptedInput : public WorldSystem, public InputSource {
public:
    explicit ScriptedInput(World& world);
    static ScriptedInput& Of(World& w) { return w.GetSystem<ScriptedInput>(); }

    void PointerDown(uint64_t frame, Vec2 pos, int button = 0);
    void PointerMove(uint64_t frame, Vec2 pos);
    void PointerUp(uint64_t frame, Vec2 pos, int button = 0);
    void KeyDown(uint64_t frame, Key k);
    void KeyUp(uint64_t frame, Key k);
    // Down at `frame`, up at `frame + 1`.
    void Tap(uint64_t frame, Vec2 pos);
    void KeyPress(uint64_t frame, Key k);
    // Down at `frame` on `from`, one move per frame reaching `to` at `frame + frames`,
    // up at `frame + frames + 1`. frames >= 1.
    void Drag(uint64_t frame, Vec2 from, Vec2 to, int frames);

    // Events not fed yet.
    size_t pending() const { return events_.size(); }
    void Clear() { events_.clear(); }

    void PollInput(Input& input, World& world) override;
    void RunPhase(FramePhase, World&) override {}

private:
    enum class Type : uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
    struct Event {
        Type type;
        int code;
        Vec2 pos;
    };
    // Equal frames keep their insertion order (multimap inserts after equal keys).
    std::multimap<uint64_t, Event> events_;
};

}  // namespace engine::input
