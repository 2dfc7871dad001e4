#pragma once
// PlatformSystem: the bridge between SDL and the world. Every frame, in the PlatformEvents
// phase (as an input source of engine::input::Input, so what it feeds counts this frame), it
// polls SDL's events: mouse buttons and motion become pointer/touch-0 input in drawable pixels
// with the origin at the bottom-left, keys become Input keys, a resize updates the screen size
// (Input and RenderSystem), minimising the window sends World::NotifyApplicationPause(true)
// and restoring it NotifyApplicationPause(false), closing it sends NotifyApplicationQuit()
// (which also sets the world's quit flag). In the EndOfFrame phase it swaps the window's buffers.
// Without an attached window it does nothing (headless runs).
//
//   auto window = Window::Create({}, &error);
//   auto& platform = PlatformSystem::Of(world);
//   platform.Attach(window.get());      // detach (Attach(nullptr)) before the window dies
//   world.Tick(dt);                     // events polled, frame drawn, buffers swapped
#include <glm/vec2.hpp>

#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"

namespace engine::platform {

class PlatformSystem : public WorldSystem, public input::InputSource {
public:
    explicit PlatformSystem(World& world);
    static PlatformSystem& Of(World& w) { return w.GetSystem<PlatformSystem>(); }

    // The window whose events and buffers this system handles; null detaches. Not owned.
    void Attach(Window* window);
    Window* window() const { return window_; }

    // True from minimise to restore.
    bool paused() const { return paused_; }
    // True once the window was closed (the world's quit flag is set then too).
    bool closed() const { return closed_; }

    // Polls SDL's events now. The frame loop calls it while paused; otherwise Input calls it.
    void PumpEvents();
    // Waits up to `milliseconds` for an event, then pumps (a paused loop sleeps here).
    void WaitForEvents(int milliseconds);

    // SDL window point (origin top-left, y down) -> drawable pixel (origin bottom-left, y up).
    // The pixel at the window's top-left corner is (0, drawable height - 1) at a 1:1 scale.
    static Vec2 WindowToDrawable(Vec2 point, glm::ivec2 windowSize, glm::ivec2 drawableSize);

    void PollInput(input::Input& input, World& world) override;
    void RunPhase(FramePhase phase, World& world) override;

private:
    void HandleEvent(const void* sdlEvent);
    void RefreshScreenSize();
    void SetPaused(bool paused);

    World& world_;
    input::Input& input_;
    Window* window_ = nullptr;
    glm::ivec2 windowSize_{0}, drawableSize_{0};
    glm::ivec2 pushedSize_{0};
    const void* pushedRender_ = nullptr;  // the RenderSystem last told the size
    bool paused_ = false;
    bool closed_ = false;
};

}  // namespace engine::platform
