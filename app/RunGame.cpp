// Sets up the platform, the store and the world for a run, and runs the frame loop.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "DemoScene.h"
#include "DemoScreen.h"
#include "RunOptions.h"
#include "core/RunReport.h"
#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "engine/render/render.h"
#include "engine/store/KeyValueStore.h"

namespace {

constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "hideseek: %s\n", message.c_str());
    return code;
}

// A headless run moves the device clock with the frames, so the same seed gives the same run.
class FrameClock {
public:
    explicit FrameClock(engine::World& world) : clock_(std::make_shared<engine::ManualClock>()) {
        world.SetClock(clock_);
    }
    void Advance(float seconds) {
        remainderMs_ += seconds * 1000.0;
        auto whole = static_cast<int64_t>(remainderMs_);
        remainderMs_ -= static_cast<double>(whole);
        clock_->AdvanceMilliseconds(whole);
    }

private:
    std::shared_ptr<engine::ManualClock> clock_;
    double remainderMs_ = 0.0;
};

std::string ScreenshotPath(const std::string& dir, const std::string& name) {
    return (std::filesystem::path(dir) / (name + ".png")).string();
}

}  // namespace

int RunGame(const RunOptions& options) {
    std::string error;
    std::string content = engine::platform::FindContentDirectory(&error);
    if (content.empty()) return Fail(2, error);
    auto settings = engine::platform::Settings::Load(content + "/settings.json", &error);
    if (!settings) return Fail(2, error);
    std::string data = engine::platform::DataDirectory(options.dataDir, &error);
    if (data.empty()) return Fail(2, error);
    if (!options.reportPath.empty() && !RunReport::Open(options.reportPath, &error)) return Fail(2, error);
    if (!options.screenshotDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.screenshotDir, ec);
        if (ec) return Fail(2, "cannot create the screenshot folder " + options.screenshotDir + ": " + ec.message());
    }

    // A store file that cannot be used is reported and left alone; the run goes on in memory.
    auto store = engine::store::OpenStoreOrMemory(data, &error);
    engine::store::SetDefaultStore(store);

    // The window (and its GL context) must outlive the world, whose renderer frees GL objects.
    std::unique_ptr<engine::platform::Window> window;
    engine::World world({.seed = options.seed});
    auto& app = engine::platform::Application::Of(world);
    app.SetSettings(*settings);

    const bool windowed = !options.headless;
    const bool drawn = windowed || !options.screenshotDir.empty();
    if (drawn) {
        if (!windowed) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        window = engine::platform::Window::Create({.title = "Hide and Seek", .hidden = !windowed}, &error);
        if (!window) return Fail(1, error);
        engine::platform::PlatformSystem::Of(world).Attach(window.get());
        if (!engine::render::RenderSystem::Of(world).UseGL())
            return Fail(1, "the OpenGL renderer could not start (see the log above)");
    } else {
        app.SetUrlOpener([](const std::string&) { return true; });
    }
    RunReport::SetPrintToConsole(!windowed);

    BuildDemoScene(world);
    BuildDemoScreen(world);

    int frames = options.frames;
    if (frames == 0 && !windowed) frames = RunOptions::kDefaultHeadlessFrames;
    auto screenshot = [&](const std::string& name) {
        if (options.screenshotDir.empty()) return;
        std::string path = ScreenshotPath(options.screenshotDir, name);
        engine::render::RenderSystem::Of(world).RequestScreenshot(path);
        RunReport::Emit("screenshot", {{"path", path}});
    };

    int ran = 0;
    if (windowed) {
        ran = app.Run({.maxFrames = frames});
    } else {
        FrameClock clock(world);
        for (; ran < frames && !world.quitRequested(); ++ran) {
            if (ran == 1 || ran == frames - 1) screenshot(ran == 1 ? "start" : "end");
            clock.Advance(kHeadlessFrameTime);
            world.Tick(kHeadlessFrameTime);
        }
    }

    char hash[32];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(world.StateHash()));
    RunReport::Emit("run_end", {{"frames", ran}, {"state_hash", hash}});
    if (!store->Flush()) engine::Log::Error("the save store could not be written");
    RunReport::Close();
    return 0;
}
