/*
 * Checks the two ways window creation is expected to fail: no display to reach, and a video driver
 * name that does not exist. Each test shapes the environment through EnvPatch before calling
 * Create, then looks for a null result and an error text that names the variable concerned.
 */
#include "engine/platform/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using engine::platform::Window;

namespace {

// Sets or unsets environment variables for one test and puts them back afterwards.
class EnvPatch {
public:
    void Set(const char* name, const char* value) {
        // The old value has to be copied before setenv or unsetenv replaces it. A variable that
        // was unset is kept as nullopt, which differs from one set to an empty string.
        Remember(name);
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvPatch() {
        for (auto& [name, old] : saved_) {
            if (old) setenv(name.c_str(), old->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

private:
    void Remember(const char* name) {
        const char* v = std::getenv(name);
        saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST(Window, WithoutADisplayCreationFailsWithAMessageThatNamesTheWayOut) {
    EnvPatch env;
    env.Set("SDL_VIDEODRIVER", nullptr);
    env.Set("DISPLAY", nullptr);
    env.Set("WAYLAND_DISPLAY", nullptr);
    // With WAYLAND_DISPLAY unset, a Wayland client still tries a default socket in this folder, so
    // the folder must not exist either.
    env.Set("XDG_RUNTIME_DIR", "/nonexistent");
    std::string error;
    auto window = Window::Create({.hidden = true}, &error);
    // A window from any driver but offscreen means the machine has a display after all, so the
    // failure cannot be observed. An offscreen window is not skipped and fails the expectation
    // below.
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
