#pragma once
// Window: one SDL2 window with an OpenGL 3.3 core context (functions through libepoxy, which
// needs nothing more than a current context). Portrait 540 x 960 by default, resizable,
// high-DPI aware: size() is in window points, drawableSize() in pixels, and the two differ on
// high-DPI screens. With SDL_VIDEODRIVER=offscreen it makes a GL context without any display
// (Mesa llvmpipe), which is what render tests and screenshot runs use.
// Without a display and without that driver, Create returns null and says why; nothing crashes.
//
//   std::string error;
//   auto window = engine::platform::Window::Create({.title = "Hide and Seek"}, &error);
//   if (!window) { std::fprintf(stderr, "%s\n", error.c_str()); return 1; }
//   glClearColor(0, 0, 0, 1); glClear(GL_COLOR_BUFFER_BIT);   // the context is current
//   window->SwapBuffers();
#include <memory>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace engine::platform {

struct WindowDef {
    std::string title = "Hide and Seek";
    int width = 540;   // window points
    int height = 960;  // window points
    bool resizable = true;
    bool highDpi = true;
    // Not shown on screen (tests; the offscreen driver never shows anything anyway).
    bool hidden = false;
    // Swap interval: 0 off, 1 every vertical blank, -1 adaptive (falls back to 1).
    int vSyncCount = 1;
    int depthBits = 24;
    int stencilBits = 8;
};

class Window {
public:
    // Null on failure with the reason in *error (no video device, no GL 3.3 core, ...).
    static std::unique_ptr<Window> Create(const WindowDef& def = {}, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Makes this window's GL context current on the calling thread (Create already did).
    bool MakeCurrent();
    void SwapBuffers();
    // Changes the swap interval; false when the driver refuses (then it stays as it was).
    bool SetVSyncCount(int count);
    int vSyncCount() const { return vSyncCount_; }

    glm::ivec2 size() const;          // window points
    glm::ivec2 drawableSize() const;  // pixels of the GL drawable
    void SetTitle(const std::string& title);
    bool minimised() const;
    uint32_t id() const;              // SDL window id (events name it)
    // Name of the SDL video driver in use ("x11", "wayland", "offscreen", ...).
    static std::string VideoDriver();

    SDL_Window* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    int vSyncCount_ = 0;
};

}  // namespace engine::platform
