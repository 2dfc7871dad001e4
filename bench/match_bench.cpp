// Frame cost of play, headless (null renderer and audio):
//   BM_HideMatchFrame   a full Hide match on the shipped level 1: the player's hider driven
//                       by the autoplay bot, five AI hiders and the AI seeker (7 characters),
//                       screens and sight cone included. One iteration = one 1/60 s frame of
//                       the running match clock; a decided match is replayed untimed.
//   BM_StressArenaFrame/hiders:N/tiles:T  N AI hiders and one AI seeker on T arena tiles of
//                       60 x 38 with hiding points and walls: every hider walks between
//                       points, the seeker looks, hears and catches. One iteration = one
//                       frame, measured once every agent has its first path. Counters:
//                       crowd_ms (the navigation phase per frame), caught and poses (a
//                       checksum of the final positions) to compare runs.
//   BM_StressArenaFrameNoRescue  the same without hiders rescuing each other (as in Seek).
//   BM_StressArenaControllersOnly  the same arena with the navigation crowd and animation
//                       switched off, to show what the controllers themselves cost.
//   BM_HideMatchFrameGL the same match drawn with OpenGL at 540 x 960 (offscreen driver):
//                       milliseconds per frame and the draw calls of a frame.
//   BM_HideMatchFrameReplayRecorder/0, /1  the Hide match with the replay's ring recorder
//                       off and on, side by side; BM_ReplaySampleFrame one 30 Hz sample of
//                       the seven characters into the ring (the recorder's whole work on
//                       every second frame at 60 fps).
// Goals: under 20 microseconds per match frame; 1,000 hiders under 2.5 ms per frame (crowd
// under 1.8 ms), 4,000 on one tile under 12 ms; from (1000, 1) to (4000, 4) the time grows
// at most as the count to the power 1.1; under 2 microseconds per match frame for the replay
// recorder.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bot/AutoplayBot.h"
#include "characters/CharacterManager.h"
#include "characters/CharacterTemplates.h"
#include "characters/Hider.h"
#include "characters/Seeker.h"
#include "engine/anim/Animator.h"
#include "engine/audio/audio.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/render/OffscreenGlContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/KeyValueStore.h"
#include "level/HidePositionManager.h"
#include "level/LevelController.h"
#include "level/LevelDef.h"
#include "profile/UserData.h"
#include "replay/ReplayRecorder.h"
#include "TestRoster.h"  // tests/support: characters placed by hand
#include "scene/GameScene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::string ContentDir() {
    if (const char* dir = std::getenv("HIDESEEK_CONTENT")) return dir;
#ifdef HIDESEEK_SOURCE_CONTENT
    return HIDESEEK_SOURCE_CONTENT;
#else
    return "content";
#endif
}

// Runs frames until the predicate holds or the game-time limit passes.
template <class F>
bool RunUntil(engine::World& world, F&& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
        if (done()) return true;
        world.Tick(kFrame);
    }
    return done();
}

// The game scene on level 1 with the autoplay bot in Hide mode, run to the match clock.
// Null when the scene or the match did not start (the benchmark is skipped).
GameFlow* StartHideMatch(engine::World& world, benchmark::State& state) {
    engine::audio::AudioSystem::defaultBackend = engine::audio::AudioBackendKind::Null;
    engine::store::SetDefaultStore(std::make_shared<engine::store::MemoryStore>());
    UserData::Load(true);
    GameSceneOptions options;
    options.contentDir = ContentDir();
    options.autoStartMode = GameMode::Hide;
    std::vector<std::string> errors;
    GameFlow* flow = BuildGameScene(world, options, &errors);
    if (!flow) {
        state.SkipWithError(errors.empty() ? "no game scene" : errors[0].c_str());
        return nullptr;
    }
    AttachAutoplayBot(*flow);
    if (!RunUntil(world, [&] { return flow->isCountdownPlayingTime && !flow->gameEnd; }, 30.0)) {
        state.SkipWithError("the match did not start");
        return nullptr;
    }
    return flow;
}

// Plays frames of the running match; a decided match is replayed untimed. Calls
// `afterFrame` after every timed frame.
template <class F>
int PlayMatchFrames(benchmark::State& state, engine::World& world, GameFlow& flow, F&& afterFrame) {
    bool decided = false;
    flow.OnMatchEnd.Attach([&](const MatchResult&) { decided = true; });
    int matches = 1;
    for (auto _ : state) {
        world.Tick(kFrame);
        afterFrame();
        if (decided) {
            state.PauseTiming();
            decided = false;
            RunUntil(world, [] { return false; }, 3.6);  // the result screen
            flow.OnReplay();
            RunUntil(world, [&] { return flow.isCountdownPlayingTime && !flow.gameEnd; }, 30.0);
            ++matches;
            state.ResumeTiming();
        }
    }
    return matches;
}

void BM_HideMatchFrame(benchmark::State& state) {
    engine::World world({.seed = 7});
    GameFlow* flow = StartHideMatch(world, state);
    if (!flow) return;
    state.counters["matches"] = PlayMatchFrames(state, world, *flow, [] {});
    state.counters["characters"] = static_cast<double>(flow->characterManager->hiders->size() + 1);
}
BENCHMARK(BM_HideMatchFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

// The same match drawn with OpenGL at 540 x 960 on the offscreen driver (llvmpipe): frame
// time including the GPU's work, and the draw calls of a frame (mean and most).
void BM_HideMatchFrameGL(benchmark::State& state) {
    static auto* context = new engine::render::OffscreenGlContext(540, 960);  // lives for the program
    if (!context->ok()) {
        state.SkipWithError(context->error().c_str());
        return;
    }
    engine::World world({.seed = 7});
    auto& rs = engine::render::RenderSystem::Of(world);
    if (!rs.UseGL()) {
        state.SkipWithError("no GL");
        return;
    }
    rs.SetDrawableSize({540, 960});
    GameFlow* flow = StartHideMatch(world, state);
    if (!flow) return;
    double drawCalls = 0, frames = 0;
    int most = 0;
    state.counters["matches"] = PlayMatchFrames(state, world, *flow, [&] {
        glFinish();  // count the GPU's work, not just the submission
        drawCalls += rs.stats().drawCalls;
        most = std::max(most, rs.stats().drawCalls);
        ++frames;
    });
    state.counters["draw_calls"] = frames > 0 ? drawCalls / frames : 0;
    state.counters["draw_calls_max"] = most;
}
BENCHMARK(BM_HideMatchFrameGL)->Unit(benchmark::kMillisecond)->Iterations(600)->MeasureProcessCPUTime();

// The arena: AI hiders running between hiding points among a few walls, one AI seeker. One
// tile is a 60 x 38 floor with six walls and 24 hiding points; a tiled arena repeats it in a
// grid on one floor, so the hiders per square unit stay the same as the count grows.
constexpr float kTileWidth = 60.0f, kTileDepth = 38.0f;

LevelDef ArenaDef(int tilesX, int tilesZ) {
    LevelDef def;
    def.name = "StressArena";
    def.file = "bench/StressArena.json";
    def.floorSize = {kTileWidth * tilesX, kTileDepth * tilesZ};
    for (int tx = 0; tx < tilesX; ++tx)
        for (int tz = 0; tz < tilesZ; ++tz) {
            const engine::Vec3 o{kTileWidth * (tx - 0.5f * (tilesX - 1)), 0.0f, kTileDepth * (tz - 0.5f * (tilesZ - 1))};
            for (int i = 0; i < 6; ++i)
                def.walls.push_back({o + engine::Vec3(-22.5f + 9.0f * i, 0, 0), {0.5f, 1.2f, 10.0f}, 0.0f});
            for (int x = 0; x < 6; ++x)
                for (int z = 0; z < 4; ++z)
                    def.hidingPoints.push_back(o + engine::Vec3(-25.0f + 10.0f * x, 0.0f, -15.0f + 10.0f * z));
        }
    return def;
}

// count spawn points on an even grid over the floor, a margin inside the border walls and
// clear of the interior walls; the grid is made finer until it has room for all of them.
std::vector<engine::Vec3> SpawnGrid(const LevelDef& def, int count) {
    const float margin = 1.0f, clearance = 0.6f;
    const float w = def.floorSize.x - 2 * margin, d = def.floorSize.y - 2 * margin;
    auto clear = [&](float x, float z) {
        for (const LevelBoxDef& wall : def.walls)
            if (std::fabs(x - wall.position.x) < 0.5f * wall.size.x + clearance &&
                std::fabs(z - wall.position.z) < 0.5f * wall.size.z + clearance)
                return false;
        return true;
    };
    std::vector<engine::Vec3> points;
    for (float spacing = std::sqrt(w * d / static_cast<float>(count));; spacing *= 0.97f) {
        points.clear();
        const int cols = static_cast<int>(w / spacing) + 1, rows = static_cast<int>(d / spacing) + 1;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const float x = -0.5f * w + w * static_cast<float>(c) / static_cast<float>(std::max(cols - 1, 1));
                const float z = -0.5f * d + d * static_cast<float>(r) / static_cast<float>(std::max(rows - 1, 1));
                if (clear(x, z)) points.push_back({x, 0.0f, z});
            }
        if (static_cast<int>(points.size()) >= count) break;
    }
    // Spread the chosen points over the whole grid rather than filling it row by row.
    std::vector<engine::Vec3> chosen;
    for (int i = 0; i < count; ++i) chosen.push_back(points[static_cast<size_t>(i) * points.size() / count]);
    return chosen;
}

// Thread CPU time spent in the navigation phase: one probe ends the tween phase (subscribed
// after the tween system), the other opens the animation phase (subscribed first).
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}
struct CrowdClock {
    double started = 0.0, total = 0.0;
};
struct CrowdClockStart : engine::WorldSystem {
    CrowdClock* clock = nullptr;
    explicit CrowdClockStart(engine::World& world) { world.Subscribe(engine::FramePhase::Tweens, *this); }
    void RunPhase(engine::FramePhase, engine::World&) override { clock->started = ThreadSeconds(); }
};
struct CrowdClockStop : engine::WorldSystem {
    CrowdClock* clock = nullptr;
    explicit CrowdClockStop(engine::World& world) { world.Subscribe(engine::FramePhase::Animation, *this); }
    void RunPhase(engine::FramePhase, engine::World&) override { clock->total += ThreadSeconds() - clock->started; }
};

struct Arena {
    engine::World world{engine::WorldOptions{.seed = 11}};
    CrowdClock crowd;
    int hiders = 0;
    int warmupFrames = 0;
    int waiting = 0;  // agents still waiting for a path after the warm-up (0 unless it timed out)

    Arena(int count, int tilesX, int tilesZ, bool rescue = true) {
        engine::store::SetDefaultStore(std::make_shared<engine::store::MemoryStore>());
        UserData::Load(true);
        world.GetSystem<CrowdClockStop>().clock = &crowd;  // first in the animation phase
        auto& navigation = engine::nav::NavigationSystem::Of(world);
        navigation.SetCrowdSettings(engine::nav::NavCrowdSettings::ForLargeCrowds());
        const LevelDef def = ArenaDef(tilesX, tilesZ);
        TestRoster::AddNavigation(world, TestRoster::AddLevel(world, def));

        TestRoster characters(world);  // hider_1 and seeker_rainbow_blue
        auto& roster = characters.manager();
        for (const engine::Vec3& p : SpawnGrid(def, count)) characters.AddHider(p);
        Seeker& s = characters.AddSeeker({0.5f, 0.0f, 5.5f});
        std::vector<engine::nav::NavAgent*> agents;
        for (auto& ref : *roster.hiders) {
            Hider& h = *ref;
            characters.AddAI(h);
            agents.push_back(h.gameObject().GetComponent<engine::nav::NavAgent>());
            h.canRescueOthers = rescue;  // as in a Hide match: free hiders release caught ones
            h.StartGame();
            h.SetLayerAsAI();
        }
        characters.AddAI(s);
        s.StartGame();
        world.GetSystem<CrowdClockStart>().clock = &crowd;  // last in the tween phase
        hiders = static_cast<int>(roster.hiders->size());
        // Warm up until the crowd has spread out and every agent has its first path (paths
        // are planned a few per update, so a large crowd needs many frames for that).
        auto waitingCount = [&] {
            int n = 0;
            for (auto* a : agents) n += a->pathPending();
            return n;
        };
        for (warmupFrames = 0; warmupFrames < 120 || (waiting = waitingCount()) > 0; ++warmupFrames) {
            if (warmupFrames > 60 * 60) break;
            world.Tick(kFrame);
        }
        crowd.total = 0.0;
    }
};

// Arena benchmarks take (hiders, tiles): tiles 1 is one arena, 2 two side by side, 4 a 2 x 2
// grid, so (1000, 1), (2000, 2) and (4000, 4) keep the density of the single arena.
void ArenaArgs(benchmark::internal::Benchmark* b) {
    for (int n : {250, 1000, 2000, 4000}) b->Args({n, 1});
    b->Args({2000, 2});
    b->Args({4000, 4});
    b->ArgNames({"hiders", "tiles"});
}

std::unique_ptr<Arena> MakeArena(benchmark::State& state, bool rescue = true) {
    engine::audio::AudioSystem::defaultBackend = engine::audio::AudioBackendKind::Null;
    const int tiles = static_cast<int>(state.range(1));
    return std::make_unique<Arena>(static_cast<int>(state.range(0)), tiles >= 2 ? 2 : 1, tiles >= 4 ? 2 : 1, rescue);
}

void BM_StressArenaFrame(benchmark::State& state) {
    auto arena = MakeArena(state);
    int frames = 0;
    for (auto _ : state) {
        arena->world.Tick(kFrame);
        ++frames;
    }
    int caught = 0;
    double poses = 0.0;  // the same run must end in the same places before and after an optimisation
    for (auto& h : *CharacterManager::Instance().hiders) {
        if (!h) continue;
        caught += h->state == Hider::State::Caught;
        const engine::Vec3 p = h->transform().position();
        poses += static_cast<double>(p.x) + 3.0 * static_cast<double>(p.z);
    }
    state.counters["hiders"] = arena->hiders;
    state.counters["caught"] = caught;
    state.counters["poses"] = poses;
    state.counters["agents"] = engine::nav::NavigationSystem::Of(arena->world).agentCount();
    state.counters["warmup"] = arena->warmupFrames;
    state.counters["waiting"] = arena->waiting;
    state.counters["crowd_ms"] = frames ? 1e3 * arena->crowd.total / frames : 0.0;
}
BENCHMARK(BM_StressArenaFrame)->Apply(ArenaArgs)->Unit(benchmark::kMillisecond)->Iterations(300);

// As a Seek match has it: AI hiders do not rescue each other (the rescue pass is every free
// hider over every hider, so it grows with the square of the count).
void BM_StressArenaFrameNoRescue(benchmark::State& state) {
    auto arena = MakeArena(state, false);
    for (auto _ : state) arena->world.Tick(kFrame);
}
BENCHMARK(BM_StressArenaFrameNoRescue)->Args({1000, 1})->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_StressArenaControllersOnly(benchmark::State& state) {
    auto arena = MakeArena(state);
    for (auto& ref : *CharacterManager::Instance().hiders) {
        if (auto* a = ref->gameObject().GetComponent<engine::nav::NavAgent>()) a->SetEnabled(false);
        if (auto* a = ref->animator.get()) a->SetEnabled(false);
    }
    for (auto _ : state) arena->world.Tick(kFrame);
}
BENCHMARK(BM_StressArenaControllersOnly)->Args({1000, 1})->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_HideMatchFrameReplayRecorder(benchmark::State& state) {
    engine::World world({.seed = 7});
    GameFlow* flow = StartHideMatch(world, state);
    if (!flow) return;
    if (auto* recorder = flow->gameObject().GetComponent<ReplayRecorder>()) recorder->SetEnabled(state.range(0) != 0);
    PlayMatchFrames(state, world, *flow, [] {});
}
BENCHMARK(BM_HideMatchFrameReplayRecorder)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(6000);

void BM_ReplaySampleFrame(benchmark::State& state) {
    engine::World world({.seed = 7});
    GameFlow* flow = StartHideMatch(world, state);
    if (!flow) return;
    auto* recorder = flow->gameObject().GetComponent<ReplayRecorder>();
    float t = 1000.0f;
    for (auto _ : state) recorder->SampleFrame(t += 1.0f / 30.0f);
    state.counters["ring_bytes"] = static_cast<double>(ReplayBuffer::kBytes);
}
BENCHMARK(BM_ReplaySampleFrame)->Unit(benchmark::kNanosecond)->Iterations(200000);

}  // namespace
