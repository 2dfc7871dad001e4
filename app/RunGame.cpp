// Sets up the platform, the store and the world for a run, builds the game scene and runs the
// frame loop.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "BalanceCommand.h"
#include "GameFlowReport.h"
#include "debugdraw/DebugDrawFeeder.h"
#include "RunOptions.h"
#include "bot/AutoplayBot.h"
#include "bot/MatchPlayer.h"
#include "engine/audio/WavFile.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "engine/platform/services/AdScreen.h"
#include "engine/platform/services/Services.h"
#include "engine/render/render.h"
#include "engine/store/KeyValueStore.h"
#include "level/LevelLibrary.h"
#include "level/SkinDef.h"
#include "loop2/Loop2Scene.h"
#include "loop2/states/LevelScenes.h"
#include "paint/PaintDemoScene.h"
#include "profile/SerializeEventHandler.h"
#include "report/RunReport.h"
#include "scene/GameScene.h"
#include "trace/MatchTrace.h"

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

int ValidateAll(const std::string& content) {
    std::vector<std::string> errors;
    for (const auto& e : ValidateContent(content)) errors.push_back(e.ToString());
    LevelLibrary levels;
    SkinLibrary skins;
    if (levels.Load(content) && skins.Load(content)) std::printf("%s", SkinContrastTable(levels, skins).c_str());
    Game::States::Loop2Content loop2;
    LoadLoop2Content(content, loop2, &errors);
    for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (!errors.empty()) return Fail(2, std::to_string(errors.size()) + " content error(s)");
    std::printf("content ok: %s\n", content.c_str());
    return 0;
}

// Saves a PNG named after each event that matters, numbered in order.
void ScreenshotOnEvents(engine::World& world, const std::string& dir) {
    auto count = std::make_shared<int>(0);
    RunReport::SetListener([&world, dir, count](const std::string& event) {
        if (event == "screenshot" || event == "coins" || event == "run_end") return;
        char name[64];
        std::snprintf(name, sizeof name, "%03d_%s.png", ++*count, event.c_str());
        std::string path = (std::filesystem::path(dir) / name).string();
        engine::render::RenderSystem::Of(world).RequestScreenshot(path);
        RunReport::Emit("screenshot", {{"path", path}});
    });
}

// The run's sound as the mixdown back end rendered it.
bool WriteMixdown(engine::World& world, const std::string& path, std::string* error) {
    const std::vector<float>* mix = engine::audio::AudioSystem::Of(world).mixdown();
    return mix && engine::audio::WriteWavFile(path, *mix, engine::audio::kMixdownRate, error);
}

}  // namespace

int RunGame(const RunOptions& options) {
    std::string error;
    std::string content = engine::platform::FindContentDirectory(&error);
    if (content.empty()) return Fail(2, error);
    if (options.validateContent) return ValidateAll(content);
    auto settings = engine::platform::Settings::Load(content + "/settings.json", &error);
    if (!settings) return Fail(2, error);
    // Without a usable data folder the game still plays: nothing is saved and the services'
    // logs stay in memory.
    std::string data = engine::platform::DataDirectory(options.dataDir, &error);
    if (options.balance) {
        // The report's files go into the data folder: without one it cannot be written.
        if (data.empty()) return Fail(2, error);
        return RunBalanceCommand(options, content, data);
    }
    if (data.empty()) engine::Log::Error("{}; running on a memory store, nothing will be saved this session", error);
    if (!options.reportPath.empty() && !RunReport::Open(options.reportPath, &error)) return Fail(2, error);
    // Known before the run, not after it: the sound file can be written.
    if (!options.audioWav.empty() && !engine::audio::WriteWavFile(options.audioWav, {}, engine::audio::kMixdownRate, &error))
        return Fail(2, error);
    if (!options.screenshotDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.screenshotDir, ec);
        if (ec) return Fail(2, "cannot create the screenshot folder " + options.screenshotDir + ": " + ec.message());
    }

    // A store file that cannot be used is reported and left alone; the run goes on in memory.
    auto store = data.empty() ? std::make_shared<engine::store::MemoryStore>()
                              : engine::store::OpenStoreOrMemory(data, &error);
    engine::store::SetDefaultStore(store);

    // The window (and its GL context) must outlive the world, whose renderer frees GL objects.
    std::unique_ptr<engine::platform::Window> window;
    engine::World world({.seed = options.seed});
    auto& app = engine::platform::Application::Of(world);
    app.SetSettings(*settings);

    const bool windowed = !options.headless;
    // Headless, the world's clocks move with the frames from the start, so the profile loads
    // on the same clock that stamps it when the run ends.
    std::optional<FrameClock> frameClock;
    if (!windowed) frameClock.emplace(world);
    if (windowed || !options.screenshotDir.empty()) {
        if (!windowed) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        window = engine::platform::Window::Create({.title = "Hide and Seek", .hidden = !windowed}, &error);
        if (!window) return Fail(1, error);
        engine::platform::PlatformSystem::Of(world).Attach(window.get());
        if (!engine::render::RenderSystem::Of(world).UseGL())
            return Fail(1, "the OpenGL renderer could not start (see the log above)");
    }
    if (!windowed) {
        app.SetUrlOpener([](const std::string&) { return true; });
        engine::audio::AudioSystem::defaultBackend = engine::audio::AudioBackendKind::Null;
    }
    if (!options.audioWav.empty()) engine::audio::AudioSystem::defaultBackend = engine::audio::AudioBackendKind::Mixdown;
    RunReport::SetPrintToConsole(!windowed);
    if (!options.screenshotDir.empty()) ScreenshotOnEvents(world, options.screenshotDir);
    DebugDrawFeeder::Install(world, options.debugDraw);

    // The phone services' local stand-ins write their logs into the data folder.
    engine::platform::Services::Of(world).Configure({.contentDirectory = content, .dataDirectory = data});
    engine::platform::AdScreen::Install(world);

    GameFlow* flow = nullptr;
    if (options.paintDemo) {
        BuildPaintDemoScene(world, data);
    } else if (options.loop2) {
        Loop2Options loop;
        loop.contentDir = content;
        loop.autoplay = options.autoplay;
        if (options.mode) loop.autoStart = *options.mode == GameMode::Seek ? Loop2AutoStart::Seek : Loop2AutoStart::Hide;
        std::vector<std::string> errors;
        if (!BuildLoop2(world, loop, &errors)) {
            for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
            return Fail(2, "the second loop's content has errors");
        }
    } else {
        world.CreateObject("SerializeEventHandler").AddComponent<SerializeEventHandler>();
        std::vector<std::string> errors;
        GameSceneOptions sceneOptions;
        sceneOptions.contentDir = content;
        sceneOptions.autoStartMode = options.mode;
        flow = BuildGameScene(world, sceneOptions, &errors);
        if (!flow) {
            for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
            return Fail(2, "the game content has errors");
        }
        AttachGameFlowReport(*flow);  // first of the driver's listeners: its lines come first
        if (options.autoplay) AttachAutoplayBot(*flow).skill = BotSkillProfile::For(options.skill.value_or(BotSkill::Expert));
        if (!options.tracePath.empty() && !AttachMatchTrace(*flow, options.tracePath, options.seed, &error))
            return Fail(2, error);
    }
    // The match runner plays on by itself; in normal play the result screens wait for a tap.
    const bool runMatches = options.matches > 0 || options.autoplay;
    MatchPlayer matches(runMatches ? flow : nullptr, options.matches);
    // True once the asked number of matches has been played (the second loop counts its own).
    auto matchesDone = [&](engine::World& w) {
        if (options.loop2) return options.matches > 0 && Loop2MatchesFinished(w) >= options.matches;
        return matches.AfterFrame(w);
    };

    // What a run does after its last frame: the report's end, the save, the exit code.
    auto finish = [&, store](int ran) {
        const bool closed = world.quitRequested();  // before the quit notice below
        char hash[32];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(world.StateHash()));
        const int played = options.loop2 ? Loop2MatchesFinished(world) : matches.played();
        RunReport::Emit("run_end", {{"frames", ran}, {"matches", played}, {"state_hash", hash}});
        RunReport::SetListener({});
        std::string soundError;
        const bool soundWritten = options.audioWav.empty() || WriteMixdown(world, options.audioWav, &soundError);
        world.NotifyApplicationQuit();  // the profile saves on quit
        int exitCode = 0;
        if (!store->Flush()) exitCode = Fail(1, "the game could not be saved (the store could not be written; see the log above)");
        if (!RunReport::Close(&error)) exitCode = Fail(1, error);
        if (!soundWritten) exitCode = Fail(1, "the sound could not be written: " + soundError);
        if (!options.screenshotDir.empty())
            std::printf("hideseek: screenshots are in %s\n", std::filesystem::absolute(options.screenshotDir).c_str());
        if (options.matches > 0 && played < options.matches) {
            const std::string why = closed ? "the window was closed" : "stopped at the limit of " + std::to_string(ran) + " frames";
            exitCode = Fail(1, "played " + std::to_string(played) + " of " + std::to_string(options.matches) + " matches: " + why);
        }
        return exitCode;
    };

    int ran = 0;
    if (windowed) {
        ran = app.Run({.maxFrames = options.frames,
                       .afterFrame = [&](engine::World& w) {
                           if (matchesDone(w)) w.RequestQuit();
                       },
                       // The browser's loop never returns from Run; it ends the run here.
                       .finished = [&](int frames) { finish(frames); }});
    } else {
        int limit = options.frames;
        if (limit == 0)
            limit = options.matches > 0
                        ? static_cast<int>(options.matches * RunOptions::kMaxSecondsPerMatch / kHeadlessFrameTime)
                        : RunOptions::kDefaultHeadlessFrames;
        for (; ran < limit && !world.quitRequested(); ++ran) {
            frameClock->Advance(kHeadlessFrameTime);
            world.Tick(kHeadlessFrameTime);
            if (matchesDone(world)) break;
        }
        if (!options.screenshotDir.empty()) {  // and the picture the run ends on
            engine::render::RenderSystem::Of(world).RequestScreenshot(
                (std::filesystem::path(options.screenshotDir) / "final.png").string());
            world.Tick(kHeadlessFrameTime);
        }
    }

    return finish(ran);
}
