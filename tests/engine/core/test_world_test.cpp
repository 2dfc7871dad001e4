// The TestWorld fixture itself: frames, clock and store.
#include <gtest/gtest.h>

#include "TestWorld.h"

// Pins the fixture's step at 1/60 s: 2 s of running is 120 frames and 2000 ms on its clock.
TEST(TestWorldFixture, RunForMovesGameTimeAndTheClockTogether) {
    TestWorld t;
    t.RunFor(2.0);
    EXPECT_EQ(t.world.time().frameCount, 120u);
    EXPECT_NEAR(t.world.time().time, 2.0, 1e-6);
    EXPECT_EQ(t.clock->UptimeMilliseconds(), 2000);
    EXPECT_EQ(&engine::store::DefaultStore(), t.store.get());
}

TEST(TestWorldFixture, RunUntilStopsAtThePredicateOrTheTimeout) {
    TestWorld t;
    // True means the predicate held before the timeout, here after 0.5 * 60 = 30 frames.
    EXPECT_TRUE(t.RunUntil([&] { return t.world.time().time >= 0.5; }, 1.0));
    EXPECT_EQ(t.world.time().frameCount, 30u);
    EXPECT_FALSE(t.RunUntil([] { return false; }, 0.25));
}
