/*
 * Checks that a window that cannot be made comes back null with an error text that names the
 * setting to change.
 */
#include "engine/platform/Window.h"

#include <gtest/gtest.h>

#include <string>

#include "EnvPatch.h"

using engine::platform::Window;

TEST(Window, WithoutADisplayCreationFailsWithAMessageThatNamesTheWayOut) {
    EnvPatch env;
    env.Set("SDL_VIDEODRIVER", nullptr);
    env.Set("DISPLAY", nullptr);
    env.Set("WAYLAND_DISPLAY", nullptr);
    // A Wayland socket can be found in this folder even without WAYLAND_DISPLAY, so it has to
    // point nowhere.
    env.Set("XDG_RUNTIME_DIR", "/nonexistent");
    std::string error;
    auto window = Window::Create({.hidden = true}, &error);
    // A machine may still reach a display, which leaves nothing to check. Offscreen is not
    // excused: it must be asked for.
    if (window && Window::VideoDriver() != "offscreen")
        GTEST_SKIP() << "a real display was reached through " << Window::VideoDriver();
    EXPECT_FALSE(window);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_NE(error.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << error;
}

TEST(Window, AnUnknownVideoDriverFailsWithAMessage) {
    EnvPatch env;
    env.Set("SDL_VIDEODRIVER", "no-such-driver");
    std::string error;
    EXPECT_FALSE(Window::Create({.hidden = true}, &error));
    EXPECT_NE(error.find("SDL_VIDEODRIVER=no-such-driver"), std::string::npos) << error;
}
