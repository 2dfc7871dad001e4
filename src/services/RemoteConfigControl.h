#pragma once
// RemoteConfigControl: the four tuning values that come from the remote-configuration
// service (interstitial interval and minimum level, revenue threshold, rating levels), held
// where the game reads them, starting from their built-in defaults. A singleton component.
//
// What it does now: the values with their defaults, the rating-level parsing, and
//   InitializeServices, which the match driver calls once per run (the fetch from the
//   configuration stand-in is connected by the services work; for now the defaults stay).
//
//   RemoteConfigControl::Instance().InitializeServices();
//   bool due = std::ranges::contains(RemoteConfigControl::rateLevels, level);
#include <functional>
#include <string>
#include <vector>

#include "engine/core/SingletonComponent.h"

class RemoteConfigControl : public engine::SingletonComponent<RemoteConfigControl> {
public:
    // Run after every fetch completion.
    std::function<void()> OnFetchDone;
    // Values have been taken from a successful fetch.
    bool isDataFetched = false;
    // Seconds of real time between two interstitials.
    static inline int interstitialAds_Interval = 30;
    // Interstitials between levels only from this level on.
    static inline int interstitialAds_MinLevel = 1;
    // Level numbers separated by '|'.
    static inline std::string levelRateData = "3|10|20";
    // Accumulated ad revenue (USD) that triggers the threshold events.
    float taichi_Threshold = 0.01f;
    // levelRateData parsed; empty until the first successful fetch of the run.
    static inline std::vector<int> rateLevels;

    // Registers the defaults and starts the first fetch. Called once per run.
    void InitializeServices();
    // InitializeServices has run.
    bool initialized() const { return initialized_; }
    // Rebuilds rateLevels from levelRateData (entries that are not whole numbers are skipped).
    static void ParseRateLevelData();

private:
    bool initialized_ = false;
};
