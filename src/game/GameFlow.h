#pragma once
// GameFlow: the match driver of the primary game loop. One instance lives in the game scene.
//
// What it does
//   - Start-up (its first frame): 60 frames per second, the profile loaded, the roster taken,
//     music and effect volumes from the stored switches, the screens' actions connected to
//     its own operations, OnServicesReady now or when the analytics report ready, and the
//     loading screen opened; its close runs LoadLevel.
//   - The level lifecycle: LoadLevel places the template of the saved level number (entry
//     (level - 1) mod count) at levelPosition (40 units further along +Z for every new
//     placement, in place for a replay; every load adds the template's offsetY to Y), adds
//     its navigation data, spawns and places the seeker and six hiders, opens the start
//     screen and frames it with the camera (at once the first time, otherwise a 1.5 s camera
//     move with the background and fog colours fading to the new level's; when the move ends
//     the previous level is destroyed and every third new placement from the fourth moves an
//     environment block 240 units along +Z). ClearLevel removes characters, navigation data
//     and the level (a replayed level at once, otherwise after the next camera move).
//   - The match: OnGameStart, the 5.4 s countdown, the character start sequence 0.5 s after
//     the start, the match clock (level duration + 0.25 s from the countdown's end), catches,
//     releases and coins paid into UserData::current, and the end conditions in their order
//     (OnHiderPlayerCaught, OnAllHidersCaught, OnTimeOut; only the first decides), the win
//     screen 3 s after a win, the lose screen at once.
//   - The outcome operations the screens call: OnPlayModeHide/Seek, OnPlayWithBooster,
//     OnReplay, OnNext, OnSkip, OnReplayLevelWithBooster.
//   - Run support: autoStartMode picks the role on each start screen without a click;
//     OnMatchEnd is raised when a match is decided; the run-report events level_loaded,
//     match_start, caught, released, coins and match_end are emitted (report/RunReport.h).
// What it does not: move characters (the controllers do), draw screens (src/ui), decide
//   catches (Seeker), save the profile (SerializeEventHandler).
//
//   GameFlow& flow = BuildGameScene(world, options);   // game/GameScene.h wires everything
//   flow.OnMatchEnd.Attach([](const MatchResult& r) { Log::Info("{}", r.won); });
//   flow.OnPlayModeSeek();                               // from the start screen
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/GameMode.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/sequence/Sequence.h"

namespace engine { class SceneObject; }
namespace engine::audio { class AudioMixer; class AudioSource; }
namespace engine::render { class Camera; class Material; }

class CameraFollowPlayer;
class Character;
class CharacterManager;
class Hider;
class LevelController;
class Seeker;
class RadarVisualizer;
class LoadingView;
class StartView;
class PlayView;
class WinView;
class LoseView;
class ReplayView;
class RateView;
class TutorialView;
class Celebration;
class ShopView;

// One level template of GameFlow::levelTemplates: the recipe and the vertical offset its
// LevelController carries, which placement needs before the level is built.
struct GameLevelTemplate {
    engine::Template levelTemplate;
    float offsetY = 0.0f;
};

// What a decided match reports (OnMatchEnd, and the run report's match_end).
struct MatchResult {
    GameMode mode = GameMode::Hide;
    int level = 1;               // saved level number
    bool won = false;
    int caught = 0;              // caughtHiderCount at the decision
    int rescued = 0;             // releases by the player's hider
    int coins = 0;               // coins credited to the profile during the match
    double seconds = 0.0;        // game time since the start button
};

class GameFlow : public engine::Component {
public:
    // --- Fields, in declaration order -------------------------------------------------
    // The levels in order; level number N uses entry (N - 1) mod count. At least one.
    std::vector<GameLevelTemplate> levelTemplates;
    // Exposes "MusicVolume" and "EffectVolume" (dB). Owned by the world's AudioSystem, which
    // outlives this component; taken from it at start-up when the scene leaves it empty.
    engine::audio::AudioMixer* audioMixer = nullptr;
    // Carries a CameraFollowPlayer.
    engine::Ref<engine::render::Camera> gameCamera;
    engine::Ref<engine::audio::AudioSource> audioSourceWin;
    engine::Ref<engine::audio::AudioSource> audioSourceLose;
    // The seeker's sight cone; hidden between matches.
    engine::Ref<RadarVisualizer> radarForward;
    // Decoration blocks moved forward as new levels are placed.
    std::vector<engine::Ref<engine::SceneObject>> envBlocks;
    engine::Ref<LoadingView> loadingView;
    // Full-screen input blocker shown before the win screen.
    engine::Ref<engine::SceneObject> blocker;
    engine::Ref<StartView> startView;
    engine::Ref<PlayView> playView;
    engine::Ref<WinView> winView;
    engine::Ref<LoseView> loseView;
    // The lose screen's replay of the last seconds; closed with the result screens. May be empty.
    engine::Ref<ReplayView> replayView;
    engine::Ref<RateView> rateView;
    engine::Ref<TutorialView> tutorialView;
    engine::Ref<ShopView> shopView;
    // Plays over the wait between a win and the win screen; may be empty.
    engine::Ref<Celebration> celebration;
    // Appended to the player's hider's body materials (drawn outlined).
    std::shared_ptr<engine::render::Material> materialOutlineHider;
    // Its colour follows the level's wall colour (as does the scene's background colour).
    std::shared_ptr<engine::render::Material> materialBackground;
    float cameraStartDistance = 30.0f;       // units, start screen
    float cameraStartAngle = 45.0f;          // degrees of pitch, start screen
    float cameraPlayDistance = 20.0f;        // units, while playing
    float cameraPlayAngle = 70.0f;           // degrees of pitch, while playing
    float cameraStartDistancceSeek = 7.0f;   // units, Seek start close-up (spelled so)
    GameMode mode = GameMode::Hide;
    float time = 0.0f;                       // seconds left in the match
    float duration = 0.0f;                   // the level's match length, seconds
    bool isPlaying = false;
    bool isCountdownPlayingTime = false;
    int caughtHiderCount = 0;                // catches minus releases
    int rescuedHiderCount = 0;               // releases made by the player's hider
    int collectedCoin = 0;                   // coin value collected by the player this match
    bool gameEnd = false;                    // the match has been decided
    int minCaughtHiderCount = 0;             // catches needed to win a Seek match
    int rewardPerRescue = 5;
    int rewardPerCatch = 5;
    engine::nav::NavInstance currentNavMeshDataInstance;
    engine::Ref<LevelController> levelInstance;
    engine::Ref<LevelController> levelInstancePrevious;
    engine::Ref<CharacterManager> characterManager;
    bool useSpeedBoost = false;
    bool useInvisibility = false;
    bool useIgnoreWall = false;
    bool isReplay = false;                   // the next load repeats the level in place
    engine::Vec3 levelPosition{0.0f};
    bool isFirstLoaded = true;
    int loadNewMapTimeCount = 0;             // new placements after the first
    int loseThisLevelTimeCount = 0;          // loads in a row made with isReplay set

    // --- Run support (not part of the rules) ------------------------------------------
    // When set, each start screen starts a match in this mode by itself once the camera
    // has framed the level (autoStartDelay seconds later).
    std::optional<GameMode> autoStartMode;
    float autoStartDelay = 0.5f;
    // The developer's space key (hider 0 takes another skin); off unless the debug panel's
    // switch turns it on, since it swaps the character a running match holds.
    bool developerKeys = false;
    // Raised once per match when it is decided (before any result screen opens). Handlers
    // must not leave the level from inside the call; do it from a later frame.
    Event<const MatchResult&> OnMatchEnd;
    // Attribution event tokens by level milestone (2, 3, 5, 7, 10, 12, 15, 20). A milestone
    // missing here takes the build setting "attributionTokenLevel<N>" (content/settings.json).
    std::map<int, std::string> attributionTokens;
    // Raised with the milestone level and its token each time an attribution event is sent.
    Event<int, const std::string&> OnAttributionSent;
    // The level milestones that send an attribution event.
    static constexpr int kAttributionMilestones[] = {2, 3, 5, 7, 10, 12, 15, 20};

    // Seconds of the fixed steps.
    static constexpr float kCharacterStartDelay = 0.5f;
    static constexpr float kClockExtra = 0.25f;
    static constexpr float kWinViewDelay = 3.0f;
    static constexpr float kLevelSpacing = 40.0f;
    static constexpr float kEnvBlockStep = 240.0f;
    static constexpr float kLevelChangeSeconds = 1.5f;

    // --- Level lifecycle --------------------------------------------------------------
    void OnServicesReady();
    void LoadLevel();
    void ClearLevel();
    // Places one character: the seeker faces 90 degrees (+X), a hider a random heading.
    void SetTransform(Character& character, const engine::Vec3& position, bool isSeekeer);
    // Tweens the camera's world position and rotation together over duration seconds;
    // onComplete runs when the rotation tween completes.
    void CameraTweenTransformation(engine::SceneObject& camera, const engine::Vec3& position,
                                   const engine::Quat& rotation, float seconds, std::function<void()> onComplete);
    void SetupAdManagerForIOS();
    // Shop changes: hider 0 takes the selected skin, the others random unlocked ones.
    void OnHiderIdChange();
    void OnSeekerIdChange();

    // --- Match ------------------------------------------------------------------------
    void OnGameStart();
    void OnGameEnd();
    // Coin pickups: only the player's character pays (value coins).
    void OnCoinCollected(Character& character, int coinValue);
    void OnHiderGetCaught(Hider& hider);
    void OnHiderGetReleased(Hider& subject, Hider& hider);
    void OnHiderPlayerCaught();
    void OnAllHidersCaught();
    void OnTimeOut();
    // Shows the blocker, waits, then fills and opens the win screen.
    engine::Sequence OpenWinViewDelay(float delay);

    // Stops what the match still has running (countdown, character start, the delayed win
    // screen or start, camera moves) and hides the match display, the tutorial, the blocker
    // and any result screen. For leaving a level from outside the outcome operations (the
    // debug panel's level jump); OnGameEnd, ClearLevel and LoadLevel follow.
    void LeaveMatch();

    // --- Outcomes ---------------------------------------------------------------------
    // Each of these leaves the current match; a result screen still showing is closed (the
    // screens' own buttons close theirs after running the action; direct calls, e.g. from a
    // bot, close it here).
    // mode = Hide / Seek, then OnGameStart.
    void OnPlayModeHide();
    void OnPlayModeSeek();
    // A rewarded ad; granted: the booster of type (0 speed, 1 invisibility, 2 wall passing,
    // anything else none) is owed, mode = Hide and the match starts (unless one already
    // runs); the "start_booster" rewarded-ad event either way, the toast when none is ready.
    void OnPlayWithBooster(int type);
    // The same level again, in place (isReplay), after an interstitial unless the saved level
    // is below interstitialAds_MinLevel.
    void OnReplay();
    // Saved level + 1; the rating dialog when due (it loads the level as it closes), else an
    // interstitial unless the level just played is below the minimum; the next level is
    // placed 40 units on. Sends the attribution milestone of the level just played at once.
    void OnNext();
    // Saved level + 1 and the next level at once (the lose screen's rewarded ad paid for it).
    void OnSkip();
    // The same level again with the owed booster; the match starts 1 s later in the same mode.
    void OnReplayLevelWithBooster();
    // The rating dialog is due: not rated and the saved level is one of the rate levels.
    bool IsLevelRate() const;
    // Sends the attribution event of a milestone level (nothing for other levels).
    void SetAttributionEvent(int level);
    // The token of a milestone: attributionTokens, else the build setting; "" when neither.
    std::string AttributionToken(int level) const;

    // --- Queries ----------------------------------------------------------------------
    // The saved level number (at least 1).
    int level() const;
    // Index into levelTemplates of the level loaded last (-1 before the first load).
    int levelTemplateIndex() const { return levelTemplateIndex_; }
    // The camera's follow component (nullptr without a camera).
    CameraFollowPlayer* cameraFollow() const;
    // The camera move of a level change is running.
    bool isLevelChanging() const { return levelChanging_; }
    // The player's character of the current match (nullptr before the start).
    Character* playerCharacter() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Sequence GameStart();  // the delayed start of a booster replay
    engine::Sequence Countdown();
    engine::Sequence CharacterStart();
    engine::Sequence AutoStart();
    void HideCompletion();
    void SeekCompletion();
    void FinishLevelChange();
    void FrameStartScreen(const engine::Vec3& spawn);
    void SetVolumes();
    void ApplyColors(const engine::Vec4& background, const engine::Vec4& fog);
    engine::Vec4 BackgroundColor() const;
    void CreditCoins(int value);
    void ShowBalance();
    void PlayerWon();
    // The win sound, the celebration and the win screen after its delay.
    void Celebrate();
    void EndMatch(bool won);
    void DayZeroAndFinish(const char* result);
    void CloseResultScreens();
    int IndexOf(const Hider& hider) const;

    int levelTemplateIndex_ = -1;
    int servicesReadyId_ = 0;
    bool levelChanging_ = false;
    int matchCoins_ = 0;
    double matchStartTime_ = 0.0;
    bool matchReported_ = true;
    engine::SequenceHandle autoStart_;
};
