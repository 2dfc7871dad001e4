// The same seed and inputs give the same simulation, frame by frame.
#include <gtest/gtest.h>

#include "engine/core/core.h"

using namespace engine;

namespace {

// Wanders randomly, sometimes spawns a sibling or removes itself, and waits in sequences.
class Wanderer : public Component {
public:
    void Start() override { StartSequence(Pause()); }
    void Update() override {
        // All wanderers share the world's one generator, in Update and in Pause. A change in the
        // order of updates or resumed sequences therefore shifts every later draw and shows up in
        // the state hash.
        Random& r = world().random();
        float h = r.Range(0.0f, 360.0f);
        transform().SetRotation(math::FromHeading(h));
        transform().Translate(transform().forward() * r.Range(0.0f, 2.0f) * world().time().deltaTime);
        // The draw comes before the count check, so it is made even when the world is full. The
        // cap keeps spawning from running away.
        if (r.value() < 0.01f && world().objectCount() < 60)
            world().CreateObject("child").AddComponent<Wanderer>();
        if (r.value() < 0.004f) Destroy(gameObject());
    }
    Sequence Pause() {
        for (;;) {
            co_await Wait(world().random().Range(0.1f, 0.5f));
            transform().SetLocalScale(Vec3(world().random().Range(0.5f, 1.5f)));
        }
    }
};

// Simulates 600 frames of 1/60 s, about ten seconds. The hash is stored after each Tick only when
// perFrame is given.
uint64_t RunOnce(uint64_t seed, std::vector<uint64_t>* perFrame = nullptr) {
    World world({.seed = seed});
    for (int i = 0; i < 20; ++i) world.CreateObject("w").AddComponent<Wanderer>();
    for (int f = 0; f < 600; ++f) {
        world.Tick(1.0f / 60);
        if (perFrame) perFrame->push_back(world.StateHash());
    }
    return world.StateHash();
}

TEST(Determinism, TwoRunsWithTheSameSeedGiveTheSameStateHashEveryFrame) {
    std::vector<uint64_t> a, b;
    RunOnce(3, &a);
    RunOnce(3, &b);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "diverged at frame " << i;
}

TEST(Determinism, AnotherSeedGivesAnotherRun) { EXPECT_NE(RunOnce(3), RunOnce(4)); }

}  // namespace
