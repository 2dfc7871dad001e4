#include "engine/platform/Application.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Log.h"
#include "engine/platform/PlatformSystem.h"

namespace engine::platform {
namespace {

// The size test must come first: std::equal reads as many characters from b as a holds. The casts
// matter because std::tolower is undefined for negative char values.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

UrlCheck Refuse(std::string reason) { return {false, std::move(reason)}; }

// For log lines: a refused link may carry anything, so show it short and printable.
std::string Printable(std::string_view url) {
    std::string out;
    for (char c : url.substr(0, 120)) {
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u >= 0x7f) ? '?' : c;
    }
    if (url.size() > 120) out += "...";
    return out;
}

}  // namespace

// The tests run from the whole text inwards, and the later ones lean on the earlier: the scheme,
// authority and host are cut only from printable ASCII without blanks. Each failed test returns at
// once, so the reason names the first rule broken.
UrlCheck CheckOpenUrl(std::string_view url, const std::vector<std::string>& allowedHosts, std::string_view appId) {
    if (url.empty()) return Refuse("the link is empty");
    if (url.size() > kMaxUrlLength) return Refuse(fmt::format("the link is longer than {} characters", kMaxUrlLength));
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f) return Refuse("the link holds spaces, control or non-ASCII characters");
        // Browsers read a backslash in an https link as a slash, so they could see another host
        // than the one cut out below.
        if (c == '\\') return Refuse("the link holds a backslash");
    }
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos) return Refuse("the link has no scheme");
    const std::string_view scheme = url.substr(0, colon);
    std::string_view rest = url.substr(colon + 1);

    if (EqualsNoCase(scheme, "market")) {
        // This application's own store page and nothing else: no other app, no more query.
        constexpr std::string_view kDetails = "//details?id=";
        if (rest.substr(0, kDetails.size()) != kDetails) return Refuse("only market://details?id=... store links open");
        const std::string_view id = rest.substr(kDetails.size());
        // Without the empty test, a missing identifier would equal an empty id and be allowed.
        // Comparing the entire remainder also rules out anything appended, such as "&x=1".
        if (appId.empty() || id != appId) return Refuse("the store link is not this application's page");
        return {true, ""};
    }
    if (!EqualsNoCase(scheme, "https")) return Refuse("only https: and market: links open");
    if (rest.substr(0, 2) != "//") return Refuse("the https link has no host");
    rest.remove_prefix(2);
    // For "//a.b:443/c" the authority is "a.b:443" and the host becomes "a.b". When no delimiter
    // follows, find_first_of gives npos and substr takes the entire rest.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return Refuse("the link carries a user name");
    std::string_view host = authority;
    // A colon with nothing after it is refused too, since the empty port is not "443".
    if (const size_t portColon = authority.rfind(':'); portColon != std::string_view::npos) {
        if (authority.substr(portColon + 1) != "443") return Refuse("an https link may name no port but 443");
        host = authority.substr(0, portColon);
    }
    if (host.empty()) return Refuse("the https link has no host");
    // The full host must match one entry, so subdomains need entries of their own and an empty
    // list refuses every https link.
    for (const std::string& allowed : allowedHosts)
        if (EqualsNoCase(host, allowed)) return {true, ""};
    return Refuse(fmt::format("the host \"{}\" is not in the allow-list", host));
}

Application::Application(World& world) : world_(world) {
    opener_ = [](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        Log::Warn("OpenURL: the system could not open the link: {}", SDL_GetError());
        return false;
    };
}

std::string Application::identifier() const { return settings_.GetString("applicationIdentifier"); }

std::string Application::PrivacyPolicyUrl() const { return settings_.GetString("privacyPolicyUrl"); }

std::string Application::StorePageUrl() const {
    const std::string page = settings_.GetString("storePageUrl");
    // With no identifier set, the built link ends in "id=", which CheckOpenUrl refuses.
    return page.empty() ? "market://details?id=" + identifier() : page;
}

NetworkReachability Application::internetReachability() const {
    // The field starts at -1, below each enumerator, so any forced value, NotReachable (0)
    // included, passes this test.
    if (forcedReachability_ >= 0) return static_cast<NetworkReachability>(forcedReachability_);
    return settings_.GetBool("internetReachable", true) ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                        : NetworkReachability::NotReachable;
}

bool Application::OpenURL(std::string_view url) {
    const UrlCheck check = CheckOpenUrl(url, settings_.GetList("openUrlAllowedHosts"), identifier());
    if (!check.allowed) {
        Log::Warn("OpenURL refused \"{}\": {}", Printable(url), check.reason);
        return false;
    }
    Log::Info("OpenURL \"{}\"", Printable(url));
    return opener_ ? opener_(std::string(url)) : false;
}

#ifdef __EMSCRIPTEN__
namespace {

// What the browser's frame callback needs; lives until the loop ends.
struct BrowserLoop {
    World* world;
    Application* app;
    LoopOptions options;
    int frames = 0;
    double lastMs = 0.0;
};

void BrowserFrame(void* arg) {
    auto* loop = static_cast<BrowserLoop*>(arg);
    World& world = *loop->world;
    if (world.quitRequested() || (loop->options.maxFrames > 0 && loop->frames >= loop->options.maxFrames)) {
        emscripten_cancel_main_loop();
        std::function<void(int)> finished = std::move(loop->options.finished);
        const int frames = loop->frames;
        delete loop;
        if (finished) finished(frames);
        return;
    }
    const double now = emscripten_get_now();
    // A hidden page gets no animation frames: the gap after it is not game time.
    float dt = static_cast<float>((now - loop->lastMs) / 1000.0);
    dt = std::clamp(dt, 0.0f, 0.1f);
    if (loop->options.fixedDeltaTime > 0.0f) dt = loop->options.fixedDeltaTime;
    loop->lastMs = now;
    PlatformSystem& platform = PlatformSystem::Of(world);
    if (platform.paused() && !loop->app->runInBackground) {
        platform.WaitForEvents(0);
        return;
    }
    world.Tick(dt);
    ++loop->frames;
    if (loop->options.afterFrame) loop->options.afterFrame(world);
}

}  // namespace
#endif

int Application::Run(const LoopOptions& options) {
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: one world frame per animation frame. The call never returns
    // (the stack of the caller stays as it is); options.finished reports the end.
    auto* loop = new BrowserLoop{&world_, this, options};
    loop->lastMs = emscripten_get_now();
    emscripten_set_main_loop_arg(BrowserFrame, loop, 0, 1);
    return 0;
#endif
    using Clock = std::chrono::steady_clock;
    PlatformSystem& platform = PlatformSystem::Of(world_);
    int frames = 0;
    int appliedVSync = platform.window() ? platform.window()->vSyncCount() : 0;
    Clock::time_point last = Clock::now();
    Clock::time_point deadline = last;
    // How long a frame takes without our own sleep, smoothed: a display that paces makes the
    // buffer swap wait for the vertical blank, so this stays near the refresh period.
    double frameWorkSeconds = 0.0;

    while (!world_.quitRequested() && (options.maxFrames <= 0 || frames < options.maxFrames)) {
        Window* window = platform.window();
        if (window && vSyncCount != appliedVSync) {
            window->SetVSyncCount(vSyncCount);
            appliedVSync = vSyncCount;  // asked once; a refusal was logged by the window
        }
        if (platform.paused() && !runInBackground) {
            platform.WaitForEvents(100);
            last = deadline = Clock::now();  // the minimised span is not game time
            continue;
        }
        const Clock::time_point now = Clock::now();
        const float dt = options.fixedDeltaTime > 0.0f ? options.fixedDeltaTime
                                                       : std::chrono::duration<float>(now - last).count();
        last = now;
        world_.Tick(dt);
        ++frames;
        if (options.afterFrame) options.afterFrame(world_);

        if (!options.pace || targetFrameRate <= 0) continue;
        const double periodSeconds = 1.0 / targetFrameRate;
        const double work = std::chrono::duration<double>(Clock::now() - now).count();
        frameWorkSeconds = frames == 1 ? work : frameWorkSeconds * 0.9 + work * 0.1;
        // Vsync may be refused, or accepted and then not honoured (the swap returns at once):
        // only a window whose swaps really take about a frame paces by itself.
        const bool displayPaces = window && window->vSyncCount() != 0 && frameWorkSeconds >= 0.75 * periodSeconds;
        if (!displayPaces) {
            const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(periodSeconds));
            deadline += period;
            const Clock::time_point after = Clock::now();
            if (deadline < after - period) deadline = after;  // far behind: do not race to catch up
            std::this_thread::sleep_until(deadline);
        }
    }
    return frames;
}

}  // namespace engine::platform
