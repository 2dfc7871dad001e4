// The frame loop: hook order, Start timing, deferred destruction, activation and Ref handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"

using namespace engine;

namespace {

// Drives a World frame by frame and compares the hooks its components receive with the expected
// order. Recorder components append each hook to one shared list through this pointer; the
// FrameLoop fixture owns the list, points the pointer at it before each test and clears the
// pointer afterwards. A test usually builds objects, calls Tick with a chosen frame time and then
// takes the list, which empties it for the next step. The remaining tests look at handles, scenes,
// sibling order or counters instead.
std::vector<std::string>* journal = nullptr;

// Records every hook it receives as "<tag>.<hook>".
class Recorder : public Component {
public:
    explicit Recorder(std::string tag = "r") : tag_(std::move(tag)) {}
    void OnCreate() override { Note("OnCreate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        // Lets a test act in the middle of the update pass. Calling an empty std::function would
        // throw, hence the check.
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }
    std::function<void(Recorder&)> onUpdate;

private:
    void Note(const char* hook) {
        // The pointer is null outside a running test, when there is no list to write to.
        if (journal) journal->push_back(tag_ + "." + hook);
    }
    std::string tag_;
};

class FrameLoop : public ::testing::Test {
protected:
    void SetUp() override { journal = &log; }
    // The log is declared after the world and so is destroyed before it. Clearing the pointer here
    // keeps hooks that run while the world is torn down from writing to a dead list.
    void TearDown() override { journal = nullptr; }
    // Returns the hooks noted since the last call and leaves the log empty, so each expectation
    // covers one step only.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    World world;
    std::vector<std::string> log;
};

TEST_F(FrameLoop, HooksRunInFrameOrderAcrossTwoFrames) {
    world.CreateObject("a").AddComponent<Recorder>();
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnCreate", "r.OnEnable"}));
    // The physics step of this first frame comes before Start has run, so the component gets no
    // FixedUpdate from it; the second frame shows the normal order.
    world.Tick(0.02f);  // exactly one physics step per frame
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}))
        << "no FixedUpdate before Start";
    world.Tick(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(FrameLoop, PhysicsStepsFollowGameTimeAtTheFixedStep) {
    world.CreateObject("a").AddComponent<Recorder>();
    // A frame of zero length gets Start out of the way without using up any physics time.
    world.Tick(0.0f);
    Take();
    world.Tick(0.05f);  // 2.5 steps: two now, the half carried over
    // Takes the log as it counts, so each call sees only the steps of the latest Tick.
    auto fixed = [&] { auto l = Take(); return std::count(l.begin(), l.end(), "r.FixedUpdate"); };
    EXPECT_EQ(fixed(), 2);
    // The 0.01 left over from the last frame plus this 0.01 makes one full step of 0.02.
    world.Tick(0.01f);
    EXPECT_EQ(fixed(), 1);
    world.time().timeScale = 0.0f;
    world.Tick(0.1f);
    EXPECT_EQ(fixed(), 0) << "a paused world runs no physics steps";
}

TEST_F(FrameLoop, ComponentAddedDuringUpdateStartsNextFrame) {
    auto& host = world.CreateObject("host").AddComponent<Recorder>("host");
    bool added = false;
    host.onUpdate = [&](Recorder& self) {
        // Update runs in both frames below; the flag keeps the second one from adding another
        // component.
        if (!added) {
            added = true;
            self.gameObject().AddComponent<Recorder>("late");
        }
    };
    world.Tick(0.0f);
    auto first = Take();
    EXPECT_EQ(std::count(first.begin(), first.end(), "late.Update"), 0);
    EXPECT_EQ(std::count(first.begin(), first.end(), "late.Start"), 0);
    EXPECT_EQ(std::count(first.begin(), first.end(), "late.OnCreate"), 1) << "created at once";
    world.Tick(0.0f);
    auto second = Take();
    auto start = std::find(second.begin(), second.end(), "late.Start");
    auto update = std::find(second.begin(), second.end(), "late.Update");
    ASSERT_NE(start, second.end());
    EXPECT_LT(start, update) << "Start before the first Update";
}

TEST_F(FrameLoop, DestroyDuringTraversalIsDeferredToTheEndOfTheFrame) {
    auto& a = world.CreateObject("a").AddComponent<Recorder>("a");
    auto& b = world.CreateObject("b").AddComponent<Recorder>("b");
    Ref<Recorder> refB = &b;
    // The object a was created first and updates first, so b is marked before its own turn. There
    // is just one Tick, so the captured b is not used once it is gone.
    a.onUpdate = [&](Recorder&) { Destroy(b.gameObject()); };
    world.Tick(0.0f);
    auto l = Take();
    EXPECT_EQ(std::count(l.begin(), l.end(), "b.Update"), 0) << "a dying object gets no more updates";
    EXPECT_EQ(l.back(), "b.OnDestroy") << "destroyed at the end of the frame";
    EXPECT_FALSE(refB);
    EXPECT_EQ(world.objectCount(), 1u);
}

TEST_F(FrameLoop, RefReadsEmptyOnlyAfterTheFrameEnds) {
    SceneObject& parent = world.CreateObject("parent");
    SceneObject& child = world.CreateObject("child");
    child.transform().SetParent(&parent.transform());
    auto& comp = child.AddComponent<Recorder>();
    Ref<SceneObject> refParent = &parent, refChild = &child;
    Ref<Recorder> refComp = &comp;
    // Called between frames: the child is marked at once along with its parent, but both stay in
    // memory until the next Tick ends.
    Destroy(parent);
    EXPECT_TRUE(refChild) << "still there until the end of the frame";
    EXPECT_TRUE(child.IsDestroying());
    world.Tick(0.0f);
    EXPECT_FALSE(refParent);
    EXPECT_FALSE(refChild) << "children go with their parent";
    EXPECT_FALSE(refComp);
}

TEST_F(FrameLoop, DeactivationDisablesTheHierarchyAndStopsUpdates) {
    SceneObject& parent = world.CreateObject("parent");
    SceneObject& child = world.CreateObject("child");
    child.transform().SetParent(&parent.transform());
    child.AddComponent<Recorder>();
    world.Tick(0.0f);
    Take();
    parent.SetActive(false);
    // The hook arrives during SetActive itself, with no Tick in between.
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnDisable"}));
    EXPECT_FALSE(child.activeInHierarchy());
    // The child keeps its own flag; only the state it inherits has changed, which is why waking
    // the parent is enough to bring it back.
    EXPECT_TRUE(child.activeSelf());
    world.Tick(0.0f);
    EXPECT_TRUE(Take().empty());
    parent.SetActive(true);
    // OnCreate is not repeated: it belongs to the first activation.
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnEnable"}));
}

TEST_F(FrameLoop, ComponentOnInactiveObjectIsCreatedWhenFirstActivated) {
    SceneObject& o = world.CreateObject("o");
    o.SetActive(false);
    o.AddComponent<Recorder>();
    // A whole frame passes without a single hook, since the object has not been active since the
    // component was added.
    world.Tick(0.0f);
    EXPECT_TRUE(Take().empty());
    o.SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnCreate", "r.OnEnable"}));
    world.Tick(0.0f);
    EXPECT_EQ(Take().front(), "r.Start");
}

TEST_F(FrameLoop, DisabledComponentIsSkippedButFindableWhenAsked) {
    auto& r = world.CreateObject("o").AddComponent<Recorder>();
    // Disabled before its first frame, so Start and Update do not come; OnCreate and OnEnable had
    // already run when it was added.
    r.SetEnabled(false);
    world.Tick(0.0f);
    auto l = Take();
    EXPECT_EQ(l, (std::vector<std::string>{"r.OnCreate", "r.OnEnable", "r.OnDisable"}));
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
    // Passing true includes disabled components in the search.
    EXPECT_EQ(world.FindObjectOfType<Recorder>(true), &r);
}

TEST_F(FrameLoop, TemplateBuildsTheWholeHierarchyBeforeAnyOnCreate) {
    struct CountsChildren : Component {
        // Starts at -1 so that an OnCreate that did not run differs from one that saw no children.
        int seen = -1;
        void OnCreate() override { seen = transform().childCount(); }
    };
    Template t("Level", [](SceneObject& root) {
        root.AddComponent<CountsChildren>();
        for (int i = 0; i < 3; ++i) {
            SceneObject& c = root.world().CreateObject("point");
            // With false the point keeps its local position, zero, instead of its place in the
            // world, so it ends up where the root is, at (0, 0, 40).
            c.transform().SetParent(&root.transform(), false);
        }
    });
    SceneObject& level = t.Instantiate(world, {0, 0, 40});
    EXPECT_EQ(level.name(), "Level");
    EXPECT_EQ(level.GetComponent<CountsChildren>()->seen, 3);
    EXPECT_EQ(level.transform().GetChild(2).position(), Vec3(0, 0, 40));
}

TEST_F(FrameLoop, UnloadedSceneLosesItsObjectsButNotTheSurvivors) {
    Scene& extra = world.CreateScene("Extra");
    // New objects go into the active scene, so both objects below belong to Extra.
    world.SetActiveScene(extra);
    SceneObject& stays = world.CreateObject("stays");
    SceneObject& goes = world.CreateObject("goes");
    world.MarkSurvivesSceneChanges(stays);
    Ref<SceneObject> refStays = &stays, refGoes = &goes;
    world.UnloadScene(extra);
    // The unloaded objects are gone once this frame ends, so the handles are checked after it.
    world.Tick(0.0f);
    EXPECT_TRUE(refStays);
    EXPECT_FALSE(refGoes);
    EXPECT_EQ(world.FindScene("Extra"), nullptr);
    // The survivor has been moved to the persistent scene, as its own no longer exists.
    EXPECT_EQ(&stays.scene(), &world.persistentScene());
}

}  // namespace

namespace {

TEST(Hierarchy, SiblingIndexReordersChildrenAndClamps) {
    World world;
    SceneObject& parent = world.CreateObject("p");
    std::vector<SceneObject*> kids;
    for (const char* n : {"a", "b", "c"}) {
        kids.push_back(&world.CreateObject(n));
        kids.back()->transform().SetParent(&parent.transform());
    }
    // From a, b, c this gives c, a, b; moving a to the end then gives c, b, a.
    kids[2]->transform().SetSiblingIndex(0);
    kids[0]->transform().SetAsLastSibling();
    std::string order;
    for (Transform* t : parent.transform().children()) order += t->gameObject().name();
    EXPECT_EQ(order, "cba");
    EXPECT_EQ(kids[0]->transform().GetSiblingIndex(), 2);
}

}  // namespace

// A component whose Update (or LateUpdate, FixedUpdate) is the base one leaves that list, and
// so does every other component of its exact type; a type deriving from it with hooks of its
// own keeps them, also when its components are created later or first inactive.
TEST_F(FrameLoop, TypesWithoutAHookLeaveItsListWhileTheirSubtypesKeepTheirs) {
    struct Plain : Component {};
    // Derives from the type without hooks, so the test fails if dropping Plain from the lists also
    // dropped its subtypes.
    struct Counting : Plain {
        int updates = 0, lateUpdates = 0, fixedUpdates = 0;
        void Update() override { ++updates; }
        void LateUpdate() override { ++lateUpdates; }
        void FixedUpdate() override { ++fixedUpdates; }
    };
    world.CreateObject("plain").AddComponent<Plain>();
    auto& before = world.CreateObject("before").AddComponent<Counting>();
    world.Tick(0.02f);
    world.Tick(0.02f);  // Plain is known to have no hooks now
    world.CreateObject("later").AddComponent<Plain>();  // kept off the lists from the start
    auto& after = world.CreateObject("after").AddComponent<Counting>();
    SceneObject& late = world.CreateObject("late");
    // Inactive before the component is added, so its first activation comes only after the third
    // frame.
    late.SetActive(false);
    auto& woken = late.AddComponent<Counting>();
    world.Tick(0.02f);
    late.SetActive(true);
    world.Tick(0.02f);
    world.Tick(0.02f);
    // Five frames of 0.02, each one physics step long. This component sees all five updates but
    // misses the first physics step, which leaves four.
    EXPECT_EQ(before.updates, 5);
    EXPECT_EQ(before.lateUpdates, 5);
    EXPECT_EQ(before.fixedUpdates, 4) << "no FixedUpdate before Start";
    // Created after the second frame, so it sees frames three to five.
    EXPECT_EQ(after.updates, 3);
    EXPECT_EQ(after.lateUpdates, 3);
    EXPECT_EQ(woken.updates, 2) << "a component of a type with hooks, first inactive";
    // Active for the last two frames only; the first of them goes to Start, which leaves one
    // physics step.
    EXPECT_EQ(woken.fixedUpdates, 1);
}
