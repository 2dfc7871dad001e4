/*
 * Checks a callback list that may be changed while it is being invoked, and a helper that calls a
 * single callback with an optional exception handler. Removing an entry leaves an empty slot
 * instead of shifting the others, so size() counts slots while Count() counts live entries, and an
 * invocation that calls something closes the gaps afterwards. ListenerFixture drives the first
 * part: its callbacks record their names and then run a script that can edit the list in the
 * middle of the walk.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "loop2/core/OneListener.h"
#include "loop2/utils/ActionExtentions.h"

using Game::Core::OneListener;
using Utils::Action;

namespace {

// Three named callbacks whose behaviour a case scripts; calls are recorded by name.
struct ListenerFixture {
    OneListener<> list;
    std::vector<std::string> calls;
    // Scripts run by the matching callback; an empty one does nothing. They stay set between
    // invocations, so a script that should act once has to clear itself.
    std::function<void(ListenerFixture&)> onA, onB, onC;
    // The name is recorded before the script runs, so a callback that removes itself still appears
    // in the result. The callbacks hold this, so a fixture must not be copied or moved.
    Action<> a{[this] { calls.push_back("A"); if (onA) onA(*this); }};
    Action<> b{[this] { calls.push_back("B"); if (onB) onB(*this); }};
    Action<> c{[this] { calls.push_back("C"); if (onC) onC(*this); }};

    std::vector<std::string> InvokeAndTake() {
        calls.clear();
        list.Invoke();
        return calls;
    }
};

struct InvokeCase {
    const char* name;
    std::function<void(ListenerFixture&)> setup;
    std::vector<std::string> firstCall, secondCall;
    // Counted in slots, not live entries, to show that no gaps are left.
    size_t lengthAfterFirst;
};
// GoogleTest finds this overload by argument type and prints the case's name in place of its raw
// bytes.
void PrintTo(const InvokeCase& c, std::ostream* os) { *os << c.name; }

class ListenerDuringInvoke : public ::testing::TestWithParam<InvokeCase> {};

TEST_P(ListenerDuringInvoke, CallsTheEntriesThatWereLiveWhenTheCallStarted) {
    ListenerFixture f;
    GetParam().setup(f);
    EXPECT_EQ(f.InvokeAndTake(), GetParam().firstCall);
    EXPECT_EQ(f.list.size(), GetParam().lengthAfterFirst) << "placeholders are compacted after the call";
    EXPECT_EQ(f.InvokeAndTake(), GetParam().secondCall);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListenerDuringInvoke,
    ::testing::Values(
        InvokeCase{"SelfRemoval",
                   [](ListenerFixture& f) {
                       // The slots A, B become empty, B during the call. B still has its turn, and
                       // one slot remains afterwards.
                       f.list.Add(f.a); f.list.Add(f.b);
                       f.onA = [](ListenerFixture& g) { g.list.Remove(g.a); };
                   },
                   {"A", "B"}, {"B"}, 1},
        InvokeCase{"AddedDuringCallWaitsForTheNextCall",
                   [](ListenerFixture& f) {
                       f.list.Add(f.a);
                       // The script clears itself first. Otherwise the second call would add B
                       // again, which defers it, and only A would run.
                       f.onA = [](ListenerFixture& g) { g.onA = nullptr; g.list.Add(g.b); };
                   },
                   {"A"}, {"A", "B"}, 2},
        InvokeCase{"RemovedBeforeItsTurnIsSkipped",
                   [](ListenerFixture& f) {
                       f.list.Add(f.a); f.list.Add(f.b); f.list.Add(f.c);
                       // This script need not clear itself: in the second call B is already gone
                       // and removing it again changes nothing.
                       f.onA = [](ListenerFixture& g) { g.list.Remove(g.b); };
                   },
                   {"A", "C"}, {"A", "C"}, 2},
        InvokeCase{"ReAddingAnEntryDuringTheCallDefersItPastThisCall",
                   [](ListenerFixture& f) {
                       f.list.Add(f.a); f.list.Add(f.b);
                       // Adding B again empties its old slot and appends a new one: A, empty, B.
                       // The walk covers only the two slots present at the start, so B waits for
                       // the next call.
                       f.onA = [](ListenerFixture& g) { g.onA = nullptr; g.list.Add(g.b); };
                   },
                   {"A"}, {"A", "B"}, 2},
        InvokeCase{"RemoveAllStopsTheWalk",
                   [](ListenerFixture& f) {
                       f.list.Add(f.a); f.list.Add(f.b);
                       f.onA = [](ListenerFixture& g) { g.list.RemoveAll(); };
                   },
                   {"A"}, {}, 0},
        InvokeCase{"ReAddDuringCallMovesToTheEndAndIsNotCalledTwice",
                   [](ListenerFixture& f) {
                       f.list.Add(f.a); f.list.Add(f.b);
                       // The slots become empty, B, A. The new A lies past the end of this walk,
                       // so it runs once now and after B the next time.
                       f.onA = [](ListenerFixture& g) { g.onA = nullptr; g.list.Add(g.a); };
                   },
                   {"A", "B"}, {"B", "A"}, 2},
        InvokeCase{"RemovingAnotherAndAddingItBackRunsItNextTime",
                   [](ListenerFixture& f) {
                       f.list.Add(f.a); f.list.Add(f.b);
                       // Ends with the same slots as adding B again without the removal: A, empty,
                       // B.
                       f.onA = [](ListenerFixture& g) { g.onA = nullptr; g.list.Remove(g.b); g.list.Add(g.b); };
                   },
                   {"A"}, {"A", "B"}, 2}),
    [](const auto& test) { return std::string(test.param.name); });

// With a single live entry there is no order to change, so no placeholder appears, unlike in the
// next test.
TEST(OneListener, AddingTheOnlyLiveEntryAgainChangesNothing) {
    ListenerFixture f;
    f.list.Add(f.a);
    f.list.Add(f.a);
    EXPECT_EQ(f.list.size(), 1u);
    EXPECT_EQ(f.list.Count(), 1);
}

TEST(OneListener, AddingAPresentEntryAmongOthersMovesItToTheEnd) {
    ListenerFixture f;
    f.list.Add(f.a);
    f.list.Add(f.b);
    f.list.Add(f.a);
    EXPECT_EQ(f.list.Count(), 2);
    EXPECT_EQ(f.list.size(), 3u) << "the old slot stays as a placeholder until a call";
    EXPECT_EQ(f.InvokeAndTake(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(f.list.size(), 2u);
}

// With nothing to call, Invoke returns without compacting, so both empty slots are still there.
TEST(OneListener, InvokeWithNoLiveEntryLeavesPlaceholdersInPlace) {
    ListenerFixture f;
    f.list.Add(f.a);
    f.list.Add(f.b);
    f.list.Remove(f.a);
    f.list.Remove(f.b);
    EXPECT_EQ(f.list.Count(), 0);
    EXPECT_TRUE(f.InvokeAndTake().empty());
    EXPECT_EQ(f.list.size(), 2u);
    for (const auto& entry : f.list) EXPECT_FALSE(entry);
}

TEST(OneListener, EmptyCallbacksNeitherCountNorRemovePlaceholders) {
    ListenerFixture f;
    f.list.Add(f.a);
    f.list.Add(f.b);
    f.list.Remove(f.a);          // leaves a placeholder
    f.list.Remove(Action<>());   // must not take the placeholder for a live entry
    f.list.Add(Action<>());
    EXPECT_EQ(f.list.Count(), 1);
    // The list does hold an empty slot at this point, but an empty callback must not match it.
    EXPECT_FALSE(f.list.Contains(Action<>()));
    EXPECT_EQ(f.InvokeAndTake(), (std::vector<std::string>{"B"}));
}

struct Counter {
    int hits = 0;
    int sum = 0;
    void Hit() { ++hits; }
    void Add(int a, int b, int c, int d) { sum += a + b + c + d; }
};

// Every Bind makes a new Action, so these count as one entry only because they are compared by
// object and method. That also lets Remove work with a fresh binding.
TEST(OneListener, MemberBindingsOfTheSameObjectAndMethodAreOneEntry) {
    Counter counter;
    OneListener<> list;
    list.Add(Action<>::Bind<&Counter::Hit>(&counter));
    list.Add(Action<>::Bind<&Counter::Hit>(&counter));
    EXPECT_EQ(list.Count(), 1);
    list.Invoke();
    EXPECT_EQ(counter.hits, 1);
    list.Remove(Action<>::Bind<&Counter::Hit>(&counter));
    EXPECT_EQ(list.Count(), 0);
}

TEST(OneListener, FourArgumentListPassesEveryArgument) {
    Counter counter;
    OneListener<int, int, int, int> list;
    list.Add(Action<int, int, int, int>::Bind<&Counter::Add>(&counter));
    list.Invoke(1, 2, 3, 4);
    EXPECT_EQ(counter.sum, 10);
}

TEST(SafeInvoke, DoesNothingForAnAbsentCallback) {
    Action<int, float> none;
    EXPECT_NO_THROW(Utils::ActionExtentions::SafeInvoke(none, 1, 2.0f));
}

TEST(SafeInvoke, HandsAStandardExceptionToTheHandlerAndLetsOtherThrownValuesThrough) {
    std::string handled;
    // The text is copied into a string because the exception may be gone once the handler has
    // returned.
    Utils::ExceptionHandler handler([&](const std::exception& e) { handled = e.what(); });
    Action<int> throwsError([](int) { throw std::runtime_error("bad"); });
    Action<int> throwsInt([](int) { throw 7; });

    Utils::ActionExtentions::SafeInvoke(throwsError, 1, handler);
    EXPECT_EQ(handled, "bad");
    // An int does not derive from std::exception, so it gets past the handler.
    EXPECT_THROW(Utils::ActionExtentions::SafeInvoke(throwsInt, 1, handler), int);
    EXPECT_THROW(Utils::ActionExtentions::SafeInvoke(throwsError, 1), std::runtime_error)
        << "without a handler the exception propagates";
}

}  // namespace
