// The usage examples in the top comments of engine/core's and engine/sequence's headers, as
// code that runs: an example that no longer compiles or no longer does what its comment says
// fails here. The game types the examples name (Hider, DoorController, ...) are small
// stand-ins.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/core.h"
#include "engine/sequence/Sequence.h"

using namespace engine;

namespace {

// Runs short usage examples of the engine core against a real World and checks what each one
// promises. Small components with a flag, a number or a string make the effect of a call visible.
// The tests build objects, let frames pass with Tick or RunFrames, and then look at the components
// or at Ref handles, since destruction and timed sequences take effect only as frames run.
struct Spinner : Component {
    // Scaling by the frame time makes the speed independent of the frame rate: at 60 frames a
    // second each frame turns 1.5, and 60 frames make 90.
    void Update() override { transform().Rotate({0, 90 * world().time().deltaTime, 0}); }
};

struct Hider : Component {
    bool escaped = false;
    void Escape() { escaped = true; }
};

// Stands in for engine::physics::BoxCollider, which engine_core does not link.
struct BoxCollider : Component {};

// The default of 1 differs from the 2 a test sets, so the test can tell that its setup function
// ran.
struct DoorController : Component {
    float speed = 1;
};

struct CoinController : Component {};

// Passes itself as the template argument, so the base can create and return the right type.
struct Manager : SingletonComponent<Manager> {};

// Sequence.h's example, as a component of its own.
struct Countdown : Component {
    std::string shown;
    bool ready_ = false;
    bool flashed = false;
    SequenceHandle handle_;

    void Show(int i) { shown += std::to_string(i); }
    // A sequence of its own that Count waits for; it sets the flag only after one more frame.
    Sequence Flash() {
        co_await NextFrame();
        flashed = true;
    }
    Sequence Count() {
        // Shows the number before it waits, so 3 appears as soon as the sequence is started.
        for (int i = 3; i > 0; --i) { Show(i); co_await Wait(1.0f); }
        // The condition reads a member through this, so the component has to live as long as the
        // sequence waits.
        co_await WaitUntil([this] { return ready_; });
        co_await Flash();
    }
};

}  // namespace

TEST(CoreHeaderExamples, CoreUmbrella) {
    engine::World world({.seed = 7});
    auto& hero = world.CreateObject("Hero");
    hero.AddComponent<Spinner>();
    for (int i = 0; i < 60; ++i) world.Tick(1.0f / 60);
    EXPECT_NE(hero.transform().rotation(), Quat(1, 0, 0, 0)) << "the spinner turned the hero";
    Ref<SceneObject> ref = &hero;
    // Only marks the object; the Tick after it is what empties the handle.
    engine::Destroy(hero);
    world.Tick(1.0f / 60);
    EXPECT_FALSE(ref) << "gone at the end of the next frame";
}

TEST(CoreHeaderExamples, LogRef) {
    // Declared before the log calls so that it is there to catch them.
    LogCapture log;
    const std::string name = "Door", state = "Ajar";
    Log::Info("Fetch completed successfully!");
    Log::Warn("{}: unknown state {}", name, state);
    EXPECT_TRUE(log.Contains("Door: unknown state Ajar"));

    World world;
    Hider* hider = &world.CreateObject("Hider").AddComponent<Hider>();
    Ref<Hider> target = hider;
    if (target) target->Escape();
    // Read through the plain pointer, to show that the handle reached the same object.
    EXPECT_TRUE(hider->escaped);
    Destroy(hider->gameObject());
    world.Tick(1.0f / 60);
    // After the Tick only the handle may be used: the plain pointer no longer leads to a live
    // component.
    EXPECT_FALSE(target) << "empty after the hider's object is destroyed";
}

TEST(CoreHeaderExamples, SceneObjectTemplateSingleton) {
    World world;
    SceneObject& door = world.CreateObject("Door");
    auto& box = door.AddComponent<BoxCollider>();
    // The function sets up the new component, and the call returns a reference to it.
    auto& ctl = door.AddComponentWith<DoorController>([](DoorController& d) { d.speed = 2; });
    EXPECT_EQ(door.GetComponent<BoxCollider>(), &box);
    EXPECT_EQ(ctl.speed, 2);

    Template coin("Coin", [](SceneObject& root) { root.AddComponent<CoinController>(); });
    SceneObject& c = coin.Instantiate(world, {1, 0, 2});
    EXPECT_NE(c.GetComponent<CoinController>(), nullptr);
    EXPECT_EQ(c.transform().position(), Vec3(1, 0, 2));

    // Has to come before Instance, because that call creates the manager when there is none.
    EXPECT_FALSE(Manager::IsInstanceExisting());
    Manager& m = Manager::Instance();
    EXPECT_TRUE(Manager::IsInstanceExisting());
    EXPECT_EQ(m.gameObject().name(), "Manager") << "created on an empty object named after T";
}

TEST(CoreHeaderExamples, Sequence) {
    World world;
    auto& countdown = world.CreateObject("Countdown").AddComponent<Countdown>();
    // The handle is kept so that the sequence can be stopped later.
    countdown.handle_ = countdown.StartSequence(countdown.Count());
    EXPECT_EQ(countdown.shown, "3") << "runs at once up to the first wait";
    // 200 frames are about 3.3 seconds, enough for the three waits of one second. After that the
    // sequence stays at WaitUntil.
    world.RunFrames(200, 1.0f / 60);
    EXPECT_EQ(countdown.shown, "321");
    EXPECT_FALSE(countdown.flashed) << "waits until ready_";
    countdown.ready_ = true;
    // A few frames are needed: one to notice the flag and another for the NextFrame inside Flash.
    world.RunFrames(3, 1.0f / 60);
    EXPECT_TRUE(countdown.flashed);
    countdown.StopSequence(countdown.handle_);
    // Stopping the same handle twice, and then stopping everything, must be accepted. Nothing is
    // checked afterwards; the calls only have to return.
    countdown.StopSequence(countdown.handle_);
    countdown.StopAllSequences();
}
