// GameFlow's outcome operations (what the screens call between matches: play a role, play
// with a booster, replay, next, skip, replay with a booster), leaving a match, the pacing
// of interstitial and rewarded ads and the rating dialog between levels, the level
// analytics of a decided match and the attribution events at level milestones.
#include "game/GameFlow.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "profile/UserData.h"
#include "services/AdManager.h"
#include "services/RemoteConfigControl.h"
#include "services/Tracker.h"
#include "ui/LoseView.h"
#include "ui/PlayView.h"
#include "ui/RateView.h"
#include "ui/ToastMessage.h"
#include "ui/TutorialView.h"
#include "ui/WinView.h"

// Closes whichever result screen is open. The event is raised even when neither was, so listeners
// must accept a call with nothing to close.
void GameFlow::CloseResultScreens() {
    if (winView && winView->isOpen()) winView->Close();
    if (loseView && loseView->isOpen()) loseView->Close();
    OnResultScreensClosed.Invoke();
}

// Breaks off a match at any stage. Stopping the sequences drops a countdown, a character start or
// a win panel still waiting for its delay.
void GameFlow::LeaveMatch() {
    StopAllSequences();
    autoStart_ = {};
    if (gameCamera) engine::tween::KillTweensOf(gameCamera->gameObject());
    // OpenWinViewDelay raises the blocker and lowers it after its wait. If it was stopped in
    // between, the blocker would stay up and has to be lowered here.
    if (blocker) blocker->SetActive(false);
    if (playView) playView->OnGameEnd();
    if (tutorialView && tutorialView->isOpen()) tutorialView->Close();
    CloseResultScreens();
}

// The mode is set first because OnGameStart reads it for the camera, the display and the start
// event.
void GameFlow::OnPlayModeHide() {
    mode = GameMode::Hide;
    OnGameStart();
}

void GameFlow::OnPlayModeSeek() {
    mode = GameMode::Seek;
    OnGameStart();
}

// Offers a rewarded ad and, once it is earned, starts a Hide match with one booster: type 0 is
// speed, 1 invisibility and 2 walking through walls. Any other type starts the match without a new
// booster. The flag is only a debt here; CharacterStart pays it out to the player's hider.
void GameFlow::OnPlayWithBooster(int type) {
    engine::Ref<GameFlow> self(this);
    AdManager::Instance().ShowRewardedAd(
        [self, type] {
            if (!self) return;
            // The reward lands a moment after the ad closes; a match started meanwhile (the
            // player pressed Hide or Seek) must not be started a second time.
            if (!self->isPlaying) {
                if (type == 0) self->useSpeedBoost = true;
                else if (type == 1) self->useInvisibility = true;
                else if (type == 2) self->useIgnoreWall = true;
                self->mode = GameMode::Hide;
                self->OnGameStart();
            }
            // Reported even if a running match kept the booster from being given, since the ad
            // itself was completed.
            AppEventTracker::PushEvent_Rewarded_Ads("start_booster", true);
        },
        [] {
            AppEventTracker::PushEvent_Rewarded_Ads("start_booster", false);
            ToastMessage::Show("Rewarded video is not ready");
        });
}

// Ends the match and loads the same level again, marked as a replay. Below the minimum level the
// reload happens directly; from that level on it is handed to the interstitial ad to run.
void GameFlow::OnReplay() {
    CloseResultScreens();
    OnGameEnd();
    engine::Ref<GameFlow> self(this);
    auto reload = [self] {
        if (!self) return;
        self->isReplay = true;
        self->ClearLevel();
        self->LoadLevel();
    };
    if (level() < RemoteConfigControl::interstitialAds_MinLevel) {
        reload();
        return;
    }
    // Copied now, so both ad events carry the level the player chose to replay.
    const int n = level();
    AdManager::Instance().ShowInterstitialAd(reload, [n] { AppEventTracker::PushEvent_Force_Ads("replay", n, true); },
                                             [n] { AppEventTracker::PushEvent_Force_Ads("replay", n, false); });
}

// Moves the profile on, then loads the new level by one of three routes: after the rating dialog,
// directly, or through an ad. The dialog comes first, so a level that asks for a rating shows no
// interstitial.
void GameFlow::OnNext() {
    CloseResultScreens();
    OnGameEnd();
    if (!UserData::current) UserData::Load(false);
    UserData::current->AdvanceLevel();
    // The profile has already advanced, so the finished level is one less: after finishing level
    // 4, level() gives 5 and played is 4. The ad threshold and the milestone use played, while
    // IsLevelRate looks at the new level.
    const int played = level() - 1;
    engine::Ref<GameFlow> self(this);
    auto next = [self] {
        if (!self) return;
        self->isReplay = false;
        self->ClearLevel();
        self->LoadLevel();
        AppEventTracker::SetUserPropertyLevel(self->level());
    };
    if (IsLevelRate() && rateView) {
        rateView->Open();
        rateView->CloseAction = next;
    } else if (played < RemoteConfigControl::interstitialAds_MinLevel) {
        isReplay = false;
        ClearLevel();
        LoadLevel();
    } else {
        const int n = level();
        AdManager::Instance().ShowInterstitialAd(next, [n] { AppEventTracker::PushEvent_Force_Ads("next", n, true); },
                                                 [n] { AppEventTracker::PushEvent_Force_Ads("next", n, false); });
    }
    SetAttributionEvent(played);
}

// Advances like OnNext but with neither rating dialog nor ad. A skipped level still counts for the
// attribution milestones.
void GameFlow::OnSkip() {
    CloseResultScreens();
    OnGameEnd();
    if (!UserData::current) UserData::Load(false);
    UserData::current->AdvanceLevel();
    isReplay = false;
    ClearLevel();
    LoadLevel();
    AppEventTracker::SetUserPropertyLevel(level());
    SetAttributionEvent(level() - 1);
}

// Reloads the level and starts it after GameStart's one second, without returning to the role
// choice; the mode is whatever is already set.
void GameFlow::OnReplayLevelWithBooster() {
    CloseResultScreens();
    OnGameEnd();
    ClearLevel();
    LoadLevel();
    StopSequence(autoStart_);  // the delayed start below begins this match
    StartSequence(GameStart());
}

// A player who has rated is not asked again; otherwise the level must appear in the configured
// list.
bool GameFlow::IsLevelRate() const {
    if (UserData::current && UserData::current->rated) return false;
    const auto& levels = RemoteConfigControl::rateLevels;
    return std::find(levels.begin(), levels.end(), level()) != levels.end();
}

// The day-zero event goes out only while the profile's dayActive is 1; the general level event
// goes out for each decided match.
void GameFlow::DayZeroAndFinish(const char* result) {
    if (UserData::current && UserData::current->dayActive == 1)
        AppEventTracker::PushEvent_LevelDay0_Start(level(), result, GameModeText(mode));
    AppEventTracker::PushEvent_Level(level(), false, isReplay);
}

// An entry in the map wins over the settings, even an empty one. For level 10 the settings key
// would be attributionTokenLevel10.
std::string GameFlow::AttributionToken(int levelNumber) const {
    if (auto it = attributionTokens.find(levelNumber); it != attributionTokens.end()) return it->second;
    return engine::platform::Application::Of(world()).settings().GetString("attributionTokenLevel" +
                                                                            std::to_string(levelNumber));
}

// Levels that are not milestones return silently. A milestone without a token logs a warning and
// sends nothing, so OnAttributionSent follows only a pushed event.
void GameFlow::SetAttributionEvent(int levelNumber) {
    if (std::find(std::begin(kAttributionMilestones), std::end(kAttributionMilestones), levelNumber) ==
        std::end(kAttributionMilestones))
        return;
    const std::string token = AttributionToken(levelNumber);
    if (token.empty()) {
        engine::Log::Warn("GameFlow.SetAttributionEvent: no token for level {}; set attributionTokenLevel{} in "
                          "settings.json",
                          levelNumber, levelNumber);
        return;
    }
    AppEventTracker::PushAttributionEvent(token);
    OnAttributionSent.Invoke(levelNumber, token);
}
