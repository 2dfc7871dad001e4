// Frame cost of a match drawn by the software rasteriser: the shipped level 1 in Seek mode
// at 540 x 960 on the offscreen driver (llvmpipe), the player's seeker driven by the autoplay
// bot, screens, particles and sight cone included. One iteration = one 1/60 s frame of the
// running match clock, finished on the GPU (glFinish). Run pinned to one core:
//   taskset -c 3 build/hideseek_bench --benchmark_filter=MatchFrameGL --benchmark_repetitions=5
//   BM_SeekMatchFrameGL/1  with the sight cone
//   BM_SeekMatchFrameGL/0  the same frames with the cone's object hidden (its cost is the gap)
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bot/AutoplayBot.h"
#include "engine/audio/audio.h"
#include "engine/core/World.h"
#include "engine/render/OffscreenGlContext.h"
#include "engine/render/render.h"
#include "engine/store/KeyValueStore.h"
#include "profile/UserData.h"
#include "scene/GameScene.h"
#include "sight/RadarVisualizer.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::string Content() {
    if (const char* dir = std::getenv("HIDESEEK_CONTENT")) return dir;
    return "content";
}

engine::render::OffscreenGlContext& Context() {
    static auto* context = new engine::render::OffscreenGlContext(540, 960);  // lives for the program
    return *context;
}

void BM_SeekMatchFrameGL(benchmark::State& state) {
    const bool cone = state.range(0) != 0;
    if (!Context().ok()) {
        state.SkipWithError(Context().error().c_str());
        return;
    }
    engine::audio::AudioSystem::defaultBackend = engine::audio::AudioBackendKind::Null;
    engine::store::SetDefaultStore(std::make_shared<engine::store::MemoryStore>());
    UserData::Load(true);
    engine::World world({.seed = 3});
    auto& rs = engine::render::RenderSystem::Of(world);
    if (!rs.UseGL()) {
        state.SkipWithError("no GL");
        return;
    }
    rs.SetDrawableSize({540, 960});
    GameSceneOptions options;
    options.contentDir = Content();
    options.autoStartMode = GameMode::Seek;
    std::vector<std::string> errors;
    GameFlow* flow = BuildGameScene(world, options, &errors);
    if (!flow) {
        state.SkipWithError(errors.empty() ? "no game scene" : errors[0].c_str());
        return;
    }
    AttachAutoplayBot(*flow);
    // To one second into the running clock, so the cone, the hiders and the timer all show.
    for (int i = 0; i < 60 * 30 && !(flow->isCountdownPlayingTime && flow->time < flow->duration - 1.0f); ++i)
        world.Tick(kFrame);
    if (!flow->isCountdownPlayingTime) {
        state.SkipWithError("the match did not start");
        return;
    }
    if (!cone) flow->radarForward->gameObject().SetActive(false);
    for (auto _ : state) {
        world.Tick(kFrame);
        glFinish();
        if (flow->gameEnd) {
            state.SkipWithError("the match ended while timing; use fewer iterations");
            break;
        }
    }
    state.counters["draws"] = static_cast<double>(rs.stats().drawCalls);
}
BENCHMARK(BM_SeekMatchFrameGL)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();

}  // namespace
