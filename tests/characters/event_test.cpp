// Event: the multi-subscriber callback list the characters raise.
#include <gtest/gtest.h>

#include <vector>

#include "TestWorld.h"
#include "core/Event.h"

namespace {

// Invoke(2) runs both handlers and records 2 and 20. Once the first is detached by the id Attach
// returned, Invoke(3) adds just 30.
TEST(Event, CallsEveryHandlerInAttachOrderUntilDetached) {
    Event<int> e;
    std::vector<int> calls;
    int a = e.Attach([&](int v) { calls.push_back(v); });
    e.Attach([&](int v) { calls.push_back(v * 10); });
    e.Invoke(2);
    e.Detach(a);
    e.Invoke(3);
    EXPECT_EQ(calls, (std::vector<int>{2, 20, 30}));
    EXPECT_EQ(e.count(), 1);
}

// The second round also detaches an id that is already gone and attaches another 'c' handler. That
// new handler waits too, so the round records one 'c', not two.
TEST(Event, HandlersMayAttachAndDetachWhileItIsRaised) {
    Event<> e;
    std::vector<char> calls;
    int second = 0;
    e.Attach([&] {
        calls.push_back('a');
        e.Detach(second);                              // not called in this round
        e.Attach([&] { calls.push_back('c'); });       // first called in the next round
    });
    // The first handler captures this id by reference, so it sees the value assigned here, after
    // its own Attach.
    second = e.Attach([&] { calls.push_back('b'); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<char>{'a'}));
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'c'}));
}

TEST(Event, AHandlerWhoseOwnerIsDestroyedIsNeverCalled) {
    TestWorld t;
    Event<> e;
    int calls = 0;
    auto& owner = t.world.CreateObject("Listener");
    e.Attach(owner, [&] { ++calls; });
    e.Invoke();
    engine::Destroy(owner);
    // Destroy takes effect during the step, so the event is raised again after it.
    t.Step();
    e.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e.count(), 0);
}

TEST(Event, DetachAllRemovesOnlyThatOwnersHandlers) {
    TestWorld t;
    Event<> e;
    std::vector<char> calls;
    auto& a = t.world.CreateObject("A");
    auto& b = t.world.CreateObject("B");
    e.Attach(a, [&] { calls.push_back('a'); });
    e.Attach(b, [&] { calls.push_back('b'); });
    e.Attach(a, [&] { calls.push_back('A'); });
    e.DetachAll(a);
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<char>{'b'}));
}

}  // namespace
