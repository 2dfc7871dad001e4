/*
 * Checks a container that stores objects by type, the injector that fills pointer fields from it,
 * and the mediator that ties logic to a view. Install files an object under its run-time type, and
 * Inject walks the fields a class has registered, looks up the type of each and assigns the
 * pointer; a type that is not there throws. ApplyInstall does this for the installed objects,
 * using the injector found in the same context, so an injector has to be installed first. Most
 * tests start from a root context holding a Config, a Model and an Injector and add what they
 * need.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "loop2/core/Mediator.h"
#include "loop2/injection/Context.h"
#include "loop2/injection/Injector.h"
#include "loop2/utils/Exceptions.h"

using Injection::Context;
using Injection::Injector;

namespace {

struct Config {};
struct Model {};
struct LevelView {};
// The virtual destructor makes the type polymorphic, which is what lets a GameView be recognised
// behind a ViewBase reference.
struct ViewBase {
    virtual ~ViewBase() = default;
};
struct GameView : ViewBase {};

class BaseUser : public Injection::Injectable {
public:
    Config* baseProtected() const { return _protectedConfig; }
    Model* basePrivate() const { return _privateModel; }

protected:
    Config* _protectedConfig = nullptr;

private:
    Model* _privateModel = nullptr;
    // The protected or private marker decides what a subclass gets: an inherited protected field
    // is filled, an inherited private one is skipped.
    INJECT_FIELDS(BaseUser, Injection::Injectable, INJECT_PROTECTED(_protectedConfig), INJECT_PRIVATE(_privateModel))
};

class DerivedUser : public BaseUser {
public:
    LevelView* level() const { return _level; }

private:
    LevelView* _level = nullptr;
    // Naming BaseUser as the base links the two lists, so injecting a DerivedUser also reaches the
    // protected field above it.
    INJECT_FIELDS(DerivedUser, BaseUser, INJECT_PRIVATE(_level))
};

class UnregisteredDerived : public BaseUser {};

// Fields in order: config, level view, model; the level view is what a test leaves out.
class OrderedUser : public Injection::Injectable {
public:
    Config* _config = nullptr;
    LevelView* _level = nullptr;
    Model* _model = nullptr;
    INJECT_FIELDS(OrderedUser, Injection::Injectable, INJECT_PRIVATE(_config), INJECT_PRIVATE(_level), INJECT_PRIVATE(_model))
};

class NeedsBase : public Injection::Injectable {
public:
    ViewBase* _view = nullptr;
    Context* _context = nullptr;
    // The context is listed before the view although it is declared after it. Injection follows
    // this list, so _context is already filled when the lookup for _view throws.
    INJECT_FIELDS(NeedsBase, Injection::Injectable, INJECT_PRIVATE(_context), INJECT_PRIVATE(_view))
};

struct ContextFixture {
    // The body runs after all members are initialised, so config and model are ready although they
    // are declared below root. The level view is left out on purpose, and tests that need it
    // install it themselves.
    ContextFixture() { root.Install(config, model, std::make_shared<Injector>(root)); }
    Injector& injector() { return root.Get<Injector>(); }
    Context root;
    std::shared_ptr<Config> config = std::make_shared<Config>();
    std::shared_ptr<Model> model = std::make_shared<Model>();
    LevelView level;
};

TEST(Injector, FillsOwnAndInheritedProtectedFieldsButNotABasesPrivateOne) {
    ContextFixture f;
    f.root.Install(f.level);
    DerivedUser derived;
    f.injector().Inject(derived);
    EXPECT_EQ(derived.level(), &f.level);
    EXPECT_EQ(derived.baseProtected(), f.config.get());
    // Null although a Model is installed, because the field is private to the base. The second
    // half of the test injects a plain BaseUser and gets the same field filled.
    EXPECT_EQ(derived.basePrivate(), nullptr);

    BaseUser base;
    f.injector().Inject(base);
    EXPECT_EQ(base.basePrivate(), f.model.get()) << "a class's own private field is filled";
}

TEST(Injector, ASubclassThatRegistersNothingGetsOnlyItsBasesProtectedFields) {
    ContextFixture f;
    UnregisteredDerived derived;
    f.injector().Inject(derived);
    EXPECT_EQ(derived.baseProtected(), f.config.get());
    EXPECT_EQ(derived.basePrivate(), nullptr);
}

TEST(Injector, AMissingTypeStopsInjectionAndNamesTheType) {
    ContextFixture f;
    OrderedUser user;
    try {
        f.injector().Inject(user);
        FAIL() << "LevelView is not installed";
    } catch (const Utils::KeyNotFoundException& e) {
        // Looks only for the name inside the message, since the text of a run-time type name
        // differs between compilers.
        EXPECT_NE(std::string(e.what()).find("LevelView"), std::string::npos) << e.what();
    }
    EXPECT_EQ(user._config, f.config.get()) << "fields before the missing one stay filled";
    EXPECT_EQ(user._model, nullptr) << "fields after it are not reached";
}

TEST(Injector, InjectingAgainAssignsTheCurrentContents) {
    ContextFixture f;
    f.root.Install(f.level);
    OrderedUser user;
    f.injector().Inject(user);
    // The fixture still holds the old Config, so the new one is sure to have another address and
    // the comparison below cannot pass by chance.
    auto newer = std::make_shared<Config>();
    f.root.Install(newer);  // same type: replaces
    f.injector().Inject(user);
    EXPECT_EQ(user._config, newer.get());
}

TEST(Context, KeysAreExactRunTimeTypesSoABaseTypedFieldIsNotResolvable) {
    ContextFixture f;
    GameView view;
    ViewBase& asBase = view;
    f.root.Install(asBase);  // installed through a base reference, still keyed as GameView
    EXPECT_EQ(&f.root.Get<GameView>(), &view);
    EXPECT_FALSE(f.root.Has<ViewBase>());
    NeedsBase user;
    // The lookup uses the declared type of the field, ViewBase, and no entry has that key; the
    // installed GameView is not considered as a substitute.
    EXPECT_THROW(f.injector().Inject(user), Utils::KeyNotFoundException);
    EXPECT_EQ(user._context, &f.root) << "a context maps Context to itself";
}

TEST(Context, AChildIsACopyTakenAtCreation) {
    ContextFixture f;
    // Takes over the entries present at this moment. Later installs on either side stay there: the
    // level view reaches only the root, and the new Model replaces only the child's entry.
    Context child(&f.root);
    f.root.Install(f.level);                 // after the child was made
    auto own = std::make_shared<Model>();
    child.Install(own);                      // child only

    EXPECT_FALSE(child.Has<LevelView>());
    EXPECT_THROW(child.Get<LevelView>(), Utils::KeyNotFoundException);
    EXPECT_EQ(&child.Get<Config>(), f.config.get());
    EXPECT_EQ(&child.Get<Model>(), own.get());
    EXPECT_EQ(&f.root.Get<Model>(), f.model.get());
    // The entry for Context is the exception to the copy: each context resolves it to itself, so
    // an object injected from the child does not get the parent.
    EXPECT_EQ(&child.Get<Context>(), &child);
    EXPECT_EQ(&f.root.Get<Context>(), &f.root);
}

TEST(Context, ApplyInstallInjectsEveryObjectWithTheInstalledInjector) {
    ContextFixture f;
    auto user = std::make_shared<OrderedUser>();
    // The user is itself an entry of the context, which is why ApplyInstall reaches it without
    // being handed it.
    f.root.Install(f.level, user);
    f.root.ApplyInstall();
    EXPECT_EQ(user->_model, f.model.get());

    Context bare;
    EXPECT_THROW(bare.ApplyInstall(), Utils::KeyNotFoundException) << "no injector installed";
}

TEST(Context, InstallingANullStopsAtItAndKeepsTheObjectsBefore) {
    Context c;
    LevelView level;
    Model* missing = nullptr;
    Config config;
    // Arguments are installed from left to right and nothing is rolled back: the level view is in
    // before the null throws, and the config after it is never reached.
    EXPECT_THROW(c.Install(level, missing, config), std::invalid_argument);
    EXPECT_TRUE(c.Has<LevelView>());
    EXPECT_FALSE(c.Has<Config>());
}

TEST(Context, UninstallRemovesTheRunTimeTypesEntry) {
    ContextFixture f;
    f.root.Uninstall(f.model);
    EXPECT_FALSE(f.root.Has<Model>());
    EXPECT_TRUE(f.root.Has<Config>());
}

TEST(Context, SharedObjectsLiveAsLongAsAContextHoldsThem) {
    std::weak_ptr<Config> watch;
    {
        Context root;
        auto config = std::make_shared<Config>();
        watch = config;
        // Moving the pointer in leaves the context as the only owner, so the weak pointer shows
        // exactly when the context lets go.
        root.Install(std::move(config));
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
}

struct Panel : engine::Component {
    int shown = 0;
};

// Logs the calls in order and notes whether the view was set during each one, so a wrong order
// shows up in the text as "without-view".
class PanelMediator : public Game::Core::Mediator<Panel> {
public:
    std::string events;
    Panel* view() const { return _view.get(); }

protected:
    void Show() override { events += _view ? "show " : "show-without-view "; ++_view->shown; }
    void Hide() override { events += _view ? "hide" : "hide-without-view"; }
};

TEST(Mediator, ShowsWithTheViewAndHidesBeforeForgettingIt) {
    engine::World world;
    Panel& panel = world.CreateObject("Panel").AddComponent<Panel>();
    PanelMediator mediator;
    mediator.Mediate(panel);
    EXPECT_EQ(mediator.view(), &panel);
    mediator.Unmediate();
    // One string checks two things: Show ran after the view was set, and Hide ran while it was
    // still set. Only then does the view become null.
    EXPECT_EQ(mediator.events, "show hide");
    EXPECT_EQ(mediator.view(), nullptr);
    EXPECT_EQ(panel.shown, 1);
}

// A scene component that is also injectable, installed through its Component base as the
// loop's start-up does with every component of its object.
struct HudView : engine::Component, Injection::Injectable {
    Config* _config = nullptr;
    // Only the Injectable side is registered. Seen from an engine::Component pointer it is a
    // sibling base, so it can be found only through the run-time type of the object.
    INJECT_FIELDS(HudView, Injection::Injectable, INJECT_PRIVATE(_config))
};

TEST(Context, ComponentsInstalledThroughTheirBaseAreKeyedAndInjectedByTheirOwnType) {
    engine::World world;
    auto& object = world.CreateObject("Loop");
    HudView& hud = object.AddComponent<HudView>();
    // This component has no fields to inject; it shows that ApplyInstall copes with entries that
    // are not injectable.
    object.AddComponent<Panel>();
    // Declared after the world, so the context and its pointers are destroyed before the
    // components they refer to.
    ContextFixture f;
    for (auto& component : object.components()) f.root.Install(component.get());
    f.root.ApplyInstall();
    EXPECT_EQ(&f.root.Get<HudView>(), &hud);
    EXPECT_TRUE(f.root.Has<Panel>());
    EXPECT_FALSE(f.root.Has<engine::Component>());
    EXPECT_EQ(hud._config, f.config.get());
}

}  // namespace
