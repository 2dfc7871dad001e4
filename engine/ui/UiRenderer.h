#pragma once
// Internal: draws a DrawList with OpenGL (one shader, one streamed vertex buffer). Used only
// by UiSystem from its RenderSystem overlay, with the render system's GL context current.
// It saves and restores the GL state it touches, so the renderer's own state stays valid.
#include <cstdint>

namespace engine::render { class RenderSystem; }

namespace engine::ui {

class DrawList;

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Draw(render::RenderSystem& rs, const DrawList& list);

private:
    bool Init();
    uint32_t program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
    int screenLoc_ = -1, texLoc_ = -1;
    bool failed_ = false;
};

}  // namespace engine::ui
