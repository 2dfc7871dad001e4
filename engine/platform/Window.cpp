/*
 * Builds an SDL window with its OpenGL context and tears both down again. Creation goes in a fixed
 * order: video system, driver check, GL attributes, window, context, making it current, version
 * check, swap interval. Every step but the last can end it with a logged message and a null
 * result. The half-built object sits in a unique_ptr, so an early return releases what exists by
 * then. Afterwards the object serves size, title, swap and state requests from its two SDL
 * handles, and remembers the swap interval the driver accepted.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"

namespace engine::platform {
namespace {

// The text is glued onto the end of an error message, so it brings its own leading space or
// semicolon. A variable that is set but empty counts as not set.
std::string NoVideoHint() {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && *driver)
        return fmt::format(" (SDL_VIDEODRIVER={}); unset it, or set it to \"offscreen\" to render without a display",
                           driver);
    return "; run with --headless, or set SDL_VIDEODRIVER=offscreen to render without a display";
}

// Tells a driver chosen by name from one SDL picked itself: an unset variable matches nothing.
bool RequestedDriver(const std::string& driver) {
    const char* named = SDL_getenv("SDL_VIDEODRIVER");
    return named && SDL_strcasecmp(named, driver.c_str()) == 0;
}

// The message is logged even when the caller passes no error string.
void Fail(std::string* error, const std::string& message) {
    Log::Error("{}", message);
    if (error) *error = message;
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowDef& def, std::string* error) {
    if (def.width <= 0 || def.height <= 0) {
        Fail(error, fmt::format("Window: size {} x {} is not positive; give the size in window points", def.width,
                                def.height));
        return nullptr;
    }
    // A failure here returns before a Window exists, so the destructor's SDL_QuitSubSystem stays
    // paired with one successful init.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Fail(error, fmt::format("Window: cannot start the video system: {}{}", SDL_GetError(), NoVideoHint()));
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());  // from here on its destructor undoes the init

    // Without a display SDL quietly falls back to its offscreen driver, which would run the game
    // in a window nobody can see. Use it only when asked for by name.
    const std::string driver = VideoDriver();
    // With the variable unset, "offscreen" is refused; with SDL_VIDEODRIVER=Offscreen it passes,
    // as case is ignored.
    if ((driver == "offscreen" || driver == "dummy") && !RequestedDriver(driver)) {
        Fail(error, fmt::format("Window: no display found (DISPLAY and WAYLAND_DISPLAY reach no screen){}",
                                NoVideoHint()));
        return nullptr;
    }

    // GL attributes are global to SDL and must be set before the window is created; the reset
    // drops values left by an earlier window.
    SDL_GL_ResetAttributes();
#ifdef __EMSCRIPTEN__
    // WebGL2: the browser refuses a 3.3 core request and grants OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, def.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, def.stencilBits);

    Uint32 flags = SDL_WINDOW_OPENGL | (def.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (def.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    w->window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width,
                                  def.height, flags);
    if (!w->window_) {
        Fail(error, fmt::format("Window: cannot create a {} x {} OpenGL window on the \"{}\" video driver: {}",
                                def.width, def.height, VideoDriver(), SDL_GetError()));
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        Fail(error, fmt::format("Window: no OpenGL 3.3 core context on the \"{}\" video driver: {}", VideoDriver(),
                                SDL_GetError()));
        return nullptr;
    }
    if (!w->MakeCurrent()) {
        Fail(error, fmt::format("Window: cannot make the OpenGL context current: {}", SDL_GetError()));
        return nullptr;
    }
    // Needs the context made current above. The version is major * 10 + minor: a desktop 3.2 gives
    // 32, is below 33 and is reported as "3.2".
    const int glVersion = render::GlVersion();
    const int needed = render::GlIsDesktop() ? 33 : 30;
    if (glVersion < needed) {
        Fail(error, fmt::format("Window: the OpenGL context is version {}.{}; {} is needed", glVersion / 10,
                                glVersion % 10, needed == 33 ? "3.3 core" : "ES 3.0"));
        return nullptr;
    }
    // A refused interval does not fail creation: it asks for 0 instead, unless 0 was what got
    // refused.
    if (!w->SetVSyncCount(def.vSyncCount) && def.vSyncCount != 0) w->SetVSyncCount(0);
    const glm::ivec2 px = w->drawableSize();
    Log::Info("Window: {} x {} points, {} x {} pixels, OpenGL {} on {} ({})", def.width, def.height, px.x, px.y,
              reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)), VideoDriver());
    return w;
}

// Either handle may be null after a failed Create. The context is unbound and deleted before its
// window, and the video system goes last.
Window::~Window() {
    if (context_) {
        if (SDL_GL_GetCurrentContext() == context_) SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::MakeCurrent() { return SDL_GL_MakeCurrent(window_, context_) == 0; }

// With vsync honoured this can block until the vertical blank, which Application::Run relies on to
// see whether the display paces the frames.
void Window::SwapBuffers() { SDL_GL_SwapWindow(window_); }

// Acts on the current context. Out-of-range counts become 1, so 2 and -5 both mean plain vsync,
// while -1 stays adaptive.
bool Window::SetVSyncCount(int count) {
    if (count < -1) count = 1;  // SDL knows only off, on and adaptive
    if (count > 1) count = 1;
    if (SDL_GL_SetSwapInterval(count) == 0) {
        vSyncCount_ = count;
        return true;
    }
    // Stores 1 rather than -1, so vSyncCount_ tells what is in effect, not what was asked.
    if (count == -1 && SDL_GL_SetSwapInterval(1) == 0) {  // adaptive unsupported: plain vsync
        vSyncCount_ = 1;
        return true;
    }
    // vSyncCount_ keeps its previous value here.
    Log::Warn("Window: swap interval {} refused by the driver: {}", count, SDL_GetError());
    return false;
}

glm::ivec2 Window::size() const {
    glm::ivec2 s{0};
    SDL_GetWindowSize(window_, &s.x, &s.y);
    return s;
}

// Pixels, not window points: the two differ on a high-DPI display when the window allows it.
glm::ivec2 Window::drawableSize() const {
    glm::ivec2 s{0};
    SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
    return s;
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

bool Window::minimised() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0; }

uint32_t Window::id() const { return SDL_GetWindowID(window_); }

// SDL gives null while no video driver is running, and a std::string cannot be built from null.
std::string Window::VideoDriver() {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "none";
}

}  // namespace engine::platform
