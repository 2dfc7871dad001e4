#pragma once
// RemoteConfigControl: the four tuning values that come from the remote-configuration
// service, held where the game reads them: the interstitial interval and start delay
// (seconds), the level from which interstitials come between levels, the ad-revenue
// threshold of the revenue events (USD) and the levels at which the rating dialog is offered.
// A singleton component that survives scene changes.
//
// What it does: InitializeServices (called once per run by the match driver when the
//   services are ready) registers the current values as the service's defaults and starts
//   one fetch, always from the server. A successful fetch is activated and replaces all four
//   values at once, parses the rating levels and writes the cache entries to the key-value
//   store; a failed, pending or throttled fetch is only logged. OnFetchDone runs after every
//   fetch completion (before the activated values arrive on a success).
// What it does not: no retries, no second fetch; the cached values are written but a run
//   never reads them back (LoadCachedData exists, nothing calls it). Until the first
//   successful fetch the built-in values hold and rateLevels is empty (no rating dialog).
//
//   RemoteConfigControl& rc = RemoteConfigControl::Instance();
//   rc.OnFetchDone = [] { engine::Log::Info("fetch over"); };
//   rc.InitializeServices();
//   int wait = RemoteConfigControl::interstitialAds_Interval;
//   bool due = std::ranges::contains(RemoteConfigControl::rateLevels, level);
#include <functional>
#include <string>
#include <vector>

#include "engine/core/SingletonComponent.h"

namespace engine::platform { struct FetchResult; }

class RemoteConfigControl : public engine::SingletonComponent<RemoteConfigControl> {
public:
    // Run after every fetch completion, whatever its outcome.
    std::function<void()> OnFetchDone;
    // Values have been taken from a successful fetch.
    bool isDataFetched = false;
    // Seconds of real time between two interstitials, and the start delay (shared).
    static inline int interstitialAds_Interval = 30;
    // Interstitials between levels only from this level on (shared).
    static inline int interstitialAds_MinLevel = 1;
    // Level numbers separated by '|' (shared).
    static inline std::string levelRateData = "3|10|20";
    // Accumulated ad revenue (USD) that triggers the threshold events.
    float taichi_Threshold = 0.01f;
    // levelRateData parsed; empty until the first successful fetch of the run (shared).
    static inline std::vector<int> rateLevels;

    // Registers the defaults and starts the first fetch. Called once per run.
    void InitializeServices();
    // InitializeServices has run.
    bool initialized() const { return initialized_; }
    // Logs "Fetching data..." and asks for a fetch with a cache expiry of 0 (always the
    // server); FetchComplete runs with the answer on the main loop.
    void FetchDataAsync();
    // The fetch's continuation: logs its outcome, activates a successful one, runs OnFetchDone.
    void FetchComplete(const engine::platform::FetchResult& fetchTask);
    // Takes the four values from the service, parses the rating levels, logs them, saves.
    void RefrectProperties();
    // Rebuilds rateLevels from levelRateData: every piece between '|' must be a whole number,
    // else the list is 3, 10, 20 (an empty text, a trailing '|' or a letter give that list).
    static void ParseRateLevelData();

    // Ranges of the remote values. A value outside its range (or not finite) falls back to
    // the default with a warning, so a bad remote setting cannot flood or stop the adverts.
    static constexpr int64_t kMaxInterval = 86'400;      // seconds, from 0
    static constexpr int64_t kMaxMinLevel = 1'000'000;   // from 1
    static constexpr double kMaxThreshold = 1'000.0;     // dollars, from 0
    static int CheckedInterval(int64_t value);
    static int CheckedMinLevel(int64_t value);
    static float CheckedThreshold(double value);
    // Writes "interstitialAds_Interval", "taichi_Threshold" and "levelRateData" to the store
    // (the minimum level is not written; flushing is left to the profile's saves).
    void SaveData();
    // Restores the four values from the store (defaults 30, 1, 0.01, "3|10|20") and parses.
    void LoadCachedData();

    // Puts the shared values back to their built-in ones (a new run in the same process).
    static void ResetSharedValues();

private:
    bool initialized_ = false;
};
