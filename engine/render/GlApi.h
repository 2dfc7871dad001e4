#pragma once
// The OpenGL API of the engine: libepoxy on the desktop (it loads the OpenGL 3.3 core
// functions), the OpenGL ES 3.0 headers on the web (WebGL2 behind Emscripten). Include this,
// never a GL header directly, and draw with the subset both share.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#else
#include <epoxy/gl.h>
#endif

#include <cstdio>

namespace engine::render {

// False on OpenGL ES (the web).
inline bool GlIsDesktop() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

// The current context's version times ten (33 for 3.3, 30 for ES 3.0).
inline int GlVersion() {
#ifdef __EMSCRIPTEN__
    // "OpenGL ES 3.0 (WebGL 2.0 ...)"
    const auto* s = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (!s || std::sscanf(s, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
    return major * 10 + minor;
#else
    return epoxy_gl_version();
#endif
}

// The first lines of every shader stage: GLSL 3.30 core on the desktop, GLSL ES 3.00 with
// default precisions on the web. Shader bodies are written in the subset both accept.
inline const char* GlslVersionHeader(bool desktop) {
    return desktop ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

}  // namespace engine::render
