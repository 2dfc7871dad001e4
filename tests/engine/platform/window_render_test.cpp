/*
 * Opens a small hidden window, clears it to a known colour and reads the middle pixel back, which
 * shows that the context is current and really draws.
 */
#include "engine/platform/Window.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using engine::platform::Window;
using engine::platform::WindowDef;

// Runs on SDL's offscreen driver (set by the test runner), so no display is needed.
TEST(WindowRender, AWindowGivesAGlContextThatClearsToAColourAndReadsItBack) {
    std::string error;
    auto window = Window::Create({.width = 64, .height = 48, .hidden = true, .vSyncCount = 0}, &error);
    ASSERT_TRUE(window) << error;
    // epoxy gives ten times the major version plus the minor, so 33 is OpenGL 3.3.
    EXPECT_GE(epoxy_gl_version(), 33);
    const glm::ivec2 px = window->drawableSize();
    ASSERT_GT(px.x, 0);
    ASSERT_GT(px.y, 0);

    glViewport(0, 0, px.x, px.y);
    glClearColor(1.0f, 0.5f, 0.25f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char rgba[4] = {};
    glReadPixels(px.x / 2, px.y / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(rgba[0], 255);
    // 0.5 * 255 is 127.5 and 0.25 * 255 is 63.75, so the rounding may go either way.
    EXPECT_NEAR(rgba[1], 128, 1);
    EXPECT_NEAR(rgba[2], 64, 1);
    EXPECT_EQ(rgba[3], 255);
    window->SwapBuffers();
}
