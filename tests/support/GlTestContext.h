#pragma once
// GlTestContext: the offscreen OpenGL set-up shared by the render tests (run them with
// SDL_VIDEODRIVER=offscreen). Header-only on purpose: only the render test programs link
// engine_render, the test_support library does not.
//
// SharedGlContextTest is a fixture base that makes one 64 x 64 context per test suite and
// skips every test of the suite when there is none; put per-test set-up in SetUpWithGl().
// UseGl switches a world's renderer to OpenGL and sets its drawable size, for ASSERT_TRUE.
// GLTEST_REQUIRE_CONTEXT(gl) ends a test that has no context: a skip on a developer's machine
// without a display driver, a failure under CI (the CI environment variable set), where a
// render test that skipped would pass without having drawn anything.
//
//   class MyGl : public gltest::SharedGlContextTest {
//       void SetUpWithGl() override { ASSERT_TRUE(gltest::UseGl(world, {64, 64})); }
//       engine::World world;
//   };
//   engine::render::OffscreenGlContext gl(540, 960);   // or a context of a test's own
//   GLTEST_REQUIRE_CONTEXT(gl);
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/World.h"
#include "engine/render/OffscreenGlContext.h"
#include "engine/render/RenderSystem.h"

namespace gltest {

// Whether this run is a CI run: CI set to anything but "", "0" or "false".
inline bool RunningUnderCi() {
    const char* ci = std::getenv("CI");
    if (!ci) return false;
    const std::string value = ci;
    return !value.empty() && value != "0" && value != "false";
}

// Ends the current test (a void function) when `context` (anything with ok() and error())
// has no GL context: fails under CI, skips elsewhere.
#define GLTEST_REQUIRE_CONTEXT(context)                                                      \
    do {                                                                                     \
        if (!(context).ok()) {                                                               \
            if (::gltest::RunningUnderCi())                                                  \
                GTEST_FAIL() << "no GL context under CI: " << (context).error();             \
            else                                                                             \
                GTEST_SKIP() << "no GL context: " << (context).error();                      \
        }                                                                                    \
    } while (false)

// Makes `world` draw with OpenGL on a drawable of `size` pixels. Needs a current context;
// fails (and leaves the size alone) when the renderer cannot switch.
inline ::testing::AssertionResult UseGl(engine::World& world, glm::ivec2 size) {
    auto& rs = engine::render::RenderSystem::Of(world);
    if (!rs.UseGL()) return ::testing::AssertionFailure() << "RenderSystem::UseGL() failed";
    rs.SetDrawableSize(size);
    return ::testing::AssertionSuccess();
}

// Where render tests put the pictures they take for a look: $HIDESEEK_SCREENS_DIR, else
// screens/ in the working folder (made when missing). ctest runs the tests in the build
// folder, so two checkouts testing at once never write over each other's pictures.
inline std::filesystem::path ScreensDir() {
    const char* env = std::getenv("HIDESEEK_SCREENS_DIR");
    std::filesystem::path dir = env && *env ? std::filesystem::path(env) : std::filesystem::current_path() / "screens";
    std::filesystem::create_directories(dir);
    return dir;
}

// One context for all tests of a suite (made before the first, freed after the last), so
// the worlds of the tests, which free their GL objects as they go, never outlive it.
class SharedGlContextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { context_ = new engine::render::OffscreenGlContext(64, 64); }
    static void TearDownTestSuite() {
        delete context_;
        context_ = nullptr;
    }

    void SetUp() final {
        GLTEST_REQUIRE_CONTEXT(*context_);
        SetUpWithGl();
    }
    // The test's own set-up; runs only with a context current.
    virtual void SetUpWithGl() {}

    static inline engine::render::OffscreenGlContext* context_ = nullptr;
};

}  // namespace gltest
