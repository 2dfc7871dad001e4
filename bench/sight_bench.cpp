// Sight: the cone's depth pass plus view pass at the default 512 x 256 depth image on the
// offscreen driver (llvmpipe), against the same view pass without the cone in the same run;
// and a ray-cast view fan rebuild at resolution 64 in a walled arena. Microseconds.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include "engine/physics/physics.h"
#include "engine/render/OffscreenGlContext.h"
#include "engine/render/render.h"
#include "sight/sight.h"

namespace {

using namespace engine;
using namespace engine::render;
using engine::physics::Layers;

void Box(World& world, const Vec3& center, const Vec3& size, const char* layer) {
    auto& o = world.CreateObject("Box");
    o.SetLayer(Layers::NameToLayer(layer));
    o.transform().SetPosition(center);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = Mesh::Box(size);
    r.sharedMaterials = {Material::Create("Lit", colors::Hex(0x8fa6c9))};
    o.AddComponent<physics::BoxCollider>().size = size;
}

// A 12 x 12 arena with border walls and six inner walls.
void Arena(World& world) {
    Box(world, {0, -0.1f, 0}, {12, 0.2f, 12}, "Floor");
    Box(world, {0, 0.8f, 6.15f}, {12.6f, 1.6f, 0.3f}, "Wall");
    Box(world, {0, 0.8f, -6.15f}, {12.6f, 1.6f, 0.3f}, "Wall");
    Box(world, {6.15f, 0.8f, 0}, {0.3f, 1.6f, 12}, "Wall");
    Box(world, {-6.15f, 0.8f, 0}, {0.3f, 1.6f, 12}, "Wall");
    for (int i = 0; i < 6; ++i) Box(world, {-4.0f + 1.6f * i, 0.8f, (i % 2 ? 2.0f : -1.0f)}, {1.2f, 1.6f, 0.3f}, "Wall");
}

OffscreenGlContext& Context() {
    static auto* context = new OffscreenGlContext(540, 960);  // lives for the program
    return *context;
}

enum class Passes { ViewOnly, DepthOnly, DepthAndView };

// DepthAndView: the depth camera renders, then the playing camera with the cone's two
// renderers; ViewOnly: the playing camera without the cone (the baseline); DepthOnly: the
// depth image alone.
void SightPasses(benchmark::State& state, Passes passes) {
    const bool withCone = passes != Passes::ViewOnly;
    if (!Context().ok()) {
        state.SkipWithError(Context().error().c_str());
        return;
    }
    World world;
    world.MakeCurrent();
    auto& rs = RenderSystem::Of(world);
    if (!rs.UseGL()) {
        state.SkipWithError("no GL");
        return;
    }
    rs.SetDrawableSize({540, 960});
    Arena(world);
    auto& camObject = world.CreateObject("Main Camera");
    const Quat rot = math::FromEuler({70, 0, 0});
    camObject.transform().SetPositionAndRotation(-(rot * math::kForward) * 16.0f, rot);
    auto& view = camObject.AddComponent<Camera>();
    auto& seeker = world.CreateObject("Seeker");
    seeker.transform().SetPosition({0, 0, -3});
    RadarVisualizer& radar = BuildSightCone(world, {.viewCamera = &view});
    radar.SetTarget(seeker.transform());
    radar.gameObject().SetActive(withCone);
    world.Tick(1.0f / 60);  // warm: programs, buffers, the target
    Camera& depth = *radar.depthRenderCamera;
    for (auto _ : state) {
        if (withCone) depth.Render();
        if (passes != Passes::DepthOnly) view.Render();
        glFinish();  // count the GPU's work, not just the submission
    }
}

void BM_SightDepthAndViewPass(benchmark::State& state) { SightPasses(state, Passes::DepthAndView); }
void BM_SightDepthPassOnly(benchmark::State& state) { SightPasses(state, Passes::DepthOnly); }
void BM_SightViewPassWithoutCone(benchmark::State& state) { SightPasses(state, Passes::ViewOnly); }
BENCHMARK(BM_SightViewPassWithoutCone)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SightDepthPassOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SightDepthAndViewPass)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One rebuild of the fan (65 rays against the arena's walls) per iteration.
void BM_RadarControllerRebuild(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    Arena(world);
    auto& seeker = world.CreateObject("Seeker");
    seeker.transform().SetPositionAndRotation({0.3f, 0, -3}, math::FromHeading(15));
    auto& fan = world.CreateObject("Fan");
    auto& filter = fan.AddComponent<MeshFilter>();
    auto& c = fan.AddComponentWith<RadarController>([&](RadarController& r) {
        r.target = &seeker;
        r.meshFilter = &filter;
        r.radius = 8;
        r.fov = 120;
        r.resolution = static_cast<int>(state.range(0));
    });
    world.Tick(1.0f / 60);
    c.Update();  // even count: the next call rebuilds
    for (auto _ : state) {
        c.Update();  // odd: rebuild
        c.Update();  // even: skipped
    }
    state.counters["rays"] = static_cast<double>(state.range(0) + 1);
}
BENCHMARK(BM_RadarControllerRebuild)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
