// The platform against a real SDL window on the offscreen driver: events pushed into SDL's
// queue come out as input, pause and quit notifications.
#include "engine/platform/PlatformSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Window.h"

using namespace engine;
using namespace engine::platform;
using engine::input::Input;
using engine::input::Key;
using engine::input::TouchPhase;

namespace {

// Records the notifications a component receives, in order, so a test can compare the whole
// sequence at once.
struct Lifecycle : Component {
    std::vector<std::string> calls;
    // When set, the pause handler queues a quit. That gives a paused loop something to wake up
    // for, so a test of it can end.
    bool quitOnPause = false;
    void OnApplicationPause(bool paused) override {
        calls.push_back(paused ? "pause" : "resume");
        if (paused && quitOnPause) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }
    void OnApplicationQuit() override { calls.push_back("quit"); }
};

// Joins a world to a hidden window and feeds it through SDL's event queue, the same route real
// input takes. The Push helpers only queue an event; nothing reaches Input or the components until
// Frame ticks the world.
class PlatformRender : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = Window::Create({.hidden = true, .vSyncCount = 0}, &error);
        ASSERT_TRUE(window) << error;
        platform.Attach(window.get());
        // Focus, size or similar events left over from creation could otherwise be handled in the
        // first frame and disturb the expected calls.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // whatever creating the window queued
        lifecycle = &world.CreateObject("Lifecycle").AddComponent<Lifecycle>();
    }
    // The window is declared after the world and so is destroyed before it. Detaching first keeps
    // the platform from holding a pointer to a window that is gone.
    void TearDown() override { platform.Attach(nullptr); }

    // Coordinates are window points from the top left. SDL_Event is a union, so motion and button
    // events are each filled through their own member, and button events always carry the left
    // button.
    void PushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = window->id();
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = window->id();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // Only the key code is filled in and the scancode stays zero, so the mapping to Key has to
    // work from the key code.
    void PushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = window->id();
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    void PushWindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window->id();
        e.window.event = what;
        SDL_PushEvent(&e);
    }
    void Frame() { world.Tick(1.0f / 60.0f); }

    World world;
    std::unique_ptr<Window> window;
    PlatformSystem& platform = PlatformSystem::Of(world);
    Input& input = Input::Of(world);
    Lifecycle* lifecycle = nullptr;
};

}  // namespace

TEST_F(PlatformRender, AMouseDragArrivesAsTouchZeroInBottomLeftPixelsTheSameFrame) {
    // The expected positions below assume one pixel per window point, hence the size check before
    // any event is pushed.
    const glm::ivec2 px = window->drawableSize();
    ASSERT_EQ(window->size(), px) << "the offscreen driver has no high-DPI scale";
    EXPECT_EQ(input.screenSize(), Vec2(px));

    PushMouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    // The flip counts the point's own row: 20 from the top becomes px.y - (20 + 1).
    EXPECT_EQ(input.GetTouch(0).position, Vec2(10, px.y - 21));

    PushMouse(SDL_MOUSEMOTION, 30, 10);
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // From (10, 20) to (30, 10) the x grows by 20. The flipped y goes from px.y - 21 to px.y - 11,
    // which is +10.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(20, 10)) << "moving up the window is +y";

    PushMouse(SDL_MOUSEBUTTONUP, 30, 10);
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetPointerButtonUp(0));
}

TEST_F(PlatformRender, KeysArriveAsInputKeys) {
    PushKey(SDL_KEYDOWN, SDLK_d);
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    PushKey(SDL_KEYDOWN, SDLK_F3);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::D));
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    EXPECT_TRUE(input.GetKeyDown(Key::F3));
    PushKey(SDL_KEYUP, SDLK_d);
    Frame();
    EXPECT_TRUE(input.GetKeyUp(Key::D));
    // No key-up was sent for Escape, so it still counts as held a frame after it went down.
    EXPECT_TRUE(input.GetKey(Key::Escape));
}

TEST_F(PlatformRender, MinimiseRestoreAndCloseReachTheComponents) {
    // Starts a drag that never gets its button-up event, so that only the pause can end it.
    PushMouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    Frame();
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // The second minimise is deliberate: the component must still see a single pause.
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    Frame();
    EXPECT_TRUE(platform.paused());
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    Frame();
    EXPECT_FALSE(platform.paused());
    EXPECT_EQ(input.touchCount(), 0) << "a drag held while minimised was cancelled";
    EXPECT_FALSE(world.quitRequested());
    // The window's close event and SDL_QUIT arrive in the same frame, and together they must give
    // one quit call, as the list at the end shows.
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Frame();
    EXPECT_TRUE(world.quitRequested());
    EXPECT_TRUE(platform.closed());
    EXPECT_EQ(lifecycle->calls, (std::vector<std::string>{"pause", "resume", "quit"}));
}

TEST_F(PlatformRender, AMinimisedWindowStopsTheLoopUnlessItRunsInTheBackground) {
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "runInBackground" : "stops when minimised");
        // A fresh world for each pass, since a requested quit and the recorded calls would carry
        // over. The window is the fixture's and outlives it.
        World w;
        auto& app = Application::Of(w);
        auto& p = PlatformSystem::Of(w);
        p.Attach(window.get());
        w.CreateObject("L").AddComponent<Lifecycle>().quitOnPause = true;
        app.runInBackground = background;
        app.vSyncCount = 0;
        PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        // Frame 1 sees the minimise; the pause pushes a quit, seen by the paused loop's wait
        // (stopped) or by frame 2 (running in the background).
        const int frames = app.Run({.maxFrames = 10, .fixedDeltaTime = 1.0f / 60});
        // Both counts stay well under the limit of 10, so it is the quit that ends the run and not
        // maxFrames.
        EXPECT_EQ(frames, background ? 2 : 1);
        EXPECT_TRUE(w.quitRequested());
        p.Attach(nullptr);
    }
}

TEST_F(PlatformRender, TheLoopPacesFramesToTheTargetFrameRate) {
    auto& app = Application::Of(world);
    app.vSyncCount = 0;
    app.targetFrameRate = 50;
    const uint64_t start = SDL_GetTicks64();
    EXPECT_EQ(app.Run({.maxFrames = 10}), 10);
    const uint64_t ms = SDL_GetTicks64() - start;
    // At 50 per second a frame lasts 20 ms, and ten frames have nine gaps between them, or 180 ms.
    // The bound sits a little lower to allow for timer rounding, and the upper one is wide enough
    // for a busy machine.
    EXPECT_GE(ms, 170u) << "10 frames at 50 per second take about 0.2 s";
    EXPECT_LT(ms, 1000u);
}

namespace {

// The offscreen driver's buffer swap never waits for a vertical blank, whether or not it
// accepts the swap interval: the loop has to hold the frame rate itself.
TEST(ApplicationLoop, HoldsTheTargetFrameRateWhenTheDisplayDoesNotPace) {
    std::string error;
    auto window = Window::Create({.width = 64, .height = 64, .hidden = true, .vSyncCount = 1}, &error);
    ASSERT_TRUE(window) << error;
    World world;
    // Here the window is declared before the world, so the world goes first and the attached
    // pointer stays valid throughout.
    PlatformSystem::Of(world).Attach(window.get());
    Application& app = Application::Of(world);
    app.targetFrameRate = 60;
    // Asks for pacing by the display, which this driver does not deliver, so a loop that relied on
    // the swap alone would finish far too early.
    app.vSyncCount = 1;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(app.Run({.maxFrames = 30}), 30);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Thirty frames have 29 gaps, about 0.483 s at 60 per second; a tenth less, about 0.435 s, is
    // accepted.
    EXPECT_GT(seconds, 29.0 / 60.0 * 0.9) << "30 frames at 60 per second take half a second";
    EXPECT_LT(seconds, 1.5);
}

}  // namespace
