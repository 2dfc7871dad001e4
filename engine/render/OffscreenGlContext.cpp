/*
 * Starts SDL video if it is not running, then opens a hidden window and creates a GL context on
 * it. A step that fails for good stores a message in error_ and returns with context_ still null,
 * which is what ok() tests. The destructor releases only what was reached, in reverse order.
 */
#include "engine/render/OffscreenGlContext.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/render/GlApi.h"

namespace engine::render {

OffscreenGlContext::OffscreenGlContext(int width, int height) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // Without a display (and no driver named), fall back to the offscreen driver.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            // A driver named in the environment is an explicit choice, so its failure is reported
            // rather than hidden by switching to the offscreen driver.
            if (std::getenv("SDL_VIDEODRIVER")) {
                error_ = std::string("SDL video init failed: ") + SDL_GetError();
                return;
            }
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
                error_ = std::string("SDL video init failed: ") + SDL_GetError();
                return;
            }
        }
        // Set only when this object started video; otherwise the destructor leaves the subsystem
        // running for its other users.
        ownsVideo_ = true;
    }
#ifdef __EMSCRIPTEN__
    // WebGL2 is OpenGL ES 3.0; a 3.3 core request is refused.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    // SDL applies these and the version attributes above when it creates the window and context,
    // so they must be set before both calls.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ = SDL_CreateWindow("hideseek offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) {
        error_ = std::string("SDL_CreateWindow failed: ") + SDL_GetError();
        return;
    }
    context_ = SDL_GL_CreateContext(static_cast<SDL_Window*>(window_));
    if (!context_) {
        error_ = std::string("SDL_GL_CreateContext failed: ") + SDL_GetError();
        return;
    }
    MakeCurrent();
}

OffscreenGlContext::~OffscreenGlContext() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void OffscreenGlContext::MakeCurrent() {
    if (context_) SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_));
}

std::string OffscreenGlContext::renderer() const {
    if (!context_) return "";
    // glGetString answers for the current context, so call MakeCurrent first if another one was
    // bound since. A null result becomes an empty string.
    const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return s ? s : "";
}

}  // namespace engine::render
