// Frame cost of posing a crowd, headless: N characters with the game's animator, body and
// poses (a third running, a seventh caught, the rest idle at spread-out times, a few
// starting or stopping to run every frame) and nothing else in the world. One iteration =
// one 1/60 s frame: the animators advance, then every body and face is posed.
//   BM_PoseCrowd/characters:N
// The cost per character should not grow with N (the crowd's bodies outgrow the caches at
// a few thousand).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "look/CharacterBody.h"
#include "look/CharacterControllers.h"
#include "look/CharacterPoses.h"

namespace {

void BM_PoseCrowd(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    std::vector<engine::anim::Animator*> animators;
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& c = world.CreateObject("Hider");
        c.transform().SetLocalPosition({static_cast<float>(i % 64), 0.0f, static_cast<float>(i / 64)});
        auto& animator = c.AddComponent<engine::anim::Animator>();
        animator.SetController(look::CharacterAnimatorController());
        look::BuildCharacterBody(c, {.parts = {"ears"}});
        look::AddCharacterPose(c);
        if (i % 7 == 0) animator.Play("Caught", 0, 0.01f * static_cast<float>(i % 100));
        else animator.Play("Idle", 0, 0.137f * static_cast<float>(i % 29));
        if (i % 3 == 0) animator.SetBool("move", true);
        animators.push_back(&animator);
    }
    world.Tick(1.0f / 60.0f);
    int frame = 0;
    for (auto _ : state) {
        for (int i = frame % 240; i < count; i += 240) animators[i]->SetBool("move", !animators[i]->GetBool("move"));
        world.Tick(1.0f / 60.0f);
        ++frame;
    }
    state.counters["characters"] = count;
}
BENCHMARK(BM_PoseCrowd)->ArgName("characters")->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
