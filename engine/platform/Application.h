#pragma once
// Application: the application services of one world: frame rate and vertical sync of the
// windowed loop, running in the background, network reachability, opening links, the
// application identifier and the build settings. It also runs the windowed frame loop.
//
//   auto& app = engine::platform::Application::Of(world);
//   app.SetSettings(*settings);
//   app.targetFrameRate = 60;  app.vSyncCount = 0;  app.runInBackground = true;
//   app.OpenURL(app.PrivacyPolicyUrl());             // only allowed links reach the browser
//   app.Run({});                                     // until the window closes
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Settings.h"

namespace engine::platform {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// The verdict on a link before it is handed to the system.
struct UrlCheck {
    bool allowed = false;
    std::string reason;  // why it was refused ("" when allowed)
};
// Allowed: "https://<host>[:443][/...]" with the host exactly one of `allowedHosts` (case
// aside; no user name part), and this application's store page "market://details?id=<appId>"
// exactly (no other application, no further query). Everything else is refused: other
// schemes (http, javascript, file, ...), other hosts, hosts that merely start or end like an
// allowed one, other ports, links longer than kMaxUrlLength, spaces, control characters,
// backslashes.
inline constexpr size_t kMaxUrlLength = 2048;
UrlCheck CheckOpenUrl(std::string_view url, const std::vector<std::string>& allowedHosts, std::string_view appId);

struct LoopOptions {
    // Frames to run; 0 runs until the world is asked to quit.
    int maxFrames = 0;
    // > 0: every frame advances this many seconds (reproducible runs); 0: measured real time.
    float fixedDeltaTime = 0.0f;
    // false: run as fast as possible (offscreen captures), ignoring targetFrameRate.
    bool pace = true;
    // Called after every frame (screenshots, reports, bots).
    std::function<void(World&)> afterFrame = {};
    // In the browser Run hands the frames to the page's animation frames and never returns;
    // this is called with the number of frames run once the loop ends (quit or maxFrames).
    std::function<void(int frames)> finished = {};
};

class Application : public WorldSystem {
public:
    explicit Application(World& world);
    static Application& Of(World& w) { return w.GetSystem<Application>(); }

    // Frames per second the windowed loop aims at unless the display paces it (vsync on and
    // honoured: the swaps take about a frame); <= 0: no pacing.
    int targetFrameRate = -1;
    // Swap interval of the window: 0 off, 1 every vertical blank. Applied by Run each frame.
    int vSyncCount = 1;
    // false: while the window is minimised the loop stops ticking the world (it keeps
    // handling window events so it can resume or quit).
    bool runInBackground = false;

    void SetSettings(Settings settings) { settings_ = std::move(settings); }
    const Settings& settings() const { return settings_; }

    // Setting "applicationIdentifier" (e.g. "com.example.hideseek").
    std::string identifier() const;
    // Setting "privacyPolicyUrl".
    std::string PrivacyPolicyUrl() const;
    // Setting "storePageUrl", else the store's details link for the identifier.
    std::string StorePageUrl() const;

    // Reachable over the local network unless setting "internetReachable" is false or a test
    // forced a value.
    NetworkReachability internetReachability() const;
    void ForceInternetReachability(NetworkReachability r) { forcedReachability_ = static_cast<int>(r); }

    // Hands the link to the system browser or store when CheckOpenUrl allows it with the hosts
    // of setting "openUrlAllowedHosts" and the application identifier; refuses and logs
    // otherwise. True when handed over.
    bool OpenURL(std::string_view url);
    // Replaces what receives allowed links (SDL_OpenURL by default): tests, headless runs.
    void SetUrlOpener(std::function<bool(const std::string&)> opener) { opener_ = std::move(opener); }

    // The frame loop: ticks the world with measured (or fixed) time until it is asked to quit,
    // handing SDL events to the PlatformSystem, pacing frames to targetFrameRate, pausing
    // while minimised unless runInBackground. Uses the PlatformSystem's window if it has one.
    // Returns the number of frames ticked.
    int Run(const LoopOptions& options);

    void RunPhase(FramePhase, World&) override {}

private:
    World& world_;
    Settings settings_;
    std::function<bool(const std::string&)> opener_;
    int forcedReachability_ = -1;
};

}  // namespace engine::platform
