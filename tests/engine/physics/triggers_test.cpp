#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// Writes "<own object> enter|exit <other object>" for every trigger hook it receives.
struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& other) override { log->push_back(name() + " enter " + other.name()); }
    void OnTriggerExit(Collider& other) override { log->push_back(name() + " exit " + other.name()); }
};

// Disables its own object's collider on the first enter (a pickup that is used up).
struct UseUp : Component {
    void OnTriggerEnter(Collider&) override { gameObject().GetComponent<Collider>()->SetEnabled(false); }
};

using Log = std::vector<std::string>;

// Holds the log in a base listed before the world's, so the log outlives the world: tearing
// the world down sends the last exit hooks, which still write to it.
struct TriggerLog {
    Log log;
};

class TriggerTest : protected TriggerLog, public PhysicsTest {
protected:

    void Record(SceneObject& o) { o.AddComponent<Recorder>().log = &log; }
    // A trigger zone at the origin.
    SceneObject& Zone(const char* layer = "Default") {
        auto& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, layer, math::kIdentity, true).gameObject();
        Record(zone);
        return zone;
    }
    // A sphere with a body, away from the zone.
    SceneObject& Body(const std::string& name, const char* layer = "Player", bool withBody = true) {
        auto& o = Sphere(name, {10, 0, 0}, 0.5f, layer).gameObject();
        if (withBody) o.AddComponent<Rigidbody>();
        Record(o);
        return o;
    }
    void Step() { world.Tick(0.02f); }
    Log Take() { return std::exchange(log, {}); }
};

TEST_F(TriggerTest, EnterAndExitReachBothSidesOnceEach) {
    Zone();
    auto& body = Body("Hero");
    Step();
    EXPECT_EQ(Take(), Log{});
    body.transform().SetPosition({1.2f, 0, 0});  // touches the zone's side
    Step();
    EXPECT_EQ(Take(), (Log{"Zone enter Hero", "Hero enter Zone"}));
    Step();
    EXPECT_EQ(Take(), Log{});
    body.transform().SetPosition({1.6f, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Log{"Zone exit Hero", "Hero exit Zone"}));
}

// Steps far shorter than the margin the broadphase fattens moving boxes by: the pair is
// proposed well before the shapes touch and kept after they part, so only the exact test may
// decide the step of the enter and of the exit.
TEST_F(TriggerTest, ACreepingBodyEntersAndLeavesAtTheStepItTouchesAndParts) {
    Zone();  // its side at x = 1; the sphere of radius 0.5 touches it from x = 1.5
    auto& body = Body("Hero");
    body.transform().SetPosition({2.0f, 0, 0});
    Step();
    struct Case {
        float x;
        Log expected;
    };
    const Case cases[] = {
        {1.8f, {}},
        {1.6f, {}},
        {1.52f, {}},
        {1.48f, {"Zone enter Hero", "Hero enter Zone"}},
        {1.3f, {}},
        {1.48f, {}},
        {1.52f, {"Zone exit Hero", "Hero exit Zone"}},
        {1.7f, {}},
    };
    for (const Case& c : cases) {
        body.transform().SetPosition({c.x, 0, 0});
        Step();
        EXPECT_EQ(Take(), c.expected) << "at x = " << c.x;
    }
}

TEST_F(TriggerTest, PairsWithoutABodyOrWithoutATriggerStaySilent) {
    Zone();
    auto& plain = Body("Plain", "Player", false);
    plain.transform().SetPosition({0.5f, 0, 0});
    auto& solid = Sphere("Solid", {-0.5f, 0, 0}, 0.5f).gameObject();  // non-trigger overlapping a body
    auto& heavy = Body("Heavy");
    heavy.transform().SetPosition({-0.5f, 5, 0});
    solid.transform().SetPosition({-0.5f, 5, 0});
    Record(solid);
    Step();
    EXPECT_EQ(Take(), Log{});
}

TEST_F(TriggerTest, AnIgnoredLayerPairNeverEntersAndLeavesWhenIgnoredInside) {
    Zone("PlayerTrigger");
    auto& body = Body("Hero", "Player");
    Physics::IgnoreLayerCollision(L("Player"), L("PlayerTrigger"));
    body.transform().SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(Take(), Log{});
    Physics::IgnoreLayerCollision(L("Player"), L("PlayerTrigger"), false);
    Step();
    EXPECT_EQ(Take(), (Log{"Zone enter Hero", "Hero enter Zone"}));
    Physics::IgnoreLayerCollision(L("Player"), L("PlayerTrigger"));
    Step();
    EXPECT_EQ(Take(), (Log{"Zone exit Hero", "Hero exit Zone"}));
}

TEST_F(TriggerTest, LeavingWhileInsideSendsTheExitAtOnce) {
    struct Case {
        const char* what;
        void (*leave)(SceneObject& body);
        Log expected;
    };
    const Case cases[] = {
        {"deactivated", [](SceneObject& b) { b.SetActive(false); }, Log{"Zone exit Hero"}},
        // The body's own components are still active and hear of it too.
        {"collider disabled", [](SceneObject& b) { b.GetComponent<Collider>()->SetEnabled(false); },
         Log{"Zone exit Hero", "Hero exit Zone"}},
        {"destroyed", [](SceneObject& b) { Destroy(b); }, Log{"Zone exit Hero"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World fresh;  // each case in a world of its own
        auto& zone = fresh.CreateObject("Zone").AddComponentWith<BoxCollider>([](BoxCollider& b) {
            b.size = {2, 2, 2};
            b.isTrigger = true;
        });
        zone.gameObject().AddComponent<Recorder>().log = &log;
        auto& hero = fresh.CreateObject("Hero");
        hero.AddComponent<SphereCollider>();
        hero.AddComponent<Rigidbody>();
        hero.AddComponent<Recorder>().log = &log;
        fresh.Tick(0.02f);
        EXPECT_EQ(Take(), (Log{"Zone enter Hero", "Hero enter Zone"}));
        c.leave(hero);
        fresh.Tick(0.0f);  // a destroy takes effect at the end of the frame
        EXPECT_EQ(Take(), c.expected);
        fresh.Tick(0.02f);
        EXPECT_EQ(Take(), Log{});
        EXPECT_EQ(PhysicsWorld::Of(fresh).triggerPairCount(), 0);
    }
}

TEST_F(TriggerTest, APickupUsedUpInItsEnterHookTellsTheOtherSideOnlyOfTheExit) {
    auto& zone = Zone();
    zone.AddComponent<UseUp>();
    auto& body = Body("Hero");
    body.transform().SetPosition({0, 0, 0});
    Step();
    // The zone hears the enter and disables itself before the body is told: the body hears
    // nothing, since it was never told of the enter.
    EXPECT_EQ(Take(), (Log{"Zone enter Hero", "Zone exit Hero"}));
    Step();
    EXPECT_EQ(Take(), Log{});
}

// Pairs whose objects have no component that handles trigger contacts are dropped once the
// base hooks have shown it; a pair with one that does keeps its events, and so does a pair
// whose object gains such a component later.
TEST_F(TriggerTest, PairsNobodyHandlesAreDroppedUntilAHandlerIsAdded) {
    Box("Crowd", {0, 0, 0}, {2, 2, 2}, "Default", math::kIdentity, true);
    auto& walker = Sphere("Walker", {10, 0, 0}, 0.5f, "Player").gameObject();
    walker.AddComponent<Rigidbody>();
    auto visit = [&](float x) {
        walker.transform().SetPosition({x, 0, 0});
        Step();
        return physics().triggerPairCount();
    };
    EXPECT_EQ(visit(0.0f), 1);  // not yet known to be unhandled
    EXPECT_EQ(visit(10.0f), 0);
    EXPECT_EQ(visit(0.0f), 0);  // both hooks were the base ones: no longer tracked
    EXPECT_EQ(visit(10.0f), 0);
    Record(walker);
    EXPECT_EQ(visit(0.0f), 1);
    EXPECT_EQ(Take(), Log{"Walker enter Crowd"});
    EXPECT_EQ(visit(10.0f), 0);
    EXPECT_EQ(Take(), Log{"Walker exit Crowd"});
}

// The same with both objects at rest when the handler comes: the pair was never offered to the
// trigger pass since they touched, and must still begin.
TEST_F(TriggerTest, AHandlerAddedAtRestHearsOfAPairThatBeganUnheard) {
    Box("Crowd", {0, 0, 0}, {2, 2, 2}, "Default", math::kIdentity, true);
    auto& walker = Sphere("Walker", {10, 0, 0}, 0.5f, "Player").gameObject();
    walker.AddComponent<Rigidbody>();
    for (float x : {0.0f, 10.0f, 0.0f, 10.0f, 0.0f}) {  // learns that nobody listens, then touches unheard
        walker.transform().SetPosition({x, 0, 0});
        Step();
    }
    for (int i = 0; i < 4; ++i) Step();
    EXPECT_EQ(physics().triggerPairCount(), 0);
    Record(walker);
    Step();
    EXPECT_EQ(Take(), Log{"Walker enter Crowd"});
    EXPECT_EQ(physics().triggerPairCount(), 1);
}

TEST_F(TriggerTest, SimultaneousEntersComeInRegistrationOrder) {
    Zone();
    auto& b = Body("B");
    auto& a = Body("A");
    a.transform().SetPosition({0.5f, 0, 0});
    b.transform().SetPosition({-0.5f, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Log{"Zone enter B", "B enter Zone", "Zone enter A", "A enter Zone"}));
    a.transform().SetPosition({10, 0, 0});
    b.transform().SetPosition({10, 5, 0});
    Step();
    EXPECT_EQ(Take(), (Log{"Zone exit B", "B exit Zone", "Zone exit A", "A exit Zone"}));
}

TEST_F(TriggerTest, ACapsuleMoverCountsAsABodyButNotAgainstItsOwnChildren) {
    Zone();
    auto& hero = Object("Hero", {10, 0, 0}, "Player");
    hero.AddComponentWith<CapsuleMover>([](CapsuleMover& m) {
        m.radius = 0.3f;
        m.height = 1.0f;
    });
    Record(hero);
    auto& sensor = Object("Sensor", {10, 0, 0}, "PlayerTrigger");
    sensor.transform().SetParent(&hero.transform());
    sensor.AddComponentWith<SphereCollider>([](SphereCollider& s) { s.isTrigger = true; });
    Step();
    EXPECT_EQ(Take(), Log{});
    hero.transform().SetPosition({0, 0, 3});
    Step();
    // The child sensor has no body of its own, so only the mover meets the zone.
    hero.transform().SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Log{"Zone enter Hero", "Hero enter Zone"}));
}

}  // namespace
}  // namespace physics_test
