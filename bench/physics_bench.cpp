// Ray casts against a level of 200 boxes: nanoseconds per ray through PhysicsWorld (with and
// without the per-query transform sync) against a brute-force baseline that tests every box
// with the same exact ray-box test.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/physics/detail/Narrowphase.h"
#include "engine/physics/physics.h"

namespace {

using namespace engine;
using namespace engine::physics;

struct Level {
    World world;
    std::vector<Vec3> origins, directions;
    std::vector<detail::WorldShape> boxes;

    Level() {
        Random& rng = world.random();
        auto& floor = world.CreateObject("Floor").AddComponent<BoxCollider>();
        floor.size = {60, 1, 60};
        floor.transform().SetPosition({0, -0.5f, 0});
        boxes.push_back({.center = {0, -0.5f, 0}, .halfExtents = {30, 0.5f, 30}});
        for (int i = 0; i < 199; ++i) {
            auto& o = world.CreateObject("Box");
            o.SetLayer(Layers::NameToLayer(i % 3 ? "Wall" : "Door"));
            o.transform().SetPositionAndRotation({rng.Range(-28.0f, 28.0f), 1.0f, rng.Range(-28.0f, 28.0f)},
                                                 math::FromHeading(rng.Range(0.0f, 360.0f)));
            Vec3 size{rng.Range(0.3f, 4.0f), rng.Range(0.5f, 3.0f), rng.Range(0.3f, 4.0f)};
            o.AddComponentWith<BoxCollider>([&](BoxCollider& b) { b.size = size; });
            detail::WorldShape s;
            s.center = o.transform().position();
            s.rotation = o.transform().rotation();
            s.halfExtents = size * 0.5f;
            boxes.push_back(s);
        }
        for (int i = 0; i < 1024; ++i) {
            origins.push_back({rng.Range(-28.0f, 28.0f), rng.Range(0.2f, 2.0f), rng.Range(-28.0f, 28.0f)});
            directions.push_back(math::DirectionOfHeading(rng.Range(0.0f, 360.0f)) + Vec3(0, rng.Range(-0.2f, 0.1f), 0));
        }
        world.RunFrames(120, 1.0f / 60);  // two seconds of a running game: the level is at rest
    }
};

Level& TheLevel() {
    static Level level;
    return level;
}

void RaycastLevel(benchmark::State& state, bool autoSync) {
    Level& level = TheLevel();
    PhysicsWorld& physics = PhysicsWorld::Of(level.world);
    physics.autoSyncTransforms = autoSync;
    const uint32_t mask = kAllLayers;  // the same set of boxes as the baseline
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        hits += physics.Raycast(level.origins[i], level.directions[i], hit, 20.0f, mask);
        i = (i + 1) & 1023;
    }
    benchmark::DoNotOptimize(hits);
    physics.autoSyncTransforms = true;
}

void BM_PhysicsRaycast200Boxes(benchmark::State& state) { RaycastLevel(state, true); }
void BM_PhysicsRaycast200BoxesNoAutoSync(benchmark::State& state) { RaycastLevel(state, false); }

// Baseline: every box (the floor too) tested with the exact ray-box test, no broadphase.
void BM_PhysicsRaycast200BoxesBruteForce(benchmark::State& state) {
    Level& level = TheLevel();
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        Vec3 d = glm::normalize(level.directions[i]);
        float best = 20.0f, t;
        Vec3 n;
        bool found = false;
        for (const auto& box : level.boxes)
            if (detail::RayShape(box, level.origins[i], d, best, t, n)) {
                best = t;
                found = true;
            }
        hits += found;
        i = (i + 1) & 1023;
    }
    benchmark::DoNotOptimize(hits);
}

BENCHMARK(BM_PhysicsRaycast200Boxes);
BENCHMARK(BM_PhysicsRaycast200BoxesNoAutoSync);
BENCHMARK(BM_PhysicsRaycast200BoxesBruteForce);

}  // namespace
