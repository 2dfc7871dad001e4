// The driver's events for outside listeners (the app's run report): each raised once, at
// its moment, with its values, in the order the match makes them.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "GameFlowFixture.h"

namespace {

struct EventsCase {
    const char* name;
    GameMode mode;
    std::function<void(GameFlowTest&)> play;  // once the clock runs
    std::vector<std::string> expected;        // after the level's load
};

class FlowEvents : public GameFlowTest, public ::testing::WithParamInterface<EventsCase> {
public:
    std::vector<std::string> log;

    void Record() {
        flow->OnLevelLoaded.Attach([this](const LevelLoadInfo& l) {
            char line[96];
            std::snprintf(line, sizeof line, "level %d template %d at %g %g %g", l.level, l.templateIndex,
                          l.position.x, l.position.y, l.position.z);
            log.push_back(line);
        });
        flow->OnMatchStart.Attach([this](GameMode m, int level) {
            log.push_back(std::string("start ") + GameModeText(m) + " " + std::to_string(level));
        });
        flow->OnCatch.Attach([this](int h) { log.push_back("caught " + std::to_string(h)); });
        flow->OnRelease.Attach([this](int h, int by) {
            log.push_back("released " + std::to_string(h) + " by " + std::to_string(by));
        });
        flow->OnCoinsCredited.Attach([this](int value, int balance) {
            log.push_back("coins " + std::to_string(value) + " balance " + std::to_string(balance));
        });
        flow->OnMatchEnd.Attach([this](const MatchResult& r) {
            log.push_back(std::string("end ") + GameModeText(r.mode) + (r.won ? " win" : " lose") + " caught " +
                          std::to_string(r.caught) + " coins " + std::to_string(r.coins));
        });
    }
};

TEST_P(FlowEvents, ComeOnceEachInMatchOrderWithTheirValues) {
    const EventsCase& c = GetParam();
    Build({{MakeTestLevel("Level", {}), 0.0f}});
    Record();
    t.Step();
    flow->loadingView->Close();
    StartMatch(c.mode);
    RunToClock();
    c.play(*this);
    t.Step();

    std::vector<std::string> expected = {"level 1 template 0 at 0 0 0", std::string("start ") + GameModeText(c.mode) + " 1"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(log, expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    GameFlow, FlowEvents,
    ::testing::Values(
        // A rescue by the player pays after the release is told; the capture of the player's
        // hider is told before the match it decides.
        EventsCase{"hide_rescue_then_capture", GameMode::Hide,
                   [](GameFlowTest& f) {
                       f.hider(3).GetCaught();
                       f.hider(3).GetReleased(f.hider(0));
                       f.hider(2).GetCaught();
                       f.hider(2).GetReleased(f.hider(4));  // between computer hiders: no coins
                       f.hider(0).GetCaught();
                   },
                   {"caught 3", "released 3 by 0", "coins 5 balance 5", "caught 2", "released 2 by 4", "caught 0",
                    "end hide lose caught 1 coins 5"}},
        // Each catch is told before the coins it pays; the sixth decides the match.
        EventsCase{"seek_pickup_and_all_caught", GameMode::Seek,
                   [](GameFlowTest& f) {
                       f.flow->OnCoinCollected(f.seeker(), 2);
                       f.flow->OnCoinCollected(f.hider(1), 7);  // not the player's: nothing
                       for (int i = 0; i < 6; ++i) f.hider(i).GetCaught();
                   },
                   {"coins 2 balance 2", "caught 0", "coins 5 balance 7", "caught 1", "coins 5 balance 12", "caught 2",
                    "coins 5 balance 17", "caught 3", "coins 5 balance 22", "caught 4", "coins 5 balance 27", "caught 5",
                    "coins 5 balance 32", "end seek win caught 6 coins 32"}}),
    [](const ::testing::TestParamInfo<EventsCase>& test) { return std::string(test.param.name); });

// The next level is placed 40 units on and told with its new place; a replay stays in place.
TEST_F(GameFlowTest, LevelLoadsTellTheLevelTemplateAndPlace) {
    FailFirstRemoteFetch();  // no rating dialog on the way
    Build({{MakeTestLevel("A", {}), 0.0f}, {MakeTestLevel("B", {}), 0.0f}});
    std::vector<LevelLoadInfo> loads;
    flow->OnLevelLoaded.Attach([&](const LevelLoadInfo& l) { loads.push_back(l); });
    t.Step();
    flow->loadingView->Close();
    flow->OnNext();   // level 1 below the interstitial level: at once
    t.RunFor(2.0);    // the camera move between levels
    flow->OnReplay();
    t.RunFor(0.5);

    ASSERT_EQ(loads.size(), 3u);
    EXPECT_EQ(loads[0].level, 1);
    EXPECT_EQ(loads[0].templateIndex, 0);
    EXPECT_EQ(loads[1].level, 2);
    EXPECT_EQ(loads[1].templateIndex, 1);
    EXPECT_FLOAT_EQ(loads[1].position.z, loads[0].position.z + GameFlow::kLevelSpacing);
    EXPECT_EQ(loads[2].level, 2);
    EXPECT_FLOAT_EQ(loads[2].position.z, loads[1].position.z);
}

}  // namespace
