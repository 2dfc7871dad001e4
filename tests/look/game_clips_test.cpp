// The game's sounds: every named clip is made, audible and bounded, once per process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "look/GameClips.h"

namespace {

using namespace look;

TEST(GameClipsTest, EveryNamedClipIsShortBoundedSoundMadeOnce) {
    // A clip added to AllClips() must be listed here as well, or the size check at the end fails;
    // 16 names stand here now.
    const char* names[] = {clips::kCoin,       clips::kCatch,       clips::kRescue,       clips::kCountdownTick,
                           clips::kTenSeconds, clips::kWin,         clips::kLose,         clips::kButtonClick,
                           clips::kFootstep,   clips::kMusic,       clips::kCountdownGo,  clips::kHuntStart,
                           clips::kRewardCatch, clips::kRewardRescue, clips::kConfetti,   clips::kUnlock};
    for (const char* name : names) {
        auto clip = Clip(name);
        // Stops the test on null, because the checks below dereference the clip.
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name, name);
        EXPECT_GT(clip->length(), 0.01f) << name;
        float peak = 0.0f;
        for (float v : clip->samples) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.05f) << name << " is audible";
        EXPECT_LE(peak, 1.0f) << name;
        // Compares the pointers, not the sounds: a second lookup has to return the very same
        // object.
        EXPECT_EQ(Clip(name), clip) << name << ": made once, shared";
    }
    EXPECT_NEAR(Clip(clips::kMusic)->length(), 8.0f, 1e-3f);
    // The set folds equal names together, so two clips sharing one name would leave it with fewer
    // than 16 entries.
    std::set<std::string> all;
    for (const auto& clip : AllClips()) all.insert(clip->name);
    EXPECT_EQ(all.size(), std::size(names)) << "every clip has a name of its own, and every one is named above";
}

TEST(GameClipsTest, AnUnknownNameIsNoClipAndLoggedOnce) {
    // The capture has to be open before the first lookup, since only that one writes the message
    // and the second stays silent.
    engine::LogCapture log;
    EXPECT_EQ(Clip("no_such_clip"), nullptr);
    EXPECT_EQ(Clip("no_such_clip"), nullptr);
    EXPECT_EQ(log.Count("no clip named 'no_such_clip'"), 1);
    EXPECT_TRUE(log.Contains(clips::kCoin)) << "the message lists the clips there are";
}

}  // namespace
