// contact_sheet: plays the game on the offscreen GL driver at 540 x 960 and writes one PNG
// with the moments worth looking at side by side, each labelled: the start screen, the
// shop's two pages, both modes early in a match, a caught hider, the celebration, the win
// and the lose screen, a page sliding and a skin bought in the shop, and a wall faded in
// front of the player's hider.
//
//   build/contact_sheet --out /tmp/sheet.png [--frames DIR] [--seed N]
//   build/contact_sheet --out /tmp/sheet.png --tile DIR
//
// Every scenario runs in its own child process (the game keeps process-wide state such as
// the profile), three at a time; the seek scenario is played again with the next seed until
// it wins; in the hide one the seeker catches the player's hider a few seconds in.
// With --tile DIR it only tiles the pictures already in DIR (named after the shots).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ContactSheetImage.h"
#include "bot/AutoplayBot.h"
#include "characters/CharacterManager.h"
#include "characters/Hider.h"
#include "control/HiderPlayerController.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "engine/platform/services/AdScreen.h"
#include "engine/platform/services/Services.h"
#include "engine/render/OffscreenGlContext.h"
#include "engine/render/render.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameFlow.h"
#include "level/LevelController.h"
#include "profile/UserData.h"
#include "scene/GameScene.h"
#include "ui/LoseView.h"
#include "ui/SelectionPageView.h"
#include "ui/ShopView.h"
#include "ui/StartView.h"
#include "ui/WinView.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWrongOutcome = 3;  // exit code: the match ended the other way
constexpr int kTries = 8;

struct Shot {
    const char* name;
    const char* label;
};

// In sheet order.
const std::vector<Shot> kShots = {
    {"start", "Start screen"},      {"shop_hider", "Shop: hiders"},  {"shop_seeker", "Shop: seekers"},
    {"hide_early", "Hide, early"},  {"seek_early", "Seek, early"},   {"caught", "Seek, a hider caught"},
    {"celebration", "Celebration"}, {"win", "Win screen"},           {"lose", "Lose screen"},
    {"shop_unlock", "Shop: skin bought"}, {"shop_slide", "Shop: page sliding"}, {"hide_wall", "Hide, behind a wall"},
};

struct Scenario {
    const char* name;
    std::vector<const char*> shots;
};
const std::vector<Scenario> kScenarios = {
    {"menu", {"start", "shop_hider", "shop_seeker", "shop_slide", "shop_unlock"}},
    {"seek", {"seek_early", "caught", "celebration", "win"}},
    {"hide", {"hide_early", "hide_wall", "lose"}},
};

// One scenario in this process: builds the game, plays it and saves its shots into dir.
class Player {
public:
    Player(const std::string& scenario, const fs::path& dir, uint64_t seed) : name_(scenario), dir_(dir), seed_(seed) {}

    int Run() {
        engine::render::OffscreenGlContext gl(kWidth, kHeight);
        if (!gl.ok()) return Fail("no GL context: " + gl.error());
        std::string error;
        const std::string content = engine::platform::FindContentDirectory(&error);
        if (content.empty()) return Fail(error);
        auto settings = engine::platform::Settings::Load(content + "/settings.json", &error);
        if (!settings) return Fail(error);
        const fs::path data = dir_ / ("data_" + name_);
        fs::create_directories(data);
        engine::store::SetDefaultStore(std::make_shared<engine::store::MemoryStore>());
        engine::audio::AudioSystem::defaultBackend = engine::audio::AudioBackendKind::Null;

        engine::World world({.seed = seed_});
        world_ = &world;
        world.SetClock(clock_);
        auto& app = engine::platform::Application::Of(world);
        app.SetSettings(*settings);
        app.SetUrlOpener([](const std::string&) { return true; });
        auto& rs = engine::render::RenderSystem::Of(world);
        if (!rs.UseGL()) return Fail("the GL renderer did not start");
        rs.SetDrawableSize({kWidth, kHeight});
        engine::platform::Services::Of(world).Configure({.contentDirectory = content, .dataDirectory = data.string()});
        engine::platform::AdScreen::Install(world);

        GameSceneOptions options;
        options.contentDir = content;
        if (name_ == "seek") options.autoStartMode = GameMode::Seek;
        if (name_ == "hide") options.autoStartMode = GameMode::Hide;
        std::vector<std::string> errors;
        flow_ = BuildGameScene(world, options, &errors);
        if (!flow_) return Fail(errors.empty() ? "bad content" : errors.front());
        if (options.autoStartMode) {
            // The lose screen is the picture wanted, not the replay the bot would open on it.
            AttachAutoplayBot(*flow_).settings.replayTapDelay = 1e6f;
        }
        flow_->OnMatchEnd.Attach([this](const MatchResult& r) {
            decided_ = true;
            won_ = r.won;
            decidedAt_ = Now();
        });
        if (name_ == "menu") return Menu();
        if (name_ == "seek") return Seek();
        return Hide();
    }

private:
    int Menu() {
        if (!Until([&] { return flow_->startView && flow_->startView->isOpen(); })) return Fail("no start screen");
        Wait(1.6f);
        Snap("start");
        flow_->shopView->Open();
        Wait(0.8f);
        Snap("shop_hider");
        flow_->shopView->NextPageClicked();
        Wait(0.8f);
        Snap("shop_seeker");
        flow_->shopView->PrevPageClicked();
        Wait(0.1f);
        Snap("shop_slide");
        Wait(0.5f);
        if (UserData::current) UserData::current->coin = ShopView::kSkinPrice;
        flow_->shopView->pages[0]->SelectId(1);
        flow_->shopView->ButtonUnlockByCashClicked();
        Wait(0.2f);
        Snap("shop_unlock");
        return 0;
    }

    int Seek() {
        if (!Until([&] { return flow_->isCountdownPlayingTime; })) return Fail("the seek match did not start");
        Wait(1.5f);
        Snap("seek_early");
        if (!Until([&] { return flow_->caughtHiderCount > 0 || decided_; })) return Fail("no catch");
        if (!decided_) {
            Wait(0.7f);
            Snap("caught");
        }
        if (!Until([&] { return decided_; })) return Fail("the seek match never ended");
        if (!won_) return kWrongOutcome;
        // Mid-flight: the coins on their way to the counter under the "+N".
        Wait(1.0f);
        Snap("celebration");
        if (!Until([&] { return flow_->winView->isOpen(); })) return Fail("no win screen");
        Wait(1.2f);
        Snap("win");
        return 0;
    }

    int Hide() {
        if (!Until([&] { return flow_->isCountdownPlayingTime; })) return Fail("the hide match did not start");
        Wait(1.5f);
        Snap("hide_early");
        // The player's hider held just inside the near border wall: the wall fades.
        Hider* player = (*flow_->characterManager->hiders)[0].get();
        auto* steering = player ? player->gameObject().GetComponent<HiderPlayerController>() : nullptr;
        if (engine::SceneObject* wall = NearBorderWall(); wall && steering && !decided_) {
            const engine::Vec3 w = wall->transform().position();
            steering->SetEnabled(false);
            player->transform().SetPosition({w.x + 3.0f, w.y - wall->transform().localScale().y * 0.5f, w.z + 0.75f});
            Wait(0.5f);
            Snap("hide_wall");
            steering->SetEnabled(true);
        }
        // The bot hides well; a few seconds on, the seeker gets the player's hider anyway.
        Wait(3.0f);
        auto& hiders = *flow_->characterManager->hiders;
        if (!decided_ && !hiders.empty() && hiders[0]) hiders[0]->GetCaught();
        if (!Until([&] { return decided_; })) return Fail("the hide match never ended");
        if (won_) return kWrongOutcome;
        if (!Until([&] { return flow_->loseView->isOpen(); })) return Fail("no lose screen");
        Wait(1.2f);
        Snap("lose");
        return 0;
    }

    // The level's border wall on the camera's side (the second of its walls).
    engine::SceneObject* NearBorderWall() const {
        engine::SceneObject* level = flow_->levelInstance ? &flow_->levelInstance->gameObject() : nullptr;
        engine::Transform* walls = level ? level->transform().Find("Walls") : nullptr;
        return walls && walls->childCount() > 1 ? &walls->GetChild(1).gameObject() : nullptr;
    }

    double Now() const { return world_->time().time; }

    void Tick() {
        clock_->AdvanceMilliseconds(17);
        world_->Tick(kFrame);
    }
    void Wait(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) Tick();
    }
    // Ticks until the condition holds; false after two minutes of game time.
    bool Until(const std::function<bool()>& condition) {
        for (int i = 0; i < 120 * 60; ++i) {
            if (condition()) return true;
            Tick();
        }
        return false;
    }
    void Snap(const char* shot) {
        engine::render::RenderSystem::Of(*world_).RequestScreenshot((dir_ / (std::string(shot) + ".png")).string());
        Tick();
    }
    int Fail(const std::string& why) const {
        std::fprintf(stderr, "contact_sheet: %s: %s\n", name_.c_str(), why.c_str());
        return 1;
    }

    std::string name_;
    fs::path dir_;
    uint64_t seed_;
    engine::World* world_ = nullptr;
    GameFlow* flow_ = nullptr;
    std::shared_ptr<engine::ManualClock> clock_ = std::make_shared<engine::ManualClock>();
    bool decided_ = false;
    bool won_ = false;
    double decidedAt_ = 0.0;
};

pid_t Spawn(const std::string& self, const std::string& scenario, const fs::path& dir, uint64_t seed) {
    std::vector<std::string> args = {self, "--scenario", scenario, "--frames", dir.string(), "--seed", std::to_string(seed)};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

int ExitCodeOf(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status)) return 1;
    return WEXITSTATUS(status);
}

int Tile(const fs::path& out, const fs::path& dir) {
    std::vector<SheetTile> tiles;
    for (const auto& shot : kShots) tiles.push_back({(dir / (std::string(shot.name) + ".png")).string(), shot.label});
    std::string error;
    if (!WriteContactSheet(tiles, out.string(), &error)) {
        std::fprintf(stderr, "contact_sheet: %s\n", error.c_str());
        return 1;
    }
    std::printf("contact sheet: %s\n", out.c_str());
    return 0;
}

int MakeSheet(const std::string& self, const fs::path& out, const fs::path& dir, uint64_t seed) {
    struct Running {
        const Scenario* scenario;
        uint64_t seed;
        pid_t pid;
    };
    std::vector<Running> running;
    for (const auto& s : kScenarios) running.push_back({&s, seed, Spawn(self, s.name, dir, seed)});
    bool ok = true;
    for (auto& r : running) {
        for (int attempt = 1;; ++attempt) {
            const int code = r.pid < 0 ? 1 : ExitCodeOf(r.pid);
            if (code == 0) break;
            if (code != kWrongOutcome || attempt == kTries) {
                std::fprintf(stderr, "contact_sheet: scenario %s failed (seed %llu)\n", r.scenario->name,
                             static_cast<unsigned long long>(r.seed));
                ok = false;
                break;
            }
            r.seed += 1;
            r.pid = Spawn(self, r.scenario->name, dir, r.seed);
        }
    }
    const int tiled = Tile(out, dir);
    return ok ? tiled : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, frames, scenario, tile;
    uint64_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--out") out = argv[i + 1];
        else if (key == "--frames") frames = argv[i + 1];
        else if (key == "--scenario") scenario = argv[i + 1];
        else if (key == "--tile") tile = argv[i + 1];
        else if (key == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
        else {
            std::fprintf(stderr, "contact_sheet: unknown option %s\n", key.c_str());
            return 2;
        }
    }
    if (!scenario.empty()) return Player(scenario, frames, seed).Run();
    if (out.empty()) {
        std::fprintf(stderr, "usage: contact_sheet --out FILE.png [--frames DIR] [--seed N] | --tile DIR\n");
        return 2;
    }
    if (!tile.empty()) return Tile(out, tile);
    const fs::path dir = frames.empty() ? fs::path(out).replace_extension("") += "_frames" : fs::path(frames);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "contact_sheet: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 2;
    }
    return MakeSheet(fs::canonical("/proc/self/exe").string(), out, fs::absolute(dir), seed);
}
