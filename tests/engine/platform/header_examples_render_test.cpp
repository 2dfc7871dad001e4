// The usage examples in the top comments of engine/platform's headers, as code that runs: the
// start-up of platform.h as the function it describes, on SDL's offscreen driver (set by the
// test runner), then a window cleared and swapped by hand. The window is declared before the
// world in both: a world that outlives its window frees its GL objects without a context.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/platform.h"
#include "engine/render/RenderSystem.h"
#include "TempFolder.h"

using namespace engine;
using namespace engine::platform;

namespace {

// platform.h's start-up, with its exit codes: 2 for content, settings or data, 1 without a
// window; frames limits the run (the game runs until the window is closed).
int StartUp(const std::string& dataDirFlag, uint64_t seed, int frames, int* ran) {
    std::string err;
    std::string content = FindContentDirectory(&err);              if (content.empty()) return 2;
    auto settings = Settings::Load(content + "/settings.json", &err);  if (!settings) return 2;
    std::string data = DataDirectory(dataDirFlag, &err);           if (data.empty()) return 2;
    std::unique_ptr<Window> window;   // declared first: it outlives the world, whose renderer frees GL objects
    engine::World world({.seed = seed});
    window = Window::Create({.title = "Hide and Seek", .hidden = true}, &err);      if (!window) return 1;
    auto& app = Application::Of(world);  app.SetSettings(*settings);
    app.SetUrlOpener([](const std::string&) { return true; });
    app.targetFrameRate = 60;  app.vSyncCount = 0;  app.runInBackground = true;
    PlatformSystem::Of(world).Attach(window.get());   // Attach(nullptr) before the window goes
    if (!engine::render::RenderSystem::Of(world).UseGL()) return 1;  // the window's context is current
    app.OpenURL(app.PrivacyPolicyUrl());             // only allowed links reach the browser
    *ran = app.Run({.maxFrames = frames, .fixedDeltaTime = 1.0f / 60, .pace = false});
    PlatformSystem::Of(world).Attach(nullptr);
    return 0;
}

}  // namespace

TEST(PlatformHeaderExamples, StartUpRunsTheWindowedLoop) {
    TempFolder data;
    int ran = 0;
    const std::filesystem::path dataDirFlag = data.path() / "saves";
    EXPECT_EQ(StartUp(dataDirFlag.string(), 7, 5, &ran), 0);
    EXPECT_EQ(ran, 5);
    EXPECT_TRUE(std::filesystem::is_directory(dataDirFlag)) << "the data folder is created if missing";
}

TEST(PlatformHeaderExamples, SettingsAndRedactedSecrets) {
    std::string error;
    const std::string contentDir = FindContentDirectory(&error);
    ASSERT_FALSE(contentDir.empty()) << error;
    auto settings = engine::platform::Settings::Load(contentDir + "/settings.json", &error);
    if (!settings) { std::fprintf(stderr, "%s\n", error.c_str()); FAIL() << error; }
    std::string key = settings->GetString("adServiceKey");
    engine::Log::Info("ad key {}", engine::platform::Redacted(key));
    if (key.size() > 8) {
        EXPECT_NE(engine::platform::Redacted(key), key) << "never printed whole";
    }
}

TEST(PlatformHeaderExamples, WindowClearedAndSwapped) {
    std::string error;
    auto window = engine::platform::Window::Create({.title = "Hide and Seek", .hidden = true}, &error);
    if (!window) { std::fprintf(stderr, "%s\n", error.c_str()); FAIL() << error; }
    glClearColor(0, 0, 0, 1); glClear(GL_COLOR_BUFFER_BIT);   // the context is current
    window->SwapBuffers();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    engine::World world;
    auto& platform = PlatformSystem::Of(world);
    platform.Attach(window.get());      // detach (Attach(nullptr)) before the window dies
    const float dt = 1.0f / 60;
    world.Tick(dt);                     // events polled, frame drawn, buffers swapped
    EXPECT_FALSE(world.quitRequested());
    platform.Attach(nullptr);
}
