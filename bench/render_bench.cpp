// Renderer: 500 lit meshes in a portrait 540 x 960 frame on the offscreen driver (llvmpipe,
// no GPU) against the same frame on the null back end in the same run. The time column is
// milliseconds per frame; draw_calls is what one frame drew.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include "engine/render/OffscreenGlContext.h"
#include "engine/render/render.h"

namespace {

using namespace engine;
using namespace engine::render;

void BuildScene(World& world) {
    auto box = Mesh::Box();
    auto capsule = Mesh::Capsule(0.4f, 1.2f, 12, 3);
    const Color palette[] = {colors::Hex(0xff8fa3), colors::Hex(0x6c8cff), colors::Hex(0xffd166), colors::Hex(0x4ecdc4)};
    std::vector<std::shared_ptr<Material>> mats;
    for (const Color& c : palette) mats.push_back(Material::Create("Lit", c));
    for (int i = 0; i < 500; ++i) {
        auto& o = world.CreateObject("Mesh");
        o.transform().SetPosition({(i % 20) * 0.8f - 7.6f, 0.5f, (i / 20) * 1.0f - 12.0f});
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = i % 2 ? box : capsule;
        r.sharedMaterials = {mats[i % mats.size()]};
    }
    auto& cam = world.CreateObject("Camera");
    cam.transform().SetPosition({0, 26, -26});
    cam.transform().SetEulerAngles({50, 0, 0});
    cam.AddComponent<Camera>().fieldOfView = 60;
}

void RenderFrames(benchmark::State& state, bool gl) {
    static OffscreenGlContext* context = new OffscreenGlContext(540, 960);  // lives for the program
    if (gl && !context->ok()) {
        state.SkipWithError(context->error().c_str());
        return;
    }
    World world;
    auto& rs = RenderSystem::Of(world);
    if (gl && !rs.UseGL()) {
        state.SkipWithError("no GL");
        return;
    }
    rs.SetDrawableSize({540, 960});
    BuildScene(world);
    world.Tick(1.0f / 60);  // warm: programs and buffers
    for (auto _ : state) {
        world.Tick(1.0f / 60);
        if (gl) glFinish();  // count the GPU's work, not just the submission
    }
    state.counters["draw_calls"] = rs.stats().drawCalls;
}

void BM_Render500MeshesNull(benchmark::State& state) { RenderFrames(state, false); }
void BM_Render500MeshesGL(benchmark::State& state) { RenderFrames(state, true); }

BENCHMARK(BM_Render500MeshesNull)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Render500MeshesGL)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
