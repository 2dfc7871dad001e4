#pragma once
// StoreKeys: every key the primary game loop keeps in the key-value store
// (engine::store::DefaultStore()), with the value a reader takes when the key is absent.
// Read and write these keys only through the names here so that writers and readers agree.
// The second game loop keeps its own key ("model") and is not listed.
//
//   auto& kv = engine::store::DefaultStore();
//   bool musicOn = kv.GetInt(StoreKeys::music, StoreDefaults::music) == 1;
//   kv.SetFloat(StoreKeys::Total_Revenue, total);   // flushed by the profile's next save
//
// Flushing: only the profile's saves (UserData::Save, SerializeEventHandler) flush the store;
// every other writer leaves its values to be made durable by them.

struct StoreKeys {
    // text: the player profile as compact JSON (UserData::Save writes, UserData::Load reads).
    static constexpr const char* user_data = "user_data";
    // text: a stored profile that could not be read, kept so it can be recovered by hand
    // (UserData::Load writes it before starting a new profile; nothing reads it). Later ones
    // go to "user_data_corrupt_2" up to "user_data_corrupt_<kKeptUnreadableProfiles>"; when
    // all are taken the last is replaced.
    static constexpr const char* user_data_corrupt = "user_data_corrupt";
    static constexpr int kKeptUnreadableProfiles = 10;
    // int: 1 = music on, 0 = off (settings toggle writes; start-up and settings read).
    static constexpr const char* music = "music";
    // int: 1 = sound effects on, 0 = off.
    static constexpr const char* sound = "sound";
    // int: 1 = vibration on, 0 = off.
    static constexpr const char* vibrate = "vibrate";
    // int: seconds of the interstitial interval and start delay (remote configuration cache).
    static constexpr const char* interstitialAds_Interval = "interstitialAds_Interval";
    // int: lowest level at which interstitials are shown between levels (remote configuration cache).
    static constexpr const char* interstitialAds_MinLevel = "interstitialAds_MinLevel";
    // float: revenue threshold of the cumulative revenue event (remote configuration cache).
    static constexpr const char* taichi_Threshold = "taichi_Threshold";
    // text: levels at which the rating dialog is offered, numbers separated by "|".
    static constexpr const char* levelRateData = "levelRateData";
    // float: ad revenue accumulated since the last threshold event.
    static constexpr const char* TaichiTroasCache = "TaichiTroasCache";
    // float: running total of all ad revenue.
    static constexpr const char* Total_Revenue = "Total_Revenue";
};

// The value each reader takes when its key is absent ("user_data" has none: absent means a
// new profile).
struct StoreDefaults {
    static constexpr int music = 1;
    static constexpr int sound = 1;
    static constexpr int vibrate = 1;
    static constexpr int interstitialAds_Interval = 30;
    static constexpr int interstitialAds_MinLevel = 1;
    static constexpr float taichi_Threshold = 0.01f;
    static constexpr const char* levelRateData = "3|10|20";
    static constexpr float TaichiTroasCache = 0.0f;
    static constexpr float Total_Revenue = 0.0f;
};
