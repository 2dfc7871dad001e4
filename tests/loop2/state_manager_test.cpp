/*
 * Checks how StateManager moves between states: which instance it uses, when that instance is
 * injected, and the order of dispose, initialise and notification. The test states write "init"
 * and "dispose" lines into a Journal they receive by injection, and the fixture's CHANGE_STATE
 * listener adds "changed" lines, so a test can compare one ordered list. States are reached by
 * type, by handing over a unique_ptr or by passing a reference, and the last test runs a manager
 * that has no injector.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "loop2/core/StateManager.h"
#include "loop2/injection/Context.h"
#include "loop2/injection/Injector.h"

using Game::Core::State;
using Game::Core::StateManager;

namespace {

// Where states write what happened to them; installed in the context and injected.
struct Journal {
    std::vector<std::string> lines;
};

class TestState : public State {
public:
    // Uses _journal without a null check, so a state has to be injected before it is initialised
    // or disposed.
    void Initialize() override { _journal->lines.push_back("init " + ToString()); }
    void Dispose() override { _journal->lines.push_back("dispose " + ToString()); }
    Journal* journal() const { return _journal; }

protected:
    Journal* _journal = nullptr;
    // Declared once here, yet MenuState and PlayState, which declare nothing themselves, get their
    // journal through it too.
    INJECT_FIELDS(TestState, State, INJECT_PROTECTED(_journal))
};

class MenuState : public TestState {};
class PlayState : public TestState {};

// Replaces the journal in the context when it is left: a state injected after this Dispose
// would write into the replacement.
class SwapOnDisposeState : public TestState {
public:
    Injection::Context* context = nullptr;
    std::shared_ptr<Journal> replacement = std::make_shared<Journal>();
    void Dispose() override {
        TestState::Dispose();
        context->Install(replacement);
    }
};

class TestStateManager : public StateManager<TestState> {};

struct StateFixture {
    StateFixture() {
        // The constructor body runs after all members are built, so journal and manager can be
        // installed although they are declared after context.
        context.Install(journal, manager, std::make_shared<Injection::Injector>(context));
        context.ApplyInstall();
        // The listener captures this, so the fixture must stay where it was built. It writes to
        // the fixture's own journal even after a test has replaced the one in the context.
        manager.CHANGE_STATE += Utils::Action<TestState&>([this](TestState& s) { journal->lines.push_back("changed " + s.ToString()); });
    }
    Injection::Context context;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    TestStateManager manager;
};

TEST(StateManager, SwitchByTypeReturnsTheSameInstanceInjectedAgain) {
    StateFixture f;
    MenuState& first = f.manager.SwitchToState<MenuState>();
    EXPECT_EQ(first.journal(), f.journal.get());

    auto newer = std::make_shared<Journal>();
    f.context.Install(newer);  // replaces the journal
    f.manager.SwitchToState<PlayState>();
    MenuState& again = f.manager.SwitchToState<MenuState>();

    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.journal(), newer.get()) << "a reused state gets its fields refreshed";
    EXPECT_EQ(f.manager.Current(), &again);
}

TEST(StateManager, InjectsTheNewStateBeforeDisposingTheOldOneAndInitialisesAfter) {
    StateFixture f;
    auto& leaving = f.manager.SwitchToState<SwapOnDisposeState>();
    // The manager creates the state during the switch, so context can only be set now. It must be
    // set before the next switch, whose Dispose dereferences it.
    leaving.context = &f.context;
    f.journal->lines.clear();
    engine::LogCapture log;

    f.manager.SwitchToState<PlayState>();

    EXPECT_EQ(f.journal->lines, (std::vector<std::string>{"dispose SwapOnDisposeState", "init PlayState", "changed PlayState"}))
        << "PlayState was injected with the journal as it was before the old state's Dispose";
    EXPECT_TRUE(leaving.replacement->lines.empty());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Change state PlayState"}));
}

TEST(StateManager, SwitchingToTheCurrentStateDisposesAndInitialisesItAgain) {
    StateFixture f;
    f.manager.SwitchToState<MenuState>();
    f.journal->lines.clear();
    f.manager.SwitchToState<MenuState>();
    EXPECT_EQ(f.journal->lines, (std::vector<std::string>{"dispose MenuState", "init MenuState", "changed MenuState"}));
}

TEST(StateManager, DisposeLeavesNoCurrentStateButKeepsTheCache) {
    StateFixture f;
    MenuState& menu = f.manager.SwitchToState<MenuState>();
    f.manager.Dispose();
    EXPECT_EQ(f.manager.Current(), nullptr);
    EXPECT_EQ(f.journal->lines.back(), "dispose MenuState");
    // The same address shows that the manager's Dispose ended the state but did not destroy the
    // cached object.
    EXPECT_EQ(&f.manager.SwitchToState<MenuState>(), &menu);
}

// Switches to another state from inside its own Initialize, as a start-up state does.
class ForwardingState : public TestState {
public:
    void Initialize() override {
        TestState::Initialize();
        manager->SwitchToState<MenuState>();
        // The nested switch has already disposed this state while its Initialize is still running.
        // Touching _journal here works only if the manager keeps the object alive until this call
        // has returned.
        _journal->lines.push_back("forwarding state still usable");
    }
    TestStateManager* manager = nullptr;
};

TEST(StateManager, AHandedOverStateMaySwitchAwayFromItsOwnInitialize) {
    StateFixture f;
    auto forwarding = std::make_unique<ForwardingState>();
    forwarding->manager = &f.manager;
    f.manager.SwitchToState(std::move(forwarding));
    EXPECT_EQ(f.manager.Current()->ToString(), "MenuState");
    // The whole order is: 0 init ForwardingState, 1 dispose ForwardingState, 2 init MenuState, 3
    // changed MenuState, 4 the line written after the nested switch.
    EXPECT_EQ(f.journal->lines[1], "dispose ForwardingState");
    EXPECT_EQ(f.journal->lines[4], "forwarding state still usable");
    f.manager.SwitchToState<PlayState>();  // the forwarding state is released now
}

TEST(StateManager, WithoutAnInjectorItWarnsAndStillSwitches) {
    TestStateManager loose;
    engine::LogCapture log;
    auto journal = std::make_shared<Journal>();
    MenuState menu;
    EXPECT_EQ(menu.journal(), nullptr);
    Injection::Context c;
    c.Install(journal, std::make_shared<Injection::Injector>(c));
    // The loose manager cannot inject, and Initialize would dereference a null journal, so a
    // separate context fills the field by hand.
    c.Get<Injection::Injector>().Inject(menu);  // the state needs its journal to log
    loose.SwitchToState(menu);
    EXPECT_EQ(loose.Current(), &menu);
    EXPECT_TRUE(log.Contains("no injector"));
}

}  // namespace
