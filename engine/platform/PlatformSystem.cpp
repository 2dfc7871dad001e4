/*
 * Turns SDL's queued events into input, pause and quit notices for the world, and presents the
 * frame. Input calls PollInput, which pumps the queue and sends each event through HandleEvent.
 * Mouse positions are converted with the sizes cached by RefreshScreenSize, so that runs before a
 * batch is handled. Pause and quit pass through paused_ and closed_, which keep repeated events
 * from notifying the world twice.
 */
#include "engine/platform/PlatformSystem.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace engine::platform {
namespace {

using input::Key;

// The range cases convert by offset, so Key must list A to Z, Num0 to Num9 and F1 to F12 without
// gaps, in SDL's order: SDLK_c becomes Key::A + 2. Keycodes follow the keyboard layout, not the
// physical position. On false, out is left untouched.
bool MapKey(SDL_Keycode code, Key& out) {
    if (code >= SDLK_a && code <= SDLK_z) {
        out = static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
        return true;
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        out = static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
        return true;
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        out = static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
        return true;
    }
    switch (code) {
        case SDLK_SPACE: out = Key::Space; return true;
        case SDLK_ESCAPE: out = Key::Escape; return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: out = Key::Enter; return true;
        case SDLK_TAB: out = Key::Tab; return true;
        case SDLK_BACKSPACE: out = Key::Backspace; return true;
        case SDLK_LEFT: out = Key::Left; return true;
        case SDLK_RIGHT: out = Key::Right; return true;
        case SDLK_UP: out = Key::Up; return true;
        case SDLK_DOWN: out = Key::Down; return true;
        default: return false;
    }
}

// A table is needed because SDL numbers the middle button before the right one, while here right
// is 1 and middle is 2. Other buttons give -1, which HandleEvent drops.
int MapButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

// Two registrations drive this system: as an input source it gets PollInput, and the EndOfFrame
// subscription brings RunPhase, where the buffers are swapped.
PlatformSystem::PlatformSystem(World& world) : world_(world), input_(input::Input::Of(world)) {
    input_.AddSource(*this);
    world.Subscribe(FramePhase::EndOfFrame, *this);
}

void PlatformSystem::Attach(Window* window) {
    window_ = window;
    // Forgetting what was sent makes the refresh below report the new window's size even when it
    // equals the old one's.
    pushedRender_ = nullptr;
    pushedSize_ = glm::ivec2(0);
    if (window_) RefreshScreenSize();
}

// With an 800x600 window on a 1600x1200 drawable, point (10, 0) covers rows 1198 and 1199 and maps
// to (20, 1198). A window size of zero returns the point unchanged, which avoids dividing by it.
Vec2 PlatformSystem::WindowToDrawable(Vec2 point, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    if (windowSize.x <= 0 || windowSize.y <= 0) return point;
    const float sx = static_cast<float>(drawableSize.x) / static_cast<float>(windowSize.x);
    const float sy = static_cast<float>(drawableSize.y) / static_cast<float>(windowSize.y);
    // A window point covers sy drawable rows; name it by the lowest of them, counted from the bottom.
    return {point.x * sx, static_cast<float>(drawableSize.y) - (point.y + 1.0f) * sy};
}

void PlatformSystem::RefreshScreenSize() {
    if (!window_) return;
    windowSize_ = window_->size();
    drawableSize_ = window_->drawableSize();
    // Leaving before anything is sent keeps Input and the renderer on the last usable size.
    if (drawableSize_.x <= 0 || drawableSize_.y <= 0) return;  // minimised windows may report 0
    if (drawableSize_ != pushedSize_) input_.SetScreenSize(Vec2(drawableSize_));
    // Looked up on each refresh because the RenderSystem may be created after the window was
    // attached; a different pointer gets the size even if that has not changed.
    auto* render = world_.FindSystem<render::RenderSystem>();
    if (drawableSize_ != pushedSize_ || render != pushedRender_) {
        if (render) render->SetDrawableSize(drawableSize_);
        pushedRender_ = render;
        pushedSize_ = drawableSize_;
    }
}

void PlatformSystem::SetPaused(bool paused) {
    // Only real changes go on: maximising a window that was not paused, for example, notifies
    // nobody.
    if (paused == paused_) return;
    paused_ = paused;
    // Releases may never arrive while minimised: drop what was held rather than leave it stuck.
    if (paused) input_.CancelAll();
    world_.NotifyApplicationPause(paused);
}

void PlatformSystem::HandleEvent(const void* sdlEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            // Closing the last window makes SDL send both a close and a quit event; the flag lets
            // just the first reach the world.
            if (!closed_) {
                closed_ = true;
                world_.NotifyApplicationQuit();
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); break;
        case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
        case SDL_WINDOWEVENT:
            if (window_ && e.window.windowID != window_->id()) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED: SetPaused(true); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: SetPaused(false); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: RefreshScreenSize(); break;
                case SDL_WINDOWEVENT_CLOSE:
                    if (!closed_) {
                        closed_ = true;
                        world_.NotifyApplicationQuit();
                    }
                    break;
                default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int b = MapButton(e.button.button);
            if (b < 0) break;
            const Vec2 p = WindowToDrawable({e.button.x, e.button.y}, windowSize_, drawableSize_);
            if (e.type == SDL_MOUSEBUTTONDOWN) input_.PointerDown(p, b);
            else input_.PointerUp(p, b);
            break;
        }
        case SDL_MOUSEMOTION:
            input_.PointerMove(WindowToDrawable({e.motion.x, e.motion.y}, windowSize_, drawableSize_));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Key repeats are dropped, so holding a key gives one KeyDown until its release.
            if (e.key.repeat) break;
            Key k;
            if (!MapKey(e.key.keysym.sym, k)) break;
            if (e.type == SDL_KEYDOWN) input_.KeyDown(k);
            else input_.KeyUp(k);
            break;
        }
        default: break;
    }
}

void PlatformSystem::PumpEvents() {
    if (!window_) return;
    RefreshScreenSize();
    // Take what is queued now; events pushed while handling these (a quit sent from a pause
    // handler) wait for the next pump instead of growing this one without end.
    SDL_PumpEvents();
    SDL_Event batch[64];
    for (;;) {
        // SDL_GETEVENT takes the events off the queue. With 70 waiting, the first round handles 64
        // and the second 6, and the short batch ends the loop. An error returns a negative count,
        // which handles nothing and ends it too.
        const int n = SDL_PeepEvents(batch, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (int i = 0; i < n; ++i) HandleEvent(&batch[i]);
        if (n < 64) break;
    }
}

void PlatformSystem::WaitForEvents(int milliseconds) {
    if (!window_) return;
    SDL_Event e;
    // The wait removes the event it returns from the queue, so it must be handled here; PumpEvents
    // then sees only those behind it.
    if (SDL_WaitEventTimeout(&e, milliseconds)) {
        RefreshScreenSize();
        HandleEvent(&e);
    }
    PumpEvents();
}

void PlatformSystem::PollInput(input::Input&, World&) { PumpEvents(); }

void PlatformSystem::RunPhase(FramePhase phase, World&) {
    if (phase == FramePhase::EndOfFrame && window_) window_->SwapBuffers();
}

}  // namespace engine::platform
