// The Animator: plays, cross-fades, parameter and exit-time transitions, state behaviours,
// hashes, and what happens with names it does not know.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/core/core.h"

using namespace engine;
using namespace engine::anim;

namespace {

// Writes "<tag>.enter", "<tag>.exit" to a journal; optionally holds the graph still on entry
// the way the second loop's behaviour nodes do.
struct Journal : StateBehaviour {
    // The journal is a borrowed pointer: several behaviours append to the same vector, so the
    // order of its entries is the order of the callbacks across states.
    Journal(std::string name, std::vector<std::string>* journal, bool hold)
        : tag(std::move(name)), out(journal), holdOnEnter(hold) {}
    // Keeps the hash and layer of the latest entry only, so a second entry overwrites the first,
    // while the shared journal keeps both.
    void OnStateEnter(Animator& a, const AnimatorStateInfo& info, int layer) override {
        out->push_back(tag + ".enter");
        enteredHash = info.fullPathHash;
        enteredLayer = layer;
        // Stopping the animator from inside the entry callback keeps the new state from reaching
        // its own exit time until the test raises the speed again.
        if (holdOnEnter) a.speed = 0.0f;
    }
    void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { out->push_back(tag + ".exit"); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override { ++updates; }
    std::string tag;
    std::vector<std::string>* out;
    bool holdOnEnter;
    int enteredHash = 0, enteredLayer = -1, updates = 0;
};

// Captures by value, so the factory keeps its own copy of the tag after this call returns. Each
// call of the factory makes a separate Journal, yet all of them write to the one vector behind the
// copied pointer.
StateBehaviourFactory Journaled(std::string tag, std::vector<std::string>* out, bool hold = false) {
    return [=] { return std::make_unique<Journal>(tag, out, hold); };
}

// A transition with no conditions, fired by play time alone. The exit time counts in lengths of
// the state: 1.0 means after one full play, and a duration of 0 switches without a blend.
TransitionDef ExitTo(std::string dest, float exitTime = 1.0f, float duration = 0.0f) {
    TransitionDef t;
    t.destination = std::move(dest);
    t.hasExitTime = true;
    t.exitTime = exitTime;
    t.duration = duration;
    return t;
}

// The opposite of ExitTo: with the exit time off, the flag alone decides, so the transition can
// start at any point of the state. A true `value` asks for the flag to be set (If), a false one
// for it to be clear (IfNot).
TransitionDef When(std::string destination, std::string flag, bool value, float duration = 0.15f) {
    return {std::move(destination), {{std::move(flag), value ? ConditionMode::If : ConditionMode::IfNot, 0.0f}},
            false, 1.0f, duration, false, 0.0f};
}

// A controller shaped like a character's: "Idle" (default, 2 s loop) and "Run" (0.5 s) by
// the bool "move", "Caught" (1 s, left only by Play or CrossFade), "Win" (0.8 s) from any
// state while "win".
std::shared_ptr<const AnimatorController> CharacterShapedController() {
    // Built on the first call and then shared by every animator that asks for it. That works
    // because the controller is const and holds only the definition; the playing state and the
    // parameters belong to each animator.
    static const auto controller = [] {
        AnimatorControllerDef def;
        def.name = "Figure";
        def.parameters = {{"move", ParameterType::Bool}, {"win", ParameterType::Bool}};
        LayerDef base;
        base.defaultState = "Idle";
        // The fields are positional: name, length in seconds, loop, a factor of 1, transitions,
        // behaviour factories. Tests derive their normalised times from these lengths, so changing
        // one changes their expected numbers.
        base.states = {
            {"Idle", 2.0f, true, 1.0f, {When("Run", "move", true)}, {}},
            {"Run", 0.5f, true, 1.0f, {When("Idle", "move", false)}, {}},
            {"Caught", 1.0f, true, 1.0f, {}, {}},
            {"Win", 0.8f, true, 1.0f, {When("Idle", "win", false)}, {}},
        };
        // Holds in whatever state is playing, including Win itself, for as long as "win" is set.
        // Win's own way out needs the flag cleared, so the two never apply together.
        base.anyStateTransitions = {When("Win", "win", true, 0.1f)};
        def.layers.push_back(std::move(base));
        return AnimatorController::Create(def);
    }();
    return controller;
}

// Gives each test a new world and an empty journal. Tests drive an animator either directly with
// Update(seconds), where Update(0) applies pending changes without moving time, or through
// world.Tick, which goes by way of the animation system and takes enabled state and speed into
// account.
class AnimatorTest : public ::testing::Test {
protected:
    // For tests that need a graph of their own; the definition goes through Create, which also
    // checks it.
    Animator& Make(const AnimatorControllerDef& def) {
        auto& a = world.CreateObject("Hider").AddComponent<Animator>();
        a.SetController(AnimatorController::Create(def));
        return a;
    }
    Animator& MakeCharacter() {
        auto& a = world.CreateObject("Hider").AddComponent<Animator>();
        a.SetController(CharacterShapedController());
        return a;
    }
    // During a blend this is still the source state; the destination shows up here only once the
    // blend has ended.
    static int Current(const Animator& a, int layer = 0) { return a.GetCurrentAnimatorStateInfo(layer).shortNameHash; }

    World world;
    std::vector<std::string> journal;
};

TEST(StringToHashTest, IsThirtyTwoBitFnv1aOfTheName) {
    EXPECT_EQ(StringToHash(""), static_cast<int>(2166136261u));
    // One FNV-1a step: the 32-bit offset basis is XORed with 0x61 and multiplied by the prime
    // 16777619, keeping the low 32 bits. The cast is needed because hashes are plain ints, so this
    // one is negative.
    EXPECT_EQ(StringToHash("a"), static_cast<int>(0xe40c292cu));
    EXPECT_NE(StringToHash("Idle"), StringToHash("idle"));
    // Checked by the compiler, so it also proves that both functions can be used in constant
    // expressions.
    static_assert(StringToHash("Run") == Animator::StringToHash("Run"));
}

TEST_F(AnimatorTest, ThePlayingStateReportsItsFullPathAndShortNameHashes) {
    Animator& a = MakeCharacter();
    // Advances no time but brings the animator into its default state, so that there is a state to
    // report.
    a.Update(0);
    AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.fullPathHash, StringToHash("Base Layer.Idle"));
    EXPECT_EQ(info.shortNameHash, StringToHash("Idle"));
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_TRUE(info.IsName("Base Layer.Idle"));
    EXPECT_FALSE(info.IsName("idle"));
    EXPECT_FLOAT_EQ(info.length, 2.0f);
    EXPECT_TRUE(info.loop);
}

TEST_F(AnimatorTest, PlayByFullPathHashOnAnotherAnimatorReproducesTheState) {
    Animator& oldSkin = MakeCharacter();
    oldSkin.Play("Caught");
    oldSkin.Update(0);
    // The hash is made from the layer and state names, not from anything of this animator, which
    // is why it can be handed to another one.
    int path = oldSkin.GetCurrentAnimatorStateInfo(0).fullPathHash;

    Animator& newSkin = MakeCharacter();
    newSkin.Play(path, 0);
    newSkin.Update(0);
    EXPECT_EQ(newSkin.GetCurrentAnimatorStateInfo(0).fullPathHash, StringToHash("Base Layer.Caught"));
}

TEST_F(AnimatorTest, PlayIsAppliedAtTheNextUpdateAndKeepsOrRestartsTime) {
    Animator& a = MakeCharacter();
    a.Update(0.5f);  // Idle is 2 s long
    a.Play("Caught");
    EXPECT_EQ(Current(a), StringToHash("Idle")) << "pending until the next update";
    a.Update(0);
    EXPECT_EQ(Current(a), StringToHash("Caught"));
    a.Update(0.5f);
    // Caught is 1 s long and has played 0.5 s, so its normalised time is 0.5. Play without a time
    // must leave that alone.
    a.Play("Caught");  // already playing: continues
    a.Update(0);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    // The third argument is a normalised start time; giving one, even for the state already
    // playing, moves the state there.
    a.Play("Caught", 0, 0.0f);  // explicit time restarts it
    a.Update(0);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, CrossFadeBlendsOverAFractionOfTheCurrentStateThenSwitches) {
    Animator& a = MakeCharacter();
    a.Play("Caught");  // 1 s long
    a.Update(0);
    // The duration is a fraction of the source state's length: 0.25 of Caught's 1 s is a blend of
    // 0.25 s. The following Update(0) starts it without using any of it up.
    a.CrossFade("Idle", 0.25f);
    a.Update(0);
    ASSERT_TRUE(a.IsInTransition(0));
    EXPECT_EQ(Current(a), StringToHash("Caught")) << "the source stays current while blending";
    EXPECT_EQ(a.GetNextAnimatorStateInfo(0).shortNameHash, StringToHash("Idle"));
    // Half of the 0.25 s blend, hence a progress of 0.5; the second such step completes it.
    a.Update(0.125f);
    EXPECT_NEAR(a.GetAnimatorTransitionInfo(0).normalizedTime, 0.5f, 1e-5f);
    a.Update(0.125f);
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_EQ(Current(a), StringToHash("Idle"));
    // Idle ran for the 0.25 s of the blend and is 2 s long, so it takes over at 0.125 rather than
    // at 0.
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f / 2.0f, 1e-5f)
        << "the destination advanced during the blend";
}

TEST_F(AnimatorTest, CrossFadeToTheStateAlreadyPlayingChangesNothing) {
    Animator& a = MakeCharacter();
    a.Update(0.4f);
    a.CrossFade("Idle", 0.25f);
    a.Update(0);
    EXPECT_FALSE(a.IsInTransition(0));
    // 0.4 s of Idle's 2 s is 0.2; a restart or a blend into itself would have shown as 0 or as a
    // transition.
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f);
}

TEST_F(AnimatorTest, AnyStateTransitionDoesNotRestartTheStateItLeadsTo) {
    Animator& a = MakeCharacter();
    a.SetBool("win", true);
    a.Update(0);
    // Long enough to finish the 0.1 blend, so Win is the current state and not merely the next
    // one.
    a.Update(1.0f);
    ASSERT_EQ(Current(a), StringToHash("Win"));
    float t = a.GetCurrentAnimatorStateInfo(0).normalizedTime;
    // "win" is still set, so the any-state condition holds in this update too. Time must simply go
    // on, by 0.08 s of Win's 0.8 s, a tenth of its length.
    a.Update(0.08f);
    EXPECT_GT(a.GetCurrentAnimatorStateInfo(0).normalizedTime, t);
    EXPECT_FALSE(a.IsInTransition(0));
}

TEST_F(AnimatorTest, TriggersAreConsumedByTheTransitionThatTestsThem) {
    AnimatorControllerDef def;
    def.parameters = {{"jump", ParameterType::Trigger}};
    // Both transitions test the same trigger and have no duration, so a trigger left set after A
    // to B would send the graph straight back to A at the second update.
    TransitionDef go{"B", {{"jump", ConditionMode::If, 0}}, false, 1, 0, false, 0};
    TransitionDef back{"A", {{"jump", ConditionMode::If, 0}}, false, 1, 0, false, 0};
    def.layers = {{"Base Layer", "", 1, {{"A", 1, true, 1, {go}, {}}, {"B", 1, true, 1, {back}, {}}}, {}}};
    Animator& a = Make(def);
    a.SetTrigger("jump");
    a.Update(0);
    EXPECT_EQ(Current(a), StringToHash("B"));
    a.Update(0);
    EXPECT_EQ(Current(a), StringToHash("B")) << "the trigger was used up going to B";
}

TEST_F(AnimatorTest, ExitTimeTransitionAtSpeedTenThousandFiresWithinOneFrame) {
    AnimatorControllerDef def;
    def.layers = {{"Graph", "", 1,
                   {{"A", 1.0f, false, 1, {ExitTo("B", 1.0f, 0.1f)}, {Journaled("A", &journal)}},
                    {"B", 1.0f, false, 1, {ExitTo("A")}, {Journaled("B", &journal)}}},
                   {}}};
    Animator& a = Make(def);
    // Set before the first tick: A is entered, but no time passes in it however many frames run.
    a.speed = 0.0f;
    world.Tick(1.0f / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.enter"}));
    world.Tick(1.0f / 60);
    EXPECT_EQ(Current(a), StringToHash("A")) << "speed 0 holds the state";

    // One frame now covers 10000 / 60, about 167 s, far beyond both 1 s states. Still only one
    // transition may start in it: B is entered and does not go on to A.
    a.speed = 10000.0f;
    world.Tick(1.0f / 60);
    // No "A.exit" yet: entry is reported when a blend starts, exit when it ends, and the blend of
    // 0.1 has only just begun.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.enter", "B.enter"}));
    // The behaviours come in the order of the states in the definition, so index 1 belongs to B.
    auto* b = a.GetBehaviours<Journal>()[1];
    EXPECT_EQ(b->enteredHash, StringToHash("Graph.B"));
    EXPECT_EQ(b->enteredLayer, 0);
}

TEST_F(AnimatorTest, BehavioursThatHoldTheGraphAdvanceItOneStateAtATime) {
    // The second loop's protocol: a state's behaviour sets speed 0 on entry; setting speed to
    // 10000 makes the graph move on to exactly the next state in the next update.
    AnimatorControllerDef def;
    def.layers = {{"Graph", "", 1,
                   {{"Walk", 1.0f, false, 1, {ExitTo("Turn", 1.0f, 0.25f)}, {Journaled("Walk", &journal, true)}},
                    {"Turn", 1.0f, false, 1, {ExitTo("Wait", 1.0f, 0.25f)}, {Journaled("Turn", &journal, true)}},
                    {"Wait", 1.0f, false, 1, {ExitTo("Walk", 1.0f, 0.25f)}, {Journaled("Wait", &journal, true)}}},
                   {}}};
    Animator& a = Make(def);
    world.Tick(1.0f / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"Walk.enter"}));
    // Each pass first checks that the graph stands still at speed 0, then releases it for one
    // step. The entry behaviour of the state reached sets the speed back to 0 within that same
    // update, which is what stops the graph from running on.
    for (std::string next : {"Turn", "Wait", "Walk"}) {
        size_t before = journal.size();
        world.Tick(1.0f / 60);
        EXPECT_EQ(journal.size(), before) << "held while the behaviour works";
        a.speed = 10000.0f;  // the behaviour is done
        world.Tick(1.0f / 60);
        EXPECT_EQ(journal.back(), next + ".enter");
        EXPECT_EQ(a.speed, 0.0f);
    }
    // A blend that started at an entry ends with the next step, when the source exits.
    EXPECT_EQ(journal, (std::vector<std::string>{"Walk.enter", "Turn.enter", "Walk.exit", "Wait.enter", "Turn.exit",
                                                 "Walk.enter"}));
}

TEST_F(AnimatorTest, RebindReturnsToTheDefaultStateAndTellsItsEntryAgain) {
    AnimatorControllerDef def;
    def.parameters = {{"go", ParameterType::Bool}};
    TransitionDef go{"B", {{"go", ConditionMode::If, 0}}, false, 1, 0, false, 0};
    def.layers = {{"Base Layer", "", 1, {{"A", 1, true, 1, {go}, {Journaled("A", &journal)}}, {"B", 1, true, 1, {}, {}}}, {}}};
    Animator& a = Make(def);
    a.SetBool("go", true);
    a.Update(0);
    ASSERT_EQ(Current(a), StringToHash("B"));
    // Rebind clears the parameters as well as the state. Were "go" still set, the next update
    // would lead from A to B again and the check for A would fail.
    a.Rebind();
    EXPECT_FALSE(a.GetBool("go"));
    a.Update(0);
    EXPECT_EQ(Current(a), StringToHash("A"));
    // The single exit belongs to the earlier move to B; the second entry is the one that follows
    // Rebind.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.enter", "A.exit", "A.enter"}));
}

TEST_F(AnimatorTest, UnknownStateIsLoggedOnceAndTheCurrentStateKept) {
    Animator& a = MakeCharacter();
    a.Play("Run");
    a.Update(0);
    // Starts after Run is playing, so it holds only what the unknown names cause.
    LogCapture log;
    a.Play("Dance");
    // Shares the once-per-name record with Play, so a second way of asking for "Dance" adds no
    // line.
    a.CrossFade("Dance", 0.25f);
    a.Update(0);
    EXPECT_EQ(Current(a), StringToHash("Run"));
    EXPECT_EQ(log.Count("Dance"), 1) << "logged once per name";
    // No update follows: the name is looked up and reported at the call itself, not when the
    // request would be applied.
    a.Play("Jump");
    EXPECT_EQ(log.Count("Jump"), 1);
}

TEST_F(AnimatorTest, UnknownParameterIsLoggedOnceAndIgnored) {
    Animator& a = MakeCharacter();
    LogCapture log;
    a.SetBool("fly", true);
    a.SetBool("fly", true);
    EXPECT_FALSE(a.GetBool("fly"));
    // A setter of the wrong type must not convert: "move" stays false and the log names its real
    // type.
    a.SetFloat("move", 1.0f);  // a bool, not a float
    EXPECT_FALSE(a.GetBool("move"));
    EXPECT_EQ(log.Count("'fly'"), 1);
    EXPECT_EQ(log.Count("'move' is a bool"), 1);
}

TEST_F(AnimatorTest, ControllerMistakesAreLoggedAndDropped) {
    // Has to exist before Create, because the definition is checked, and its mistakes logged,
    // there.
    LogCapture log;
    AnimatorControllerDef def;
    def.name = "Broken";
    // Three mistakes at once: a default state that does not exist, a length of 0 and a transition
    // to a missing state. Create still returns a usable controller, without the transition and
    // with the length set to 1 s.
    def.layers = {{"Base Layer", "Nowhere", 1, {{"A", 0.0f, true, 1, {ExitTo("Missing")}, {}}}, {}}};
    auto c = AnimatorController::Create(def);
    EXPECT_TRUE(c->layers()[0].states[0].transitions.empty());
    EXPECT_FLOAT_EQ(c->layers()[0].states[0].length, 1.0f);
    EXPECT_TRUE(log.Contains("unknown state 'Missing'"));
    EXPECT_TRUE(log.Contains("default state 'Nowhere'"));
}

TEST_F(AnimatorTest, PlayOnLayerMinusOneFindsTheFirstLayerWithTheState) {
    AnimatorControllerDef def;
    // "Idle" is in both layers on purpose, so only the full path can tell them apart.
    def.layers = {{"Base Layer", "", 1, {{"Idle", 1, true, 1, {}, {}}}, {}},
                  {"Upper", "", 1, {{"Wave", 1, true, 1, {}, {}}, {"Idle", 1, true, 1, {}, {}}}, {}}};
    Animator& a = Make(def);
    a.Play("Upper.Idle");
    a.Update(0);
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo(1).fullPathHash, StringToHash("Upper.Idle"));
    // HasState looks in the one layer given, here by the hash of the short name.
    EXPECT_TRUE(a.HasState(1, StringToHash("Wave")));
    EXPECT_FALSE(a.HasState(0, StringToHash("Wave")));
    EXPECT_EQ(a.GetLayerIndex("Upper"), 1);
}

TEST_F(AnimatorTest, TheSystemAdvancesEnabledAnimatorsByGameTimeTimesSpeed) {
    Animator& fast = MakeCharacter();
    Animator& off = MakeCharacter();
    Animator& paused = MakeCharacter();
    fast.speed = 2.0f;
    off.SetEnabled(false);
    paused.gameObject().SetActive(false);
    world.Tick(0.5f / 3);  // within the frame-length cap
    world.Tick(0.5f / 3);
    // Two frames of 1/6 s make 1/3 s; at speed 2 that is 2/3 s of Idle's 2 s, or 1/3.
    EXPECT_NEAR(fast.GetCurrentAnimatorStateInfo(0).normalizedTime, 2.0f * (1.0f / 3) / 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(off.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_FLOAT_EQ(paused.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    // Disabled and inactive animators stay counted though they do not advance; only destroying one
    // lowers the count.
    EXPECT_EQ(AnimationSystem::Of(world).animatorCount(), 3);
    Destroy(fast.gameObject());
    world.Tick(0.01f);
    EXPECT_EQ(AnimationSystem::Of(world).animatorCount(), 2);
}

}  // namespace
