#include "engine/platform/services/Services.h"

#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "TestWorld.h"
#include "engine/platform/services/MainLoopQueue.h"
#include "engine/platform/services/services.h"

using namespace engine::platform;

namespace {

TEST(MainLoopQueue, RunsDueCallbacksInDueOrderThenPostingOrder) {
    TestWorld t;
    auto& q = MainLoopQueue::Of(t.world);
    std::vector<std::string> ran;
    q.Post(0.5, [&] { ran.push_back("b"); });
    q.Post(0.1, [&] { ran.push_back("a1"); });
    q.Post(0.1, [&] { ran.push_back("a2"); });
    const auto dropped = q.Post(0.1, [&] { ran.push_back("cancelled"); });
    // Cancel answers true while the callback still waits; the second call further down finds
    // nothing and answers false.
    EXPECT_TRUE(q.Cancel(dropped));
    t.RunFor(1.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"a1", "a2", "b"}));
    EXPECT_FALSE(q.Cancel(dropped));
    EXPECT_EQ(q.pendingCount(), 0u);
}

TEST(MainLoopQueue, ACallbackPostedWhileTheQueueRunsWaitsForTheNextFrame) {
    TestWorld t;
    auto& q = MainLoopQueue::Of(t.world);
    std::vector<uint64_t> frames;
    q.Post([&] {
        frames.push_back(t.world.time().frameCount);
        // If this ran in the same pass, a callback that posts itself again could keep the queue
        // busy within one frame for ever.
        q.Post([&] { frames.push_back(t.world.time().frameCount); });
    });
    t.RunFor(0.1);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST(MainLoopQueue, AWaitOfWholeFramesDoesNotSlipAFrame) {
    TestWorld t;
    auto& q = MainLoopQueue::Of(t.world);
    bool ran = false;
    // Ten frames of 1/60 s. Added up in floating point they may land just below 10/60, so the due
    // check has to tolerate rounding, or the callback would run at step 11.
    q.Post(10.0 / 60.0, [&] { ran = true; });
    for (int i = 0; i < 9; ++i) t.Step();
    EXPECT_FALSE(ran);
    t.Step();
    EXPECT_TRUE(ran);
}

TEST(Services, GiveTheSameStandInsUntilConfiguredAgain) {
    TestWorld t;
    TempDir data;
    auto& services = Services::Of(t.world);
    services.Configure({.settings = Settings{}, .contentDirectory = "/nonexistent", .dataDirectory = data.str()});
    EXPECT_EQ(&services.ads(), &services.adSimulator());
    EXPECT_EQ(&services.analytics(), &Services::Of(t.world).localAnalytics());
    services.analytics().LogEvent("hello");
    EXPECT_EQ(services.localAnalytics().filePath(), data.File("analytics.jsonl"));
    EXPECT_EQ(data.Lines("analytics.jsonl").size(), 1u);

    // A fetch of the old stand-in still queued when the services are rebuilt is dropped.
    bool oldFetchDone = false;
    services.remoteConfig().FetchAsync(0.0, [&](const FetchResult&) { oldFetchDone = true; });
    services.Configure({.settings = Settings{}, .contentDirectory = "/nonexistent"});
    // Gives the old callback time to show up if it were still queued.
    t.RunFor(2.0);
    EXPECT_FALSE(oldFetchDone);
    EXPECT_TRUE(services.localAnalytics().records().empty());
}

TEST(Services, TheStandInsReadTheSettingsTheyAreGiven) {
    TestWorld t;
    Settings s;
    s.Set("adSimFillRate", "0");
    s.Set("remoteConfigOutcome", "pending");
    s.Set("analyticsDependencyStatus", "disabled");
    auto& services = Services::Of(t.world);
    services.Configure({.settings = s, .contentDirectory = "/nonexistent"});
    EXPECT_DOUBLE_EQ(services.adSimulator().def().fillRate, 0.0);
    EXPECT_EQ(services.localRemoteConfig().def().outcome, FetchOutcome::Pending);
    std::optional<DependencyStatus> status;
    services.analytics().CheckAndFixDependenciesAsync([&](DependencyStatus st) { status = st; });
    t.RunFor(1.0);
    // An empty optional differs from any status, so a callback that never came fails here too.
    EXPECT_EQ(status, DependencyStatus::UnavailableDisabled);
}

}  // namespace
