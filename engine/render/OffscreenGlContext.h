#pragma once
// OffscreenGlContext: a hidden SDL window with an OpenGL 3.3 core context made current, for
// tests, benchmarks and headless captures (use SDL_VIDEODRIVER=offscreen without a display).
// The game's window belongs to engine/platform; this is only for runs without one.
//
//   OffscreenGlContext gl(540, 960);
//   if (!gl.ok()) GTEST_SKIP() << gl.error();
//   RenderSystem::Of(world).UseGL();
#include <string>

namespace engine::render {

class OffscreenGlContext {
public:
    OffscreenGlContext(int width = 64, int height = 64);
    ~OffscreenGlContext();
    OffscreenGlContext(const OffscreenGlContext&) = delete;
    OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

    bool ok() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }
    void MakeCurrent();
    // The GL_RENDERER string ("" when not ok).
    std::string renderer() const;

private:
    void* window_ = nullptr;
    void* context_ = nullptr;
    std::string error_;
    bool ownsVideo_ = false;
};

}  // namespace engine::render
