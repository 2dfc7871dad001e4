/*
 * Plays one bot match in a private world, stepping a manual clock and the world together until the
 * match-end callback stores a result or the time limit passes. Seeds come from chaining a 64-bit
 * mixer over the job's fields. The default store and the current profile are process-wide, so they
 * are set up before the scene is built.
 */
#include "balance/BalanceMatch.h"

#include <memory>
#include <string>
#include <vector>

#include "bot/AutoplayBot.h"
#include "engine/core/World.h"
#include "engine/platform/services/Services.h"
#include "engine/store/KeyValueStore.h"
#include "profile/UserData.h"
#include "scene/GameScene.h"
#include "services/RemoteConfigControl.h"

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
// Game seconds after which an undecided match is given up (a match lasts well under one).
constexpr double kMatchTimeLimit = 180.0;

// One SplitMix64 step; without the addition, 0 would map to 0.
uint64_t Mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace

// Mixing between fields keeps their order significant: a plain XOR would give level 3, match 2 the
// seed of level 2, match 3.
uint64_t BalanceMatchSeed(uint64_t seed, const BalanceJob& job) {
    uint64_t h = Mix(seed);
    h = Mix(h ^ static_cast<uint64_t>(job.level));
    h = Mix(h ^ static_cast<uint64_t>(job.mode));
    return Mix(h ^ static_cast<uint64_t>(job.match));
}

BalanceOutcome PlayBalanceMatch(const LevelLibrary& levels, const SkinLibrary& skins, const BalanceJob& job,
                                uint64_t worldSeed) {
    BalanceOutcome outcome;
    auto clock = std::make_shared<engine::ManualClock>();
    engine::store::SetDefaultStore(std::make_shared<engine::store::MemoryStore>());
    {
        engine::World world({.seed = worldSeed});
        world.SetClock(clock);
        UserData::Load(true);
        UserData::current->level = job.level;
        // A fresh player: no remote values, no rating dialog.
        RemoteConfigControl::ResetSharedValues();
        engine::platform::Services::Of(world).localRemoteConfig().ScriptNextFetch(engine::platform::FetchOutcome::Failure);
        GameSceneOptions options;
        options.levels = &levels;
        options.skins = &skins;
        options.autoStartMode = job.mode;
        std::vector<std::string> errors;
        GameFlow* flow = BuildGameScene(world, options, &errors);
        if (!flow) return outcome;
        AttachAutoplayBot(*flow).skill = BotSkillProfile::For(job.skill);
        std::optional<MatchResult> result;
        flow->OnMatchEnd.Attach([&](const MatchResult& r) { result = r; });

        double clockStart = -1.0, remainderMs = 0.0;
        for (double t = 0.0; t < kMatchTimeLimit && !result; t += kFrameTime) {
            // The clock takes whole milliseconds, so the fraction carries over: frames of 16.67 ms
            // advance it by 16, 17, 17, keeping it level with the ticks.
            remainderMs += kFrameTime * 1000.0;
            const auto whole = static_cast<int64_t>(remainderMs);
            remainderMs -= static_cast<double>(whole);
            clock->AdvanceMilliseconds(whole);
            world.Tick(kFrameTime);
            const double now = world.time().time;
            // Must precede the catch test, which needs a start time; -1 means the countdown has
            // not begun.
            if (clockStart < 0.0 && flow->isCountdownPlayingTime) clockStart = now;
            if (outcome.firstCatch < 0.0 && clockStart >= 0.0 && flow->caughtHiderCount > 0)
                outcome.firstCatch = now - clockStart;
            if (result) outcome.length = clockStart >= 0.0 ? now - clockStart : 0.0;
        }
        // An undecided match keeps caught at 0, even when firstCatch was recorded.
        if (result) {
            outcome.decided = true;
            outcome.won = result->won;
            outcome.caught = result->caught;
            outcome.rescued = result->rescued;
        }
    }
    // The inner block has already destroyed the world, which used the previous store.
    engine::store::SetDefaultStore(std::make_shared<engine::store::MemoryStore>());
    return outcome;
}
