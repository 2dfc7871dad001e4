#pragma once
// UserData: the player's saved profile (level reached, coins, unlocked and selected skins,
// launch and day counters, advertising counters, whether the game was rated).
//
// What it does
//   - One process-wide record, UserData::current, loaded once per process by Load(false)
//     from the key-value store (StoreKeys::user_data, one compact JSON object whose members
//     are the fields below, by these names, in this order). Every part of the game reads and
//     changes `current` in place.
//   - Load counts the launch (`session`), the launch day (`dayActive`, one step per new UTC
//     day however many days passed) and makes sure the default skins "hider_1" and
//     "seeker_rainbow_blue" are unlocked.
//   - Save stamps `lastActiveTime`, writes the record and flushes the store. The game saves
//     only when the application goes to the background or quits (SerializeEventHandler), so
//     progress after the last save is lost if the process is killed.
//   - Reading is forgiving and never loses a profile silently: text that is not a JSON object
//     is kept under StoreKeys::user_data_corrupt with an error logged, then a new profile
//     starts; missing members take the constructor's values; unknown members are ignored;
//     a member of the wrong type (or a list element of the wrong type) takes its default
//     with a warning; a number outside its bounds (below) is clamped into them with a warning.
//
// What it does not do
//   - No saving on its own (level changes, purchases and rewards rely on the triggers above).
//   - Not thread-safe: main thread only.
//
// Example
//   UserData::Load(false);                        // true the first time in the process
//   UserData& profile = *UserData::current;
//   profile.coin += 50;
//   std::string skin = UserData::GetRandomIdHider();
//   UserData::Save();                             // normally left to SerializeEventHandler
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "profile/RewardedAdCounter.h"
#include "profile/TempData.h"

class UserData {
public:
    using WallTime = std::chrono::system_clock::time_point;

    // The skins every profile owns; Load unlocks them when missing.
    static constexpr const char* kDefaultHiderId = "hider_1";
    static constexpr const char* kDefaultSeekerId = "seeker_rainbow_blue";

    // Stored fields, in stored order. Text fields are null (nullopt) when unset.
    std::optional<WallTime> activeTime;             // never set or read by the game
    int activeCount = 0;                            // never set or read by the game
    std::optional<std::string> name;                // "Me"; nothing reads it
    int level = 1;                                  // level the player is on, from 1
    int coin = 0;                                   // coin balance
    int dayActive = 0;                              // launch days counted (1 after the first load)
    int session = 0;                                // launches counted (1 after the first load)
    int fullAdsCount = 0;                           // interstitials closed so far
    int rewardAdsCount = 0;                         // rewarded ads that paid so far
    bool removedAds = false;                        // true: no banner
    bool rated = false;                             // player gave 4 or 5 stars
    std::optional<std::string> lastActiveTime;      // UTC time of the last save, ProfileTime form
    std::optional<std::string> currentHiderId;      // selected hider skin
    std::optional<std::string> currentSeekerId;     // selected seeker skin
    std::vector<std::string> unlockHiderIds;        // unlocked hider skins, in unlock order
    std::vector<std::string> unlockSeekerIds;       // unlocked seeker skins, in unlock order
    std::vector<RewardedAdCounter> rewardedAdCounters;  // kept; nothing uses the entries
    TempData tempData;                              // kept; nothing uses it

    // Bounds of the stored numbers. A stored value outside them is clamped on load with a
    // warning, and the game's own arithmetic saturates at them, so no sum can overflow.
    static constexpr int kMaxLevel = 1'000'000;
    static constexpr int kMaxCoins = 2'147'483'647;  // the whole positive int range
    static constexpr int kMaxCount = 2'147'483'647;  // activeCount, dayActive, session, ad counts

    // Coins added (negative: spent), kept within [0, kMaxCoins].
    void AddCoins(int delta);
    // One level up, at most kMaxLevel.
    void AdvanceLevel();

    // Not stored. Set by Load: this launch is on another UTC day than the last save.
    bool isDifferentDayFromLastSession = false;

    // Process-wide state (not stored). `current` is null until the first Load; it is replaced
    // (not changed) by Load(true), so hold the shared_ptr, not a raw pointer, across frames.
    static inline std::shared_ptr<UserData> current;
    static inline bool isLoaded = false;

    // A new profile: level 1, name "Me", empty lists, everything else zero, false or null.
    UserData();

    // Loads `current` from the store once per process. False, changing nothing, when already
    // loaded and forceReload is false; otherwise true (a stored text that cannot be read gives
    // a new profile, see the top of this file).
    static bool Load(bool forceReload);
    // Stamps, writes `current` under StoreKeys::user_data and flushes the store. Does nothing
    // when nothing was loaded.
    static void Save();

    // Save preparation: lastActiveTime = the present UTC time (ProfileTime::Now).
    void OnBeforeSerialize();
    // Load completion: counts the session and the day, unlocks the default skins.
    void OnAfterDeserialize();

    // An unlocked hider (seeker) id of `current`, uniformly at random through the current
    // world's Random when a world exists. Empty, with a warning, when nothing is loaded or
    // the list is empty.
    static std::string GetRandomIdHider();
    static std::string GetRandomIdSeeker();

    // The compact JSON text of this record (what Save stores).
    std::string ToJson() const;
    // A record from stored text, completed as described at the top of this file. Nothing
    // when the text is not a JSON object (the caller decides what to do with it).
    static std::optional<UserData> FromJson(const std::string& text);
};
